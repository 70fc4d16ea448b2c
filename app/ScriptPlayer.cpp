/*
 * Feeds a script to Input in step with the frames. events_ holds the current segment's expanded
 * events and next_ the first one not yet delivered. Once they run out, advance moves to the next
 * segment and sets waiting_, and onLine clears it when a printed line matches, expanding the
 * segment from that line's frame. start comes first, then deliver with rising frame numbers, with
 * onLine called for lines as they are printed.
 */
#include "app/ScriptPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "sdk/AdMediationSdk.h"

namespace glintmoor {

ScriptPlayer::ScriptPlayer(std::optional<TouchScript> script, float frameSeconds)
    : script_(std::move(script)), frameSeconds_(frameSeconds) {}

// Needs at least one segment, which TouchScript::parse ensures. If the first has no events, the
// advance call goes straight on to the first await.
void ScriptPlayer::start() {
    if (script_) {
        events_ = TouchScript::expand(script_->segments.front(), frameSeconds_, 0);
        advance(0);
    }
}

// Runs anew for the down and the up of a tap, so an object that moves between the two frames is
// followed. An empty result makes deliver fail.
std::optional<glm::vec2> ScriptPlayer::screenPoint(const TouchScript::Event& event) const {
    if (!event.target.empty()) {
        GameObject* object = GameObject::find(event.target);
        if (object == nullptr) {
            return std::nullopt;
        }
        if (RectTransform* rect = RectTransform::of(*object)) {
            // The centre of the rectangle: corners (100, 40) and (300, 80) give (200, 60).
            const glm::vec4 box = rect->screenRect();
            return glm::vec2((box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f);
        }
        Camera* camera = Camera::main();
        if (camera == nullptr) {
            return std::nullopt;
        }
        return glm::vec2(camera->worldToScreenPoint(object->transform().position()));
    }
    if (event.space == TouchScript::Space::Screen) {
        return event.point;
    }
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        Log::error("headless: no main camera to see the plane point (" +
                   std::to_string(event.point.x) + ", " + std::to_string(event.point.y) +
                   ") through; the touch lands at the origin");
        return glm::vec2(0.0f);
    }
    return glm::vec2(camera->worldToScreenPoint(glm::vec3(event.point, 0.0f)));
}

bool ScriptPlayer::deliver(std::uint64_t frame) {
    using Action = TouchScript::Event::Action;
    // Catches up on overdue events too, and stops at the first later one, so events_ must be in
    // frame order. A failed tap returns before next_ moves on.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const TouchScript::Event& event = events_[next_];
        switch (event.action) {
            case Action::Pointer: {
                std::optional<glm::vec2> point = screenPoint(event);
                if (!point) {
                    failure_ = "the script taps \"" + event.target + "\", which is not on screen";
                    return false;
                }
                // Nothing a touch aims at may lie past the screen's edge: a beam is as long as
                // the distance to the finger.
                Input::queuePointerEvent({event.kind, Input::onScreen(*point)});
                break;
            }
            case Action::Back:
                Input::queueBackKey();
                break;
            case Action::Text:
                Input::queueText(event.text);
                break;
            case Action::Key:
                Input::queueEditKey(event.key);
                break;
            case Action::CloseAd:
                if (!AdMediationSdk::instance().closeAd()) {
                    Log::warning("script: closeAd with no ad on screen");
                }
                break;
        }
        lastActivity_ = frame;
    }
    advance(frame);
    return true;
}

// Does nothing while events are left or an await is open. It runs after a delivery and after a
// match, since either can leave the segment used up.
void ScriptPlayer::advance(std::uint64_t frame) {
    while (script_ && !waiting_ && next_ >= events_.size() &&
           segment_ + 1 < script_->segments.size()) {
        ++segment_;
        if (script_->segments[segment_].await) {
            waiting_ = true;
            return;
        }
        // Times count from the current frame, so the earliest new event falls in the frame after
        // it.
        events_ = TouchScript::expand(script_->segments[segment_], frameSeconds_, frame);
        next_ = 0;
    }
}

void ScriptPlayer::onLine(const nlohmann::ordered_json& line, std::uint64_t frame) {
    // Log lines don't count as activity, so steady logging can't keep lastActivity_ fresh.
    if (line.value("event", std::string()) != "log") {
        lastActivity_ = frame;
    }
    if (waiting_ && script_->segments[segment_].await->matches(line)) {
        waiting_ = false;
        events_ = TouchScript::expand(script_->segments[segment_], frameSeconds_, frame);
        next_ = 0;
        // Several awaits in a row can be met by lines of one frame (a dialog shown as its scene
        // loads): the next one watches from now on.
        advance(frame);
    }
}

bool ScriptPlayer::done() const {
    return !script_ ||
           (!waiting_ && next_ >= events_.size() && segment_ + 1 >= script_->segments.size());
}

std::optional<std::string> ScriptPlayer::waitingFor() const {
    if (!waiting_) {
        return std::nullopt;
    }
    return script_->segments[segment_].await->describe();
}

}  // namespace glintmoor
