#include "engine/platform/GraphicsDriver.h"

#include <dlfcn.h>

#include <initializer_list>

namespace glintmoor {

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
