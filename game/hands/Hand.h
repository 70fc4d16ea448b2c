#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

class Animator;
class AudioSource;
class GameController;
class MeshRenderer;

// Base of every hand power: picked by touching its collider, shows whether it is the picked one,
// animates and plays its shoot loop while the finger is down, and receives the three touch
// operations the level controller forwards.
class Hand : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    ResourcePath shootSound;
    ResourcePath shootEndSound;
    Ref<Animator> animator;
    std::vector<Ref<MeshRenderer>> renders;
    std::vector<ResourcePath> matsIdle;
    std::vector<ResourcePath> matsSelect;
    Ref<GameController> gameController;
    Ref<AudioSource> audioSource;

    void awake() override;
    void onDestroy() override;
    void onMouseDown() override { onTapDown(); }
    void onMouseUp() override { onTapUp(); }

    virtual void onTapDown();
    virtual void onTapUp();
    virtual void onPointerDown();
    virtual void onDrag();
    virtual void onPointerUp();

    void onHandSelect(Hand* hand);
    void updateMeshMat(bool isIdle);
    // True for the move hand and its subclasses.
    virtual bool isMoveHand() const { return false; }
};

}  // namespace glintmoor
