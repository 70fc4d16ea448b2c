// The browser's GraphicsDriver: WebGL is the page's, with no driver libraries of the game's to
// keep loaded (and a page built without dynamic linking stops at any dlopen), and the browser
// keeps its own cache of compiled shaders.
#include "engine/platform/GraphicsDriver.h"

namespace glintmoor {

void GraphicsDriver::pinLoaded() {}

void GraphicsDriver::useOwnShaderCache() {}

}  // namespace glintmoor
