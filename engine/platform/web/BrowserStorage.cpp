#include "engine/platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace glintmoor {
namespace {

struct SyncState {
    std::function<void(bool)> ready;
    bool flushing = false;
    bool scheduled = false;
    std::vector<std::function<void(bool)>> running;
    std::vector<std::function<void(bool)>> waiting;
    std::vector<std::function<void()>> idle;
};

SyncState& state() {
    static SyncState s;
    return s;
}

// The JavaScript goes through the preprocessor token by token (so "!==" would come out as
// "!= =") and is no C++ for the formatter.
// clang-format off
EM_JS(void, glintmoor_mount_storage, (const char* folder), {
    var path = UTF8ToString(folder);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.error("storage: cannot mount " + path + ": " + e);
    }
});

// populate 1 reads IndexedDB into the folder, 0 writes the folder out; the answer comes through
// glintmoorStorageSynced.
EM_JS(void, glintmoor_sync_storage, (int populate), {
    try {
        FS.syncfs(
            !!populate, function(error) {
                if (error) {
                    console.error("storage: IndexedDB " + (populate ? "read" : "write") +
                                  " failed: " + error);
                }
                _glintmoorStorageSynced(populate, error ? 0 : 1);
            });
    } catch (e) {
        console.error("storage: IndexedDB unavailable: " + e);
        setTimeout(
            function() { _glintmoorStorageSynced(populate, 0); }, 0);
    }
});
// clang-format on

void startFlush(void* = nullptr) {
    SyncState& s = state();
    s.scheduled = false;
    s.flushing = true;
    s.running = std::move(s.waiting);
    s.waiting.clear();
    glintmoor_sync_storage(0);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void glintmoorStorageSynced(int populate, int ok) {
    SyncState& s = state();
    if (populate != 0) {
        if (!ok) {
            Log::error("storage: the saved game could not be read from the browser's storage");
        }
        if (auto ready = std::move(s.ready)) {
            s.ready = nullptr;
            ready(ok != 0);
        }
        return;
    }
    std::vector<std::function<void(bool)>> done = std::move(s.running);
    s.running.clear();
    s.flushing = false;
    if (!s.waiting.empty()) {
        startFlush();
    }
    for (auto& callback : done) {
        callback(ok != 0);
    }
    if (!s.flushing && !s.scheduled && s.waiting.empty()) {
        std::vector<std::function<void()>> idle = std::move(s.idle);
        s.idle.clear();
        for (auto& then : idle) {
            then();
        }
    }
}

void BrowserStorage::load(const std::string& folder, std::function<void(bool ok)> ready) {
    state().ready = std::move(ready);
    glintmoor_mount_storage(folder.c_str());
    glintmoor_sync_storage(1);
}

void BrowserStorage::flush(std::function<void(bool lasting)> done) {
    SyncState& s = state();
    s.waiting.push_back(std::move(done));
    // Started once the running code returns to the browser, so the commits of a frame (or of
    // the many frames a fast test run steps at once) go out in one copy.
    if (!s.flushing && !s.scheduled) {
        s.scheduled = true;
        emscripten_async_call(startFlush, nullptr, 0);
    }
}

void BrowserStorage::afterFlushes(std::function<void()> then) {
    SyncState& s = state();
    if (!s.flushing && !s.scheduled && s.waiting.empty()) {
        then();
        return;
    }
    s.idle.push_back(std::move(then));
}

}  // namespace glintmoor
