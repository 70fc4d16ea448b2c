#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace glintmoor {

class Animator;
class AudioClip;
class AudioSource;
class ComponentRegistry;
class LevelPlay;
class Material;
class Renderer;

// Base of every hand power: picked by touching its collider, shows whether it is the picked one,
// animates and plays its shoot loop while the finger is down, and receives the three touch
// operations the level controller forwards.
class Hand : public Component {
public:
    static constexpr const char* resetRoutine = "resetGameControllerInteractable";

    static void registerType(ComponentRegistry& registry);

    std::shared_ptr<AudioClip> shootSound;
    std::shared_ptr<AudioClip> shootEndSound;
    Ref<Animator> animator;
    std::vector<Ref<Renderer>> renders;
    // Entry i of each belongs to renders[i].
    std::vector<std::shared_ptr<Material>> matsIdle;
    std::vector<std::shared_ptr<Material>> matsSelect;
    Ref<LevelPlay> gameController;
    Ref<AudioSource> audioSource;

    void awake() override;
    void onDestroy() override;
    void onMouseDown() override { onTapDown(); }
    void onMouseUp() override { onTapUp(); }

    virtual void onTapDown();
    virtual void onTapUp();
    // Overrides of onPointerDown and onPointerUp run these first.
    virtual void onPointerDown(const PointerEvent& touch);
    virtual void onDrag(const PointerEvent& touch);
    virtual void onPointerUp(const PointerEvent& touch);

    void onHandSelect(Hand* hand);
    void updateMeshMat(bool isIdle);
    // True for the move hand and its subclasses.
    virtual bool isMoveHand() const { return false; }

protected:
    // Gives touches back to the level controller one frame after the picking tap.
    Routine resetGameControllerInteractable();
};

}  // namespace glintmoor
