#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/level_objects/DeathPose.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/Man.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace glintmoor {
namespace {

class DeathPoseTest : public HazardFixture {
protected:
    // A fixed shelf 1 high whose top is y = 2, from x = -1 to 1.
    static std::string shelf() {
        return R"({"name": "Shelf", "layer": "SOLID", "position": [0, 1.5, 0], "components": [
            {"type": "BoxCollider", "size": [2, 1, 2]}]})";
    }
    float heightOf(const std::string& name) {
        return GameObject::find(name)->transform().position().y;
    }
};

// Whoever dies in the air, shot on the way down or thrown up by a spring, comes down onto what is
// under him and lies there.
TEST_F(DeathPoseTest, TheDeadComeDownOntoWhatIsUnderThemAndLieThere) {
    loadScene(shelf() + "," + man(0, 5) + "," + placed("Enemy/Enemy2", "Gunman", 4, 3));
    at<Man>("Man")->Die(true);
    at<Enemy2>("Gunman")->die(false);
    stepSeconds(1.5f);
    EXPECT_NEAR(heightOf("Man"), 2.0f + DeathPose::kLyingLift, 0.02f) << "on the shelf";
    EXPECT_NEAR(heightOf("Gunman"), DeathPose::kLyingLift, 0.02f) << "on the floor";
    EXPECT_NEAR(GameObject::find("Man")->transform().up().y, 0.0f, 1e-3f) << "lying flat";

    // What held him goes: he drops again.
    Object::destroy(GameObject::find("Shelf"));
    stepSeconds(1.5f);
    EXPECT_NEAR(heightOf("Man"), DeathPose::kLyingLift, 0.02f);
}

TEST_F(DeathPoseTest, OnlySolidThingsHoldABody) {
    // A trigger volume, a coin and another character are not ground; the floor is.
    loadScene(R"({"name": "Volume", "position": [0, 2, 0], "components": [
                   {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]}]},)" +
              placed("Level/Coin", "Coin", 0, 1.2f) + "," + placed("Enemy/Enemy2", "Below", 0, 0) +
              "," + man(0, 4));
    GameObject* self = GameObject::find("Man");
    EXPECT_NEAR(DeathPose::groundBelow(glm::vec3(0, 4, 0), *self).value_or(-1.0f), 0.0f, 1e-3f);
    EXPECT_FALSE(DeathPose::groundBelow(glm::vec3(30, 4, 0), *self).has_value()) << "off the floor";
}

}  // namespace
}  // namespace glintmoor
