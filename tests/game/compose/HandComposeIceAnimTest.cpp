/*
 * Instantiates the compose-screen prefab of each hand type and checks that its references are
 * filled in. A prefab must carry a beam in one of two fields, depending on whether its power draws
 * a line or particles, and leave the other empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "game/compose/HandComposeIceAnim.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

class HandComposeIceAnimTest : public LevelFixture {};

TEST_F(HandComposeIceAnimTest, EveryHandTypeHasAShownHandWithItsBeamAndShootSound) {
    // Each carries the beam its power draws in the levels: a line or particles.
    struct Case {
        // Also the end of the resource path, so ICE loads Hand/Compose/HandICE.
        const char* type;
        bool lineBeam;
    };
    for (const Case& c : {Case{"ICE", true}, Case{"DRAW", true}, Case{"HIDE", false},
                          Case{"FIRE", false}, Case{"ZOOMIN", false}}) {
        SCOPED_TRACE(c.type);
        GameObject* shown = Resources::instantiate(std::string("Hand/Compose/Hand") + c.type);
        ASSERT_NE(shown, nullptr);
        auto* hand = shown->getComponent<HandComposeIceAnim>();
        ASSERT_NE(hand, nullptr);
        // Both checks together demand exactly one beam: for ICE laserPrefab is set and
        // laserPrefab1 is empty, for FIRE it is the other way round.
        EXPECT_EQ(hand->laserPrefab.empty(), !c.lineBeam);
        EXPECT_EQ(hand->laserPrefab1.empty(), c.lineBeam);
        EXPECT_TRUE(hand->shootAnchor);
        EXPECT_NE(hand->shootSound, nullptr);
        // Removed before the next case so that the hands do not pile up in the scene.
        Object::destroy(shown);
    }
}

}  // namespace
}  // namespace glintmoor
