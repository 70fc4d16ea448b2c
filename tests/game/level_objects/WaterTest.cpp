/*
 * Drops characters, a spring and crates into a pool and checks what the water does with each.
 * Characters die and sink without being kept in the list of floating bodies, while a crate is
 * listed and given drag until it leaves. Freezing then turns the pool solid and locks what floats
 * in it. Tests load a scene, let it run long enough to settle, and compare heights with the
 * surface at y = 2. The last test uses a full level, because the first freeze also moves the
 * tutorial on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/Water.h"
#include "game/scenes/GameController.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace glintmoor {
namespace {

// Builds the pool and looks into its list of floating bodies.
class WaterTest : public HazardFixture {
protected:
    // A pool 4 wide and 2 deep standing on the floor: its surface is at y = 2.
    static std::string pool() { return placed("Hazard/Water", "Water", 0, 1); }
    Water* water() { return at<Water>("Water"); }
    int inWater(Rigidbody* body) {
        // Counting, rather than just searching, also catches a body that was entered twice.
        return static_cast<int>(
            std::count(water()->objInWater.begin(), water()->objInWater.end(), body));
    }
};

TEST_F(WaterTest, CharactersDrownWithoutBloodSinkToTheBottomSpringsAreIgnoredAndBoxesFloat) {
    // Both start with their feet at 3, one unit above the surface, and far enough apart to sink
    // side by side.
    loadScene(pool() + "," + man(-1.2f, 3) + "," + companion("Companion", 1.2f, 3));
    stepSeconds(1.0f);
    EXPECT_TRUE(at<Man>("Man")->isDead());
    EXPECT_FALSE(shown("Man", "Blood"));
    EXPECT_TRUE(at<Help>("Companion")->isDead());
    EXPECT_FALSE(shown("Companion", "Blood"));
    EXPECT_TRUE(water()->objInWater.empty());
    // Slowly, standing: a drowning, not a fall onto the pool's floor.
    const float sinking = GameObject::find("Man")->transform().position().y;
    EXPECT_GT(sinking, 0.3f);
    EXPECT_LT(sinking, 2.0f);
    stepSeconds(3.0f);
    for (const char* name : {"Man", "Companion"}) {
        SCOPED_TRACE(name);
        const Transform& body = GameObject::find(name)->transform();
        EXPECT_NEAR(body.position().y, 0.0f, 0.02f) << "rests on the bottom of the pool";
        EXPECT_NEAR(body.up().y, 1.0f, 1e-3f) << "upright";
    }

    loadScene(pool() + "," + placed("Enemy/Enemy1", "Gunman", 0, 3));
    stepSeconds(4.0f);
    EXPECT_TRUE(at<Enemy1>("Gunman")->isDead);
    EXPECT_FALSE(shown("Gunman", "Blood"));
    EXPECT_NEAR(GameObject::find("Gunman")->transform().position().y, 0.0f, 0.02f);

    // The spring is given a Rigidbody here so that it falls in. Its height below 2 proves that it
    // entered the water, so the empty list and zero drag mean it was ignored.
    loadScene(pool() + "," +
              placed("Hazard/Spring", "Spring", 0, 3, R"("components": [{"type": "Rigidbody"}])"));
    stepSeconds(1.0f);
    Rigidbody* spring = at<Rigidbody>("Spring");
    ASSERT_NE(spring, nullptr);
    EXPECT_LT(spring->transform().position().y, 2.0f);
    EXPECT_TRUE(water()->objInWater.empty());
    EXPECT_EQ(spring->drag, 0.0f);

    loadScene(pool() + "," + placed("Props/Crate", "Box", 0, 3));
    Rigidbody* box = at<Rigidbody>("Box");
    stepSeconds(1.0f);
    EXPECT_EQ(inWater(box), 1);
    EXPECT_EQ(box->drag, water()->waterDrag);
    stepSeconds(3.0f);
    // Afloat where the water it displaces weighs as much as the box: a quarter of it is under
    // a surface four units wide and one deep.
    EXPECT_NEAR(box->transform().position().y, 2.25f, 0.05f);
    EXPECT_NEAR(box->velocity().y, 0.0f, 0.05f);
}

TEST_F(WaterTest, ABodyLeavingTheWaterLosesItsDrag) {
    loadScene(pool() + "," + placed("Props/Crate", "Box", 0, 3));
    Rigidbody* box = at<Rigidbody>("Box");
    stepSeconds(2.0f);
    ASSERT_EQ(inWater(box), 1);
    // The pool spans x from -2 to 2, so at 6 the crate is well clear of it, resting on the floor
    // with its centre at 0.5.
    box->movePosition(glm::vec3(6.0f, 0.5f, 0.0f));
    steps(2);
    EXPECT_EQ(inWater(box), 0);
    EXPECT_EQ(box->drag, 0.0f);
}

TEST_F(WaterTest, FreezingLocksWhatFloatsAndMakesTheSurfaceSolid) {
    loadScene(pool() + "," + placed("Props/Crate", "Box", 0, 3));
    // The crate must be afloat before the freeze, as this half of the test is about bodies already
    // in the water.
    stepSeconds(3.0f);
    GameObject* box = GameObject::find("Box");

    water()->toIce();
    steps(1);
    glm::vec3 locked = box->transform().position();
    EXPECT_TRUE(water()->isIce);
    EXPECT_EQ(at<MeshRenderer>("Water")->sharedMaterial(), water()->iceMat);
    EXPECT_FALSE(at<Collider>("Water")->isTrigger);
    EXPECT_EQ(box->getComponent<Rigidbody>(), nullptr);
    stepSeconds(1.0f);
    // The match is exact: without a Rigidbody the crate must not drift at all in a second.
    EXPECT_EQ(box->transform().position(), locked);

    // The ice carries what lands on it.
    loadScene(pool() + "," + placed("Props/Crate", "Box", 1.2f, 4));
    // The crate is still in the air when the water freezes, so it meets solid ice instead of being
    // locked in.
    water()->toIce();
    stepSeconds(2.0f);
    Rigidbody* walker = at<Rigidbody>("Box");
    ASSERT_NE(walker, nullptr);
    // The surface at 2 plus half of the unit crate gives 2.5.
    EXPECT_NEAR(walker->transform().position().y, 2.5f, 0.05f);
    EXPECT_TRUE(water()->objInWater.empty());
}

TEST_F(WaterTest, FreezingTheWaterEndsTheFirstTutorialStep) {
    // The water is added to a copy of the test level, which is written out under its own name and
    // started like any other level.
    std::optional<nlohmann::json> level = Resources::loadJson("scenes/TestLevel");
    ASSERT_TRUE(level.has_value());
    (*level)["objects"].push_back(nlohmann::json::parse(placed("Hazard/Water", "Water", 1, -3)));
    overlay.write("scenes/TestHazardsTutorial.json", level->dump());
    GameController* controller = startLevel("TestHazardsTutorial");
    ASSERT_TRUE(controller->isGuideLevel1);

    water()->toIce();
    EXPECT_FALSE(controller->isGuideLevel1);
    EXPECT_TRUE(controller->isGuideLevel2);
    // Only the first freeze counts.
    controller->isGuideLevel1 = true;
    // The flag was set back by hand, so it would be cleared again if a second freeze still reached
    // the tutorial.
    water()->toIce();
    EXPECT_TRUE(controller->isGuideLevel1);
}

}  // namespace
}  // namespace glintmoor
