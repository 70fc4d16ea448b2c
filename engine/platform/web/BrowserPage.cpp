#include "engine/platform/web/BrowserPage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"

namespace glintmoor {
namespace {

// The string in memory the caller frees.
// The JavaScript goes through the preprocessor token by token (so "!==" would come out as
// "!= =") and is no C++ for the formatter.
// clang-format off
EM_JS(char*, glintmoor_page_query, (), {
    var text = window.location.search || "";
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

EM_JS(char*, glintmoor_page_language, (), {
    var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                 : [navigator.language || ""];
    var text = list[0] || "";
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

EM_JS(int, glintmoor_page_hidden, (), { return document.hidden ? 1 : 0; });

EM_JS(void, glintmoor_page_print, (const char* line), { console.log(UTF8ToString(line)); });

EM_JS(void, glintmoor_page_listen, (), {
    // The back gesture pops this entry; putting it back keeps the next one in the page too.
    history.pushState({glintmoor : true}, "");
    window.addEventListener(
        "popstate", function() {
            history.pushState({glintmoor : true}, "");
            _glintmoorPageBack();
        });
    document.addEventListener(
        "visibilitychange", function() { _glintmoorPageVisible(document.hidden ? 0 : 1); });
    // Browsers start an audio context suspended until the page is touched.
    var resume = function() {
        var sdl = Module["SDL2"];
        if (sdl && sdl.audioContext && sdl.audioContext.state != "running") {
            sdl.audioContext.resume();
        }
    };
    [ "pointerdown", "touchend", "mousedown", "keydown" ].forEach(
        function(name) { document.addEventListener(name, resume, true); });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void glintmoorPageBack() {
    Input::queueBackKey();
}

extern "C" EMSCRIPTEN_KEEPALIVE void glintmoorPageVisible(int visible) {
    Application::setFocus(visible != 0);
}

std::string BrowserPage::query() {
    char* text = glintmoor_page_query();
    std::string query = text != nullptr ? text : "";
    std::free(text);
    return query;
}

std::string BrowserPage::preferredLanguage() {
    char* text = glintmoor_page_language();
    std::string language = text != nullptr ? text : "";
    std::free(text);
    return language;
}

void BrowserPage::listen() {
    glintmoor_page_listen();
}

bool BrowserPage::hidden() {
    return glintmoor_page_hidden() != 0;
}

void BrowserPage::print(const std::string& line) {
    glintmoor_page_print(line.c_str());
}

}  // namespace glintmoor
