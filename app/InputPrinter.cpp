/*
 * Prints the input queued for a frame while it is still in the platform's queue. print() and
 * afterFrame() work as a pair around the tick: what the second finds left over, the first skips in
 * the next frame.
 */
#include "app/InputPrinter.h"

#include <vector>

#include "app/EventPrinter.h"
#include "app/TouchScript.h"
#include "engine/platform/Input.h"

namespace glintmoor {
namespace {

const char* kindName(Input::PointerEvent::Kind kind) {
    switch (kind) {
        case Input::PointerEvent::Kind::Down:
            return "down";
        case Input::PointerEvent::Kind::Move:
            return "move";
        case Input::PointerEvent::Kind::Up:
            return "up";
    }
    return "move";
}

}  // namespace

void InputPrinter::print() {
    if (Input::hasQueuedBackKey()) {
        printer_.emit("back");
    }
    for (const Input::PointerEvent& event : Input::queuedPointerEvents()) {
        printer_.emit(
            "touch",
            {{"kind", kindName(event.kind)}, {"x", event.position.x}, {"y", event.position.y}});
    }
    const std::string& text = Input::queuedText();
    // With "ab" left over and "abc" queued, only "c" is printed; a queue that no longer starts
    // with the leftover counts as new throughout.
    const std::string typed = text.starts_with(textLeft_) ? text.substr(textLeft_.size()) : text;
    if (!typed.empty()) {
        printer_.emit("text", {{"text", typed}});
    }
    const std::vector<Input::EditKey>& keys = Input::queuedEditKeys();
    // Fewer keys than were left over means the queue was taken since, so printing starts again
    // from 0.
    for (std::size_t i = keys.size() >= keysLeft_ ? keysLeft_ : 0; i < keys.size(); ++i) {
        printer_.emit("key", {{"key", TouchScript::editKeyName(keys[i])}});
    }
}

void InputPrinter::afterFrame() {
    textLeft_ = Input::queuedText();
    keysLeft_ = Input::queuedEditKeys().size();
}

}  // namespace glintmoor
