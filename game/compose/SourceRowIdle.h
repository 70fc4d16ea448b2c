#pragma once

#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class ComponentRegistry;
class ComposeController;
class SourceUI;

// The home screen's row while the player chooses: the waiting slots hop in turn, a hand points
// at the slot to touch on a game's first visits (until a level is won), and the name label is
// hidden while a slot flies past it; what only matters while choosing goes once the hand is
// composed. Looks only: it never changes what a touch does.
class SourceRowIdle : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<ComposeController> controller;
    Ref<GameObject> finger;  // its picture's tip points down at its origin
    // What only matters while choosing (the prompt, the shelf), hidden once the hand is composed.
    std::vector<Ref<GameObject>> hideOnCompose;
    float hopHeight = 0.16f;
    float hopTime = 0.4f;      // seconds in the air
    float hopPeriod = 2.4f;    // seconds from one slot's hop to its next
    float hopStagger = 0.14f;  // seconds between neighbouring slots' hops
    float fingerLift = 1.25f;  // above a slot's middle
    float tapDepth = 0.18f;
    float tapPeriod = 0.9f;

    void start() override;
    void update() override;

    // A slot is where it rests: in its place in the row, or at its target point once chosen.
    bool resting(const SourceUI& slot) const;
    // The slot the hand points at now, or null.
    SourceUI* pointedSlot() const;

private:
    void hop(SourceUI& slot, float height, glm::vec2 squash);

    float clock_ = 0.0f;
    bool firstVisit_ = false;
    float labelAlpha_ = 1.0f;
    struct Rest {
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
    };
    // Where each look of a slot rests, as authored.
    std::map<const GameObject*, Rest> rest_;
};

}  // namespace glintmoor
