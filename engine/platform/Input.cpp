/*
 * Holds pointer, back key and typing state between the platform, which queues what happened, and
 * the frame, which takes it. Each accessor goes through one lookup that picks the running engine's
 * state or the program's own, so callers never hold a state themselves. Queued input and current
 * values are kept apart: taking events or a back press does not move the position, the down state
 * or this frame's back flag, which the taker must set through the setters.
 */
#include "engine/platform/Input.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/platform/Screen.h"

namespace glintmoor {
namespace {

struct State {
    glm::vec2 position{0.0f};
    bool down = false;
    std::uint64_t downs = 0;
    std::vector<Input::PointerEvent> queue;
    bool backQueued = false;
    bool backThisFrame = false;
    std::string text;
    std::vector<Input::EditKey> editKeys;
    std::string composition;
    bool textWanted = false;
};

// The touches, keys and text of a run are its engine's: a new engine starts with none, and
// nothing one run left queued reaches the next. Before and between engines there is the
// program's own (a window's first events).
struct OfEngine : EngineService {
    State state;
};

// Looked up afresh on each call, because the answer changes as engines come and go; a reference
// kept across an engine's end would dangle.
State& state() {
    static State program;
    Engine* engine = Engine::currentOrNull();
    if (engine == nullptr) {
        return program;
    }
    if (engine->stopping()) {
        // A stopping engine makes no new services, so this only looks for one that already exists
        // and otherwise falls back to the program's state.
        OfEngine* own = engine->findService<OfEngine>();
        return own != nullptr ? own->state : program;
    }
    return engine->service<OfEngine>().state;
}

}  // namespace

glm::vec2 Input::pointerPosition() {
    return state().position;
}

glm::vec2 Input::onScreen(glm::vec2 screenPixels) {
    const glm::vec2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Tested before the clamp, whose comparisons cannot be relied on to catch NaN. On an 800 by
    // 600 screen (NaN, 10) gives the centre (400, 300), while (-20, 650) clamps to (0, 600).
    if (!std::isfinite(screenPixels.x) || !std::isfinite(screenPixels.y)) {
        return size * 0.5f;
    }
    return glm::clamp(screenPixels, glm::vec2(0.0f), size);
}

void Input::setPointerPosition(glm::vec2 screenPixels) {
    state().position = screenPixels;
}

bool Input::isPointerDown() {
    return state().down;
}

void Input::setPointerDown(bool down) {
    // Only a change from up to down counts: down, down, up, down adds two.
    if (down && !state().down) {
        ++state().downs;
    }
    state().down = down;
}

std::uint64_t Input::pointerDowns() {
    return state().downs;
}

void Input::queuePointerEvent(PointerEvent event) {
    state().queue.push_back(event);
}

void Input::queuePointerDown(glm::vec2 screenPixels) {
    queuePointerEvent({PointerEvent::Kind::Down, screenPixels});
}

void Input::queuePointerMove(glm::vec2 screenPixels) {
    queuePointerEvent({PointerEvent::Kind::Move, screenPixels});
}

void Input::queuePointerUp(glm::vec2 screenPixels) {
    queuePointerEvent({PointerEvent::Kind::Up, screenPixels});
}

std::vector<Input::PointerEvent> Input::takePointerEvents() {
    std::vector<PointerEvent> taken;
    // The swap leaves an empty queue behind, so events queued while the caller walks the taken
    // ones wait for the next take.
    taken.swap(state().queue);
    return taken;
}

const std::vector<Input::PointerEvent>& Input::queuedPointerEvents() {
    // This is the live queue, not a copy: a later queue call may reallocate it and a take empties
    // it.
    return state().queue;
}

bool Input::hasQueuedBackKey() {
    return state().backQueued;
}

const std::string& Input::queuedText() {
    return state().text;
}

const std::vector<Input::EditKey>& Input::queuedEditKeys() {
    return state().editKeys;
}

bool Input::hasQueuedPointerEvents() {
    return !state().queue.empty();
}

void Input::queueBackKey() {
    // A flag, not a count: two presses before the next take are reported as one.
    state().backQueued = true;
}

bool Input::backKeyPressed() {
    return state().backThisFrame;
}

void Input::setBackKeyPressed(bool pressed) {
    state().backThisFrame = pressed;
}

bool Input::takeQueuedBackKey() {
    return std::exchange(state().backQueued, false);
}

void Input::queueText(const std::string& utf8) {
    state().text += utf8;
}

std::string Input::takeText() {
    return std::exchange(state().text, std::string());
}

void Input::queueEditKey(EditKey key) {
    state().editKeys.push_back(key);
}

std::vector<Input::EditKey> Input::takeEditKeys() {
    return std::exchange(state().editKeys, {});
}

void Input::setComposition(const std::string& utf8) {
    // Replaces the whole composition, where queueText appends to what is waiting.
    state().composition = utf8;
}

const std::string& Input::composition() {
    return state().composition;
}

void Input::setTextInputWanted(bool wanted) {
    state().textWanted = wanted;
}

bool Input::textInputWanted() {
    return state().textWanted;
}

void Input::reset() {
    // Clears only the state currently picked, including the touch count, the composition and the
    // wish for text input.
    state() = State{};
}

}  // namespace glintmoor
