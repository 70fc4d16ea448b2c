#include "engine/platform/web/BrowserPage.h"

#include <emscripten.h>

#include <cmath>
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

EM_JS(void, glintmoor_page_publish, (double frame, double seconds), {
    window.glintmoor.frame = frame;
    window.glintmoor.seconds = seconds;
});

EM_JS(void, glintmoor_page_publish_waited, (double milliseconds), {
    window.glintmoor.waitedMs = milliseconds;
});

EM_JS(void, glintmoor_page_publish_scene, (const char* name), {
    window.glintmoor.scene = UTF8ToString(name);
});

EM_JS(double, glintmoor_page_hold, (), {
    var hold = window.glintmoor.hold;
    return typeof hold == "number" && hold >= 0 ? hold : -1;
});

EM_JS(void, glintmoor_page_set_hold, (double frame), {
    window.glintmoor.hold = frame >= 0 ? frame : null;
});

EM_JS(void, glintmoor_page_typing, (int on), {
    var page = window.glintmoor;
    page.typing = on != 0;
    if (page.typing) {
        page.field.focus({preventScroll : true});
    } else {
        page.field.value = "";
        page.field.blur();
    }
});

EM_JS(void, glintmoor_page_listen, (), {
    var page = window.glintmoor = {frame : 0, seconds : 0, hold : null, typing : false};
    var send = function(take, text) {
        var size = lengthBytesUTF8(text) + 1;
        var copy = _malloc(size);
        stringToUTF8(text, copy, size);
        take(copy);
    };
    // Phones type through an input method: what it commits comes as "input" events (or at the
    // end of a composition), while its key events say little (keyCode 229). So the text is
    // taken from the field and the field emptied each time; a desktop's keys reach SDL first,
    // which takes the text from them and keeps them out of the field.
    var field = document.createElement("input");
    field.id = "typing";
    field.type = "text";
    field.setAttribute("autocomplete", "off");
    field.setAttribute("autocorrect", "off");
    field.setAttribute("autocapitalize", "off");
    field.setAttribute("spellcheck", "false");
    field.setAttribute("enterkeyhint", "done");
    field.setAttribute("aria-hidden", "true");
    // Out of sight but focusable; 16 px keeps Safari from zooming in on it.
    field.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;padding:0;border:0;" +
                          "opacity:0;font-size:16px;pointer-events:none;caret-color:transparent;" +
                          "user-select:text;-webkit-user-select:text";
    document.body.appendChild(field);
    page.field = field;
    var composing = false;
    var commit = function() {
        var text = field.value;
        field.value = "";
        if (text.length) {
            send(_glintmoorPageText, text);
        }
    };
    field.addEventListener("compositionstart", function() { composing = true; });
    field.addEventListener(
        "compositionupdate", function(e) { send(_glintmoorPageComposition, e.data || ""); });
    field.addEventListener(
        "compositionend", function() {
            composing = false;
            send(_glintmoorPageComposition, "");
            commit();
        });
    field.addEventListener(
        "input", function(e) {
            if (!composing && !e.isComposing) {
                commit();
            }
        });
    // The editing keys: 0 Backspace, 1 Delete, 6 Enter (Input::EditKey's order).
    var editKeys = {deleteContentBackward : 0, deleteContentForward : 1, insertLineBreak : 6};
    field.addEventListener(
        "beforeinput", function(e) {
            var key = editKeys[e.inputType];
            if (!composing && typeof key == "number") {
                e.preventDefault();
                _glintmoorPageEditKey(key);
            }
        });
    // A phone's keyboard may send a key with a name but no physical code, which SDL cannot
    // place; Backspace on an empty field comes so (there is nothing for a deletion to delete).
    var namedKeys = {Backspace : 0, Delete : 1, Enter : 6};
    field.addEventListener(
        "keydown", function(e) {
            var key = namedKeys[e.key];
            if (!e.code && !composing && typeof key == "number") {
                e.preventDefault();
                _glintmoorPageEditKey(key);
            }
        });
    var refocus = function() {
        if (page.typing && document.activeElement != field) {
            field.focus({preventScroll : true});
        }
    };
    [ "touchend", "mouseup" ].forEach(
        function(name) { document.addEventListener(name, refocus, true); });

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

// The page's strings are its own copies, freed here.
extern "C" EMSCRIPTEN_KEEPALIVE void glintmoorPageText(char* text) {
    Input::queueText(text);
    std::free(text);
}

extern "C" EMSCRIPTEN_KEEPALIVE void glintmoorPageComposition(char* text) {
    Input::setComposition(text);
    std::free(text);
}

extern "C" EMSCRIPTEN_KEEPALIVE void glintmoorPageEditKey(int key) {
    switch (key) {
        case 0:
            Input::queueEditKey(Input::EditKey::Backspace);
            break;
        case 1:
            Input::queueEditKey(Input::EditKey::Delete);
            break;
        case 6:
            Input::queueEditKey(Input::EditKey::Enter);
            break;
        default:
            break;
    }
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

void BrowserPage::setTyping(bool typing) {
    glintmoor_page_typing(typing ? 1 : 0);
}

void BrowserPage::publishFrame(std::uint64_t frame, double seconds) {
    glintmoor_page_publish(static_cast<double>(frame), seconds);
}

void BrowserPage::publishWaited(double milliseconds) {
    glintmoor_page_publish_waited(milliseconds);
}

void BrowserPage::publishScene(const std::string& name) {
    glintmoor_page_publish_scene(name.c_str());
}

std::optional<std::uint64_t> BrowserPage::hold() {
    const double frame = glintmoor_page_hold();
    if (frame < 0.0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(std::floor(frame));
}

void BrowserPage::setHold(std::optional<std::uint64_t> frame) {
    glintmoor_page_set_hold(frame ? static_cast<double>(*frame) : -1.0);
}

void BrowserPage::print(const std::string& line) {
    glintmoor_page_print(line.c_str());
}

}  // namespace glintmoor
