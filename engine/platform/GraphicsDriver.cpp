#include "engine/platform/GraphicsDriver.h"

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

#include "engine/platform/Paths.h"

namespace glintmoor {

void GraphicsDriver::useOwnShaderCache() {
    const char* set = std::getenv("MESA_SHADER_CACHE_DIR");
    if (set == nullptr || *set == '\0') {
        setenv("MESA_SHADER_CACHE_DIR", Paths::join(Paths::cacheDir(), "shaders").c_str(), 1);
    }
}

void GraphicsDriver::pinLoaded() {
    static const bool pinned = [] {
        // RTLD_NOLOAD is not wanted here: the point is to hold a reference before EGL takes its
        // own, so that its dlclose at teardown cannot drop the count to zero.
        for (const char* library : {"libEGL_mesa.so.0", "libGLESv2.so.2", "libgallium_dri.so",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                    "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
        return true;
    }();
    (void)pinned;
}

}  // namespace glintmoor
