#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/level_objects/DeathPose.h"
#include "game/level_objects/Enemy1.h"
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

// The blood pool, authored flat at the standing feet, lies flat on the ground under the back of
// whoever fell, facing either way.
TEST_F(DeathPoseTest, TheBloodPoolLiesFlatUnderTheFallenBody) {
    for (float facing : {90.0f, -90.0f}) {
        SCOPED_TRACE(facing);
        loadScene(
            placed("Enemy/Enemy1", "Gunman", 0, 0, R"("rotation": [0, )" + num(facing) + ", 0]"));
        at<Enemy1>("Gunman")->die(true);
        stepSeconds(1.0f);
        GameObject* blood = GameObject::find("Gunman/Blood");
        ASSERT_NE(blood, nullptr);
        const MeshRenderer* pool = blood->getComponent<MeshRenderer>();
        const Transform& t = blood->transform();
        const glm::vec3 centre = t.transformPoint(pool->meshCenter);
        EXPECT_NEAR(centre.y, 0.0f, 0.05f) << "on the floor";
        const glm::vec3 head = GameObject::find("Gunman")->transform().transformPoint({0, 1.5f, 0});
        EXPECT_GT((head.x - centre.x) * (centre.x - t.position().x), 0.0f) << "under his back";
        // Thin along the world's up axis.
        const glm::vec3 up = glm::inverse(t.rotation()) * glm::vec3(0, 1, 0);
        const glm::vec3 thin =
            pool->meshSize.x < pool->meshSize.z ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        EXPECT_NEAR(std::abs(glm::dot(up, thin)), 1.0f, 1e-3f);
        EXPECT_LT(std::min(pool->meshSize.x, pool->meshSize.z), 0.2f);
    }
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
