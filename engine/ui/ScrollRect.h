#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ActionList.h"
#include "engine/ui/RectTransform.h"

namespace glintmoor {

// A viewport (its own rect, which clips what it shows) over a larger content that the finger
// drags, with elastic or clamped edges and a fling that slows down.
class ScrollRect : public Component {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    ActionList onValueChanged;

    // Told when a drag begins and ends: how a page view snaps to a page.
    std::function<void()> onBeginDrag;
    std::function<void()> onEndDrag;

    // 0..1 per axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float x);
    void setVerticalNormalizedPosition(float y);
    // Reference pixels a second, the content's motion.
    glm::vec2 velocity() const { return velocity_; }
    void setVelocity(glm::vec2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    void stopMovement() { velocity_ = glm::vec2(0.0f); }

    // Finger events, screen pixels, from the interface's touch routing.
    void beginDrag(glm::vec2 screen);
    void drag(glm::vec2 screen);
    void endDrag();

    void lateUpdate() override;
    void onDisable() override;

private:
    // How far the content lies past the viewport's edges (reference pixels), zero inside.
    glm::vec2 overshoot(glm::vec2 anchoredPosition) const;
    void setContentPosition(glm::vec2 position);

    bool dragging_ = false;
    glm::vec2 dragStartScreen_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    glm::vec2 velocity_{0.0f};
    glm::vec2 springVelocity_{0.0f};
};

}  // namespace glintmoor
