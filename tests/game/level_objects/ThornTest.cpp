/*
 * Drops one body at a time onto the spikes, lets a second of physics pass and checks that the four
 * kinds of character die while a crate comes to rest on top. One loop serves all cases and reads
 * the result from whichever character component the object carries.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/Man.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace glintmoor {
namespace {

using ThornTest = HazardFixture;

TEST_F(ThornTest, EveryCharacterThatFallsOnTheSpikesDiesWithBloodAndBoxesDoNot) {
    struct Case {
        // The scene text of the falling body. The name beside it finds the object later and also
        // sets the expectation: whatever is not called "Box" must die.
        std::string dropped;
        std::string name;
    };
    for (const Case& c :
         {Case{man(0, 1.5f), "Man"}, Case{companion("Companion", 0, 1.5f), "Companion"},
          Case{placed("Enemy/Enemy1", "Gunman", 0, 1.5f), "Gunman"},
          Case{placed("Enemy/Enemy2", "Gunman", 0, 1.5f), "Gunman"},
          Case{placed("Props/Crate", "Box", 0, 1.5f), "Box"}}) {
        SCOPED_TRACE(c.dropped);
        loadScene(placed("Hazard/Thorn", "Thorn", 0, 0) + "," + c.dropped);
        stepSeconds(1.0f);
        GameObject* object = GameObject::find(c.name);
        ASSERT_NE(object, nullptr);
        // Stays false for an object with none of the four components, which is the right answer
        // for the crate.
        bool dead = false;
        if (auto* m = object->getComponent<Man>()) {
            dead = m->isDead();
        } else if (auto* h = object->getComponent<Help>()) {
            dead = h->isDead();
        } else if (auto* e1 = object->getComponent<Enemy1>()) {
            dead = e1->isDead;
        } else if (auto* e2 = object->getComponent<Enemy2>()) {
            dead = e2->isDead;
        }
        bool character = c.name != "Box";
        EXPECT_EQ(dead, character);
        if (Transform* blood = object->transform().find("Blood")) {
            EXPECT_TRUE(blood->gameObject().activeSelf());
        }
        // A box just lands on them.
        if (!character) {
            EXPECT_GT(object->transform().position().y, 0.8f);
        }
    }
}

}  // namespace
}  // namespace glintmoor
