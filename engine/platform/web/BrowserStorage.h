#pragma once

#include <functional>
#include <string>

namespace glintmoor {

// The saved game's folder in a browser: a folder in memory (emscripten's IDBFS) that is read
// from the page's IndexedDB once before the game starts and copied back to it after each commit.
// Main thread only; both calls answer later, from the browser's event loop.
class BrowserStorage {
public:
    // Mounts `folder` and fills it from IndexedDB; `ready` hears whether that worked (when it did
    // not, the game starts from defaults and the store's flushes fail, so the player is told).
    static void load(const std::string& folder, std::function<void(bool ok)> ready);
    // Copies the folder to IndexedDB; `done` hears whether it got there. The browser runs one
    // copy at a time: flushes asked while one runs go out together in the next.
    static void flush(std::function<void(bool lasting)> done);
    // Runs `then` once no copy is asked for or running (at once when none is): the page's test
    // runs print their end line after the last "saved", as the desktop's driver does.
    static void afterFlushes(std::function<void()> then);
};

}  // namespace glintmoor
