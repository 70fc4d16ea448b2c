#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/level_objects/Spring.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace glintmoor {
namespace {

// Stands in for the draw hand's stroke root until the draw hand registers its own.
class DrawnBodyStandIn : public Component {};

class SpringTest : public HazardFixture {
protected:
    // The spring on the floor; its top is at y = 0.5.
    static std::string spring(const std::string& set = "") {
        return placed("Hazard/Spring", "Spring", 0, 0, set);
    }
    // A unit crate named "Box" at (x, y), with more placement keys in `extra`.
    static std::string box(float x, float y, const std::string& extra = "") {
        return placed("Props/Crate", "Box", x, y, extra);
    }
    // The box's fastest rise over `seconds`, read after every step, and how often it was
    // launched (steps at the spring's speed after steps below it).
    float fastestRise(float seconds, int* launches = nullptr) {
        Rigidbody* body = at<Rigidbody>("Box");
        EXPECT_NE(body, nullptr);
        float fastest = 0.0f;
        bool rising = false;
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            steps(1);
            float vy = body->velocity().y;
            fastest = std::max(fastest, vy);
            bool launched = vy > Spring::velocity - 1e-3f;
            if (launches != nullptr && launched && !rising) {
                ++*launches;
            }
            rising = launched;
        }
        return fastest;
    }
    std::string springState() { return at<Animator>("Spring")->currentStateName(); }
};

TEST_F(SpringTest, ABoxOnTheSpringIsLaunchedAt8Point5EveryTimeItLands) {
    loadScene(spring() + "," + box(0, 1.05f));
    int launches = 0;
    float fastest = fastestRise(0.4f, &launches);
    EXPECT_NEAR(fastest, Spring::velocity, 1e-3f);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(springState(), "Bounce");

    // Up and down again takes 2 * 8.5 / 9.81 s.
    launches = 0;
    fastestRise(4.0f, &launches);
    EXPECT_GE(launches, 2);
}

TEST_F(SpringTest, WhatTheSpringDoesNotThrow) {
    struct Case {
        const char* what;
        std::string scene;
    };
    for (const Case& c :
         {Case{"a frozen spring",
               spring(R"("set": {"Spring": {"fronzened": true}})") + "," + box(0, 1.05f)},
          Case{"a body on the character layer",
               spring() + "," + box(0, 1.05f, R"("layer": "BODY")")},
          // Raised on nothing, the spring is met by the box's side as it slides along the floor.
          Case{"a body touching it from below its top",
               placed("Hazard/Spring", "Spring", 0, 0.75f) + "," + box(-1.1f, 0.5f)}}) {
        SCOPED_TRACE(c.what);
        loadScene(c.scene);
        at<Rigidbody>("Box")->setVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
        EXPECT_LT(fastestRise(1.5f), 1.0f);
        EXPECT_EQ(springState(), "Idle");
    }
}

TEST_F(SpringTest, ADrawnBodyIsNeverBounced) {
    ComponentRegistry& registry = ComponentRegistry::instance();
    if (registry.find(Spring::drawnBodyType) == nullptr) {
        registry.add<DrawnBodyStandIn>(Spring::drawnBodyType);
    }
    loadScene(spring() + "," + box(0, 1.05f));
    GameObject* drawn = GameObject::find("Box");
    drawn->addComponent(registry.find(Spring::drawnBodyType)->create());
    EXPECT_LT(fastestRise(1.0f), 1.0f);
}

TEST_F(SpringTest, AWeightlessBodyIsThrownWithoutTheSpringsAnimation) {
    loadScene(spring() + "," + box(0, 1.05f, R"("set": {"Rigidbody": {"useGravity": false}})"));
    at<Rigidbody>("Box")->setVelocity(glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_NEAR(fastestRise(0.3f), Spring::velocity, 1e-3f);
    EXPECT_EQ(springState(), "Idle");
}

}  // namespace
}  // namespace glintmoor
