// The program in a browser page; the desktop's is app/main.cpp. The page's content is packaged
// at /content, and the saved game lives in /glintmoor, a folder kept in the page's IndexedDB.
// main() only starts things: the saved game is read from IndexedDB and a script named by an
// address is fetched, each answering later, and the game then runs one animation frame at a
// time (emscripten_set_main_loop).
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/PageOptions.h"
#include "app/TouchScript.h"
#include "app/web/WebGame.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/platform/web/BrowserStorage.h"

namespace glintmoor {
namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/glintmoor";

struct Launch {
    PageOptions page;
    std::optional<TouchScript> script;
    std::unique_ptr<WebGame> game;
};

Launch& launch() {
    static Launch l;
    return l;
}

void fail(const std::string& message) {
    Log::error(message);
    BrowserPage::print("glintmoor: " + message);
}

void runFrame() {
    Launch& l = launch();
    bool goOn = false;
    try {
        goOn = l.game->frame();
    } catch (const std::exception& e) {
        fail(std::string("a frame ended in an exception: ") + e.what());
    } catch (...) {
        fail("a frame ended in an exception of an unknown type");
    }
    if (!goOn) {
        // The last picture stays on the canvas.
        emscripten_cancel_main_loop();
    }
}

void startGame() {
    Launch& l = launch();
    std::string error;
    if (l.script && !l.page.options.takeRecorded(l.script->options, error)) {
        fail("script " + l.page.options.script + ": " + error);
        return;
    }
    l.game = std::make_unique<WebGame>(std::move(l.page), std::move(l.script));
    if (!l.game->start()) {
        return;
    }
    emscripten_set_main_loop(runFrame, 0, 0);
}

void scriptFetched(emscripten_fetch_t* fetch) {
    Launch& l = launch();
    const std::string name = l.page.options.script;
    const bool ok = fetch->status >= 200 && fetch->status < 300;
    std::string text = ok && fetch->data != nullptr
                           ? std::string(fetch->data, static_cast<std::size_t>(fetch->numBytes))
                           : std::string();
    const int status = fetch->status;
    emscripten_fetch_close(fetch);
    if (!ok) {
        fail("script " + name + ": neither in the content nor at that address (HTTP " +
             std::to_string(status) + ")");
        return;
    }
    std::string error;
    l.script = TouchScript::parse(text, name, error);
    if (!l.script) {
        fail("script " + name + ": " + error);
        return;
    }
    startGame();
}

// A script is a content path ("LevelSolutions/ALevel5_FIRE.json") or an address relative to the
// page, fetched before the game starts.
void loadScriptThenStart() {
    Launch& l = launch();
    const std::string& name = l.page.options.script;
    if (name.empty()) {
        startGame();
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) {
        std::string error;
        l.script = TouchScript::load(name, error);
        if (!l.script) {
            fail("script " + name + ": " + error);
            return;
        }
        startGame();
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &scriptFetched;
    attr.onerror = &scriptFetched;
    if (emscripten_fetch(&attr, name.c_str()) == nullptr) {
        fail("script " + name + ": cannot be fetched");
    }
}

}  // namespace
}  // namespace glintmoor

int main() {
    using namespace glintmoor;
    setenv("GLINTMOOR_CONTENT_DIR", kContentDir, 1);
    setenv("GLINTMOOR_DATA_DIR", kDataDir, 1);
    // The browser's languages stand where a desktop's locale does, so the game's own mapping
    // reads them.
    const std::string language = BrowserPage::preferredLanguage();
    if (!language.empty()) {
        setenv("LANGUAGE", language.c_str(), 1);
    }
    // Relative script paths are content paths, as the level tools write them.
    if (chdir(kContentDir) != 0) {
        Log::error("page: no packaged content at /content");
    }
    std::string error;
    std::optional<PageOptions> page = PageOptions::parse(BrowserPage::query(), error);
    if (!page) {
        BrowserPage::print("glintmoor: " + error);
        return 2;
    }
    launch().page = std::move(*page);
    BrowserPage::listen();
    // Set before anything answers later, so the page's driver can only move it on.
    BrowserPage::setHold(launch().page.hold);
    // The store (which flushes every commit to IndexedDB) opens on first use, so the saved game
    // must be in the folder before anything reads a setting of the player's.
    BrowserStorage::load(kDataDir, [](bool) { loadScriptThenStart(); });
    return 0;
}
