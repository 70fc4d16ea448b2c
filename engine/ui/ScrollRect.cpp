/*
 * Moves the content under a finger and carries it on afterwards. beginDrag stores where the finger
 * and the content started, drag derives each new position from those two and corrects it by
 * overshoot, and lateUpdate measures the velocity during the drag, then spends it as a fling or a
 * spring back once endDrag has cleared the flag. These steps hand the result to
 * setContentPosition, which notifies listeners only of a real change. Positions and velocities are
 * in reference pixels; just the finger arrives in screen pixels.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiLayout.h"

namespace glintmoor {
namespace {

struct Boxes {
    glm::vec2 viewMin, viewMax, contentMin, contentMax;
};

// The viewport's and the content's rects in reference pixels, with the content moved to
// `anchoredPosition`.
Boxes boxesOf(const ScrollRect& scroll, const RectTransform& content, glm::vec2 anchoredPosition) {
    UiLayout::Placement view = UiLayout::placementOf(scroll.gameObject());
    glm::vec4 c = RectTransform::layoutRectOf(content.gameObject());
    float s = view.canvasScale;
    // The content's anchored position moves its rect one for one in reference pixels, so adding
    // the difference tests a trial position without moving the content.
    glm::vec2 shift = anchoredPosition - content.anchoredPosition;
    return {glm::vec2(view.rect.x, view.rect.y) / s, glm::vec2(view.rect.z, view.rect.w) / s,
            glm::vec2(c.x, c.y) / s + shift, glm::vec2(c.z, c.w) / s + shift};
}

// How far a drag past the edge actually moves the content: less and less the further it goes.
float rubberBand(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // With a view of 1000, an overstretch of 100 shows as about 52 and one of 1000 as about 355;
    // the result approaches the view size but does not reach it.
    float k = 1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

// A critically damped approach to `target` that takes about `smoothTime` seconds.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when the smooth time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // A step that would land beyond the target ends on it with no speed left, so the edge is not
    // crossed and the content does not swing.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

}  // namespace

// The sign is chosen so that subtracting the result from the position puts the edge back: a
// content whose left edge is 30 inside the view's left edge gives 30, one whose right edge falls
// 30 short gives -30. A disabled axis reports zero.
glm::vec2 ScrollRect::overshoot(glm::vec2 position) const {
    const RectTransform* c = content.get();
    if (c == nullptr) {
        return glm::vec2(0.0f);
    }
    Boxes b = boxesOf(*this, *c, position);
    glm::vec2 out(0.0f);
    bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) {
            continue;
        }
        float viewSize = b.viewMax[i] - b.viewMin[i];
        float contentSize = b.contentMax[i] - b.contentMin[i];
        if (contentSize <= viewSize) {
            // Content smaller than the view rests at the left, or the top.
            out[i] = i == 0 ? b.contentMin[i] - b.viewMin[i] : b.contentMax[i] - b.viewMax[i];
        } else if (b.contentMin[i] > b.viewMin[i]) {
            out[i] = b.contentMin[i] - b.viewMin[i];
        } else if (b.contentMax[i] < b.viewMax[i]) {
            out[i] = b.contentMax[i] - b.viewMax[i];
        }
    }
    return out;
}

void ScrollRect::setContentPosition(glm::vec2 position) {
    RectTransform* c = content.get();
    // lateUpdate calls this on each idle frame too, so without the equality test listeners would
    // be told every frame.
    if (c == nullptr || c->anchoredPosition == position) {
        return;
    }
    c->anchoredPosition = position;
    onValueChanged.invoke();
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.get();
    if (c == nullptr) {
        return glm::vec2(0.0f);
    }
    Boxes b = boxesOf(*this, *c, c->anchoredPosition);
    glm::vec2 out(0.0f);
    for (int i = 0; i < 2; ++i) {
        float range = (b.contentMax[i] - b.contentMin[i]) - (b.viewMax[i] - b.viewMin[i]);
        // A content that fits the view has no range to divide by and reports 0. A view from 0 to
        // 500 over a content from -250 to 1250 has a range of 1000 and reports 0.25.
        if (range > 0.0f) {
            out[i] = (b.viewMin[i] - b.contentMin[i]) / range;
        }
    }
    return out;
}

void ScrollRect::setNormalizedPosition(glm::vec2 position) {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    Boxes b = boxesOf(*this, *c, c->anchoredPosition);
    glm::vec2 target = c->anchoredPosition;
    for (int i = 0; i < 2; ++i) {
        float range = (b.contentMax[i] - b.contentMin[i]) - (b.viewMax[i] - b.viewMin[i]);
        if (range > 0.0f) {
            // The inverse of normalizedPosition: 0.25 of a range of 1000 wants the content's lower
            // edge 250 below the view's. Values outside 0 to 1 are not clamped here, and an axis
            // without range keeps its place.
            float wantedMin = b.viewMin[i] - position[i] * range;
            target[i] += wantedMin - b.contentMin[i];
        }
    }
    // Otherwise a fling still running would carry the content away from the position just set.
    velocity_ = glm::vec2(0.0f);
    setContentPosition(target);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) {
    setNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::setVerticalNormalizedPosition(float y) {
    setNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::beginDrag(glm::vec2 screen) {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    // Touching a moving content stops it: both velocities are cleared before the callback runs.
    dragging_ = true;
    dragStartScreen_ = screen;
    contentStart_ = c->anchoredPosition;
    lastPosition_ = contentStart_;
    velocity_ = glm::vec2(0.0f);
    springVelocity_ = glm::vec2(0.0f);
    if (onBeginDrag) {
        onBeginDrag();
    }
}

void ScrollRect::drag(glm::vec2 screen) {
    RectTransform* c = content.get();
    if (!dragging_ || c == nullptr) {
        return;
    }
    float s = UiLayout::placementOf(gameObject()).canvasScale;
    // Measured from the start of the drag and not from the last event, so the rubber band is
    // applied once to the raw distance and does not compound from move to move.
    glm::vec2 delta = (screen - dragStartScreen_) / s;
    if (!horizontal) {
        delta.x = 0.0f;
    }
    if (!vertical) {
        delta.y = 0.0f;
    }
    glm::vec2 position = contentStart_ + delta;
    glm::vec2 over = overshoot(position);
    if (movementType == MovementType::Clamped) {
        position -= over;
    } else if (movementType == MovementType::Elastic) {
        Boxes b = boxesOf(*this, *c, position);
        for (int i = 0; i < 2; ++i) {
            if (over[i] != 0.0f) {
                // Replaces the raw overstretch with the damped one: 100 past the edge of a 1000
                // view becomes about 52.
                position[i] -= over[i] - rubberBand(over[i], b.viewMax[i] - b.viewMin[i]);
            }
        }
    }
    setContentPosition(position);
}

void ScrollRect::endDrag() {
    if (!dragging_) {
        return;
    }
    // The flag falls before the callback, which therefore sees dragging() false. The velocity is
    // left as measured, for the fling or for the callback to replace.
    dragging_ = false;
    if (onEndDrag) {
        onEndDrag();
    }
}

void ScrollRect::onDisable() {
    // Ends a drag without calling onEndDrag, and leaves the content where it is.
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content.get();
    // Unscaled time keeps scrolling alive while game time is slowed or stopped. A zero step is
    // refused because the drag velocity divides by it.
    float dt = Time::unscaledDeltaTime();
    if (c == nullptr || dt <= 0.0f) {
        return;
    }
    glm::vec2 position = c->anchoredPosition;
    if (dragging_) {
        if (inertia) {
            glm::vec2 now = (position - lastPosition_) / dt;
            // A running average, so one jerky event does not decide the fling: a frame of 0.02 s
            // moves it a fifth of the way to the newest speed. A finger held still brings it down
            // towards zero before the release.
            velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
        }
        lastPosition_ = position;
        return;
    }
    glm::vec2 over = overshoot(position);
    for (int i = 0; i < 2; ++i) {
        // Each axis decides for itself, so one can spring back while the other still flings.
        if (movementType == MovementType::Elastic && over[i] != 0.0f) {
            float target = position[i] - over[i];
            // The spring starts from the fling's speed, so content thrown past an edge slows and
            // returns without a jolt.
            springVelocity_[i] = velocity_[i];
            position[i] = smoothDamp(position[i], target, springVelocity_[i], elasticity, dt);
            velocity_[i] = springVelocity_[i];
            // Ends the approach, which would otherwise creep on and keep notifying listeners.
            if (std::abs(position[i] - target) < 0.01f) {
                position[i] = target;
                velocity_[i] = 0.0f;
            }
        } else if (inertia) {
            // The rate is what remains after one second, whatever the frame rate: at 0.135, a
            // speed of 1000 drops to 135.
            velocity_[i] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_[i]) < 1.0f) {
                velocity_[i] = 0.0f;
            }
            position[i] += velocity_[i] * dt;
        } else {
            velocity_[i] = 0.0f;
        }
    }
    if (movementType == MovementType::Clamped) {
        // Checked again after the move, because this frame's fling may have crossed an edge; that
        // axis then stops dead.
        glm::vec2 o = overshoot(position);
        for (int i = 0; i < 2; ++i) {
            if (o[i] != 0.0f) {
                position[i] -= o[i];
                velocity_[i] = 0.0f;
            }
        }
    }
    lastPosition_ = position;
    setContentPosition(position);
}

}  // namespace glintmoor
