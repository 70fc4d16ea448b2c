#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace glintmoor {

// A linked GLES program from a vertex and a fragment source. Building logs the compiler's or
// linker's message under the program's name and fails; the object owns the GL name.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Needs a current context. False, logged, when either stage or the link fails.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);

    GLuint id() const { return program_; }
    bool valid() const { return program_ != 0; }
    // -1 for a uniform the program does not use (GL then ignores writes to it).
    GLint uniform(const char* name) const;
    void use() const { glUseProgram(program_); }

private:
    void release();

    GLuint program_ = 0;
};

}  // namespace glintmoor
