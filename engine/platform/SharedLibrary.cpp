/*
 * Opens a library on the first symbol() call, then looks up each requested name in it with dlsym.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace glintmoor {

void* SharedLibrary::symbol(const char* name) {
    if (!tried_) {
        // Set before the attempt, so a failed load is logged once and not retried; later calls
        // return null.
        tried_ = true;
        handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle_ == nullptr) {
            const char* why = dlerror();
            Log::error("platform: cannot load " + soname_ + " (" + (why ? why : "unknown") + ")");
        }
    }
    if (handle_ == nullptr) {
        return nullptr;
    }
    void* found = dlsym(handle_, name);
    if (found == nullptr) {
        Log::error("platform: " + soname_ + " has no " + name);
    }
    return found;
}

}  // namespace glintmoor
