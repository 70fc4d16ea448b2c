#pragma once

#include <string>

namespace glintmoor {

// A system library opened at the first call into it rather than by the dynamic linker at start:
// the web client and the sound mixer pull in dozens of libraries of their own (Kerberos, LDAP,
// SSH; a synthesizer and sound servers) that a headless run never uses and a drawn start need
// not wait for. The library stays loaded until the process ends.
class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname) : soname_(soname) {}

    // The function `name` of the library, opening it on first use; null, logged once, when the
    // library or the function is missing.
    void* symbol(const char* name);
    bool loaded() const { return handle_ != nullptr; }
    const std::string& soname() const { return soname_; }

private:
    std::string soname_;
    void* handle_ = nullptr;
    bool tried_ = false;
};

}  // namespace glintmoor
