/*
 * Compiles two shader stages, links them and keeps the resulting GL program until the object is
 * destroyed or built again. build() drops the old program first and stores the new one only after
 * a successful link, so a failure at any stage leaves the object invalid, and uniform() then
 * answers -1.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace glintmoor {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating zero in the length, so 1 means an empty log.
    if (length <= 1) {
        return "(no message)";
    }
    std::vector<char> text(static_cast<std::size_t>(length));
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

// Returns 0 on failure with its own shader already deleted, so the caller cleans up only what it
// made before.
GLuint compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        Log::error("render: cannot create a shader for " + name);
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::error("render: the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " shader of " + name + " does not compile: " + infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    release();
}

void ShaderProgram::release() {
    if (program_ != 0) {
        glDeleteProgram(program_);
        program_ = 0;
    }
}

bool ShaderProgram::build(const std::string& name, const char* vertexSource,
                          const char* fragmentSource) {
    release();
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    if (vs == 0) {
        return false;
    }
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps an attached shader alive until its program goes, so deleting both here covers the
    // failed link as well and leaves only the program to manage.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::error("render: the shaders of " + name + " do not link: " + infoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

GLint ShaderProgram::uniform(const char* name) const {
    return program_ != 0 ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace glintmoor
