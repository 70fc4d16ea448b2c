/*
 * Records and logs an address first, then asks SDL to open it if the video driver can show
 * something. The record grows until clearOpened.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace glintmoor {
namespace {

std::vector<std::string>& history() {
    static std::vector<std::string> urls;
    return urls;
}

// Judges by SDL's video driver and does not look for an actual window.
bool hasVisibleWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string(driver) != "offscreen" &&
           std::string(driver) != "dummy";
}

}  // namespace

void UrlOpener::open(const std::string& url) {
    history().push_back(url);
    Log::info("open url: " + url);
    if (hasVisibleWindow() && SDL_OpenURL(url.c_str()) != 0) {
        Log::error(std::string("open url: the browser could not be started: ") + SDL_GetError());
    }
}

// Returns the live list, so a later open or clearOpened changes what the caller holds.
const std::vector<std::string>& UrlOpener::opened() {
    return history();
}

void UrlOpener::clearOpened() {
    history().clear();
}

}  // namespace glintmoor
