#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPointer.h"

namespace glintmoor {

class TouchSurface;

// Delivers the finger events the platform queued on Input, in order, at the start of every frame
// (Engine::Hook::Input), and latches the back key for the frame.
//
// A touch going down is offered, in this order, to the interface laid out over the scene, to the
// collider under the finger (every component of that collider's object gets onMouseDown, and the
// same object gets onMouseUp when the finger lifts, wherever it is then), and to the topmost
// active TouchSurface (highest canvas sorting order, the most recently created among equals),
// which then gets onDrag for every move and onPointerUp for the release. While the interface
// takes a touch, neither of the others sees any of it.
class InputRouter : public EngineService {
public:
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace hookPlace{Engine::Hook::Input, 10, "InputRouter"};
    InputRouter();
    ~InputRouter() override;
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // The running engine's router (created if needed).
    static InputRouter& current();

    void add(TouchSurface& surface);
    // Where a touch going down now would go; null when no surface is active.
    TouchSurface* topmostSurface();
    // The last touch routed, wherever it went: for what follows the finger between the touches it
    // is handed (a beam, a line). Before any, a touch at the origin.
    const PointerEvent& lastTouch() const { return lastTouch_; }
    // The object that got onMouseDown for the touch in progress, if any.
    GameObject* pressedObject() const { return pressedObject_.get(); }

    // The surfaces it holds, live or not yet dropped (for tests).
    std::size_t surfaceCount() const { return surfaces_.size(); }

    // One frame's input step; the engine's input hook calls it.
    void step();

private:
    void pointerDown(glm::vec2 position);
    void pointerMove(glm::vec2 position);
    // `lost`: the platform never sent this release; the interface cancels instead of clicking.
    void pointerUp(glm::vec2 position, bool lost = false);
    // The laid-out interface (buttons, fields, scroll views, any graphic that catches touches)
    // claims a touch before the scene sees it.
    bool interfaceTakes(glm::vec2 position);
    GameObject* colliderObjectAt(glm::vec2 position) const;

    std::vector<Ref<TouchSurface>> surfaces_;
    Ref<GameObject> pressedObject_;
    Ref<TouchSurface> pressedSurface_;
    PointerEvent lastTouch_;
    bool interfaceHasTouch_ = false;
    UiPointer interface_;
    std::size_t hook_ = 0;
};

}  // namespace glintmoor
