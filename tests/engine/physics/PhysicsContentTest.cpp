/*
 * Loads a scene from JSON text and checks that the physics components it names come out with the
 * written field values, keep their defaults elsewhere, and then simulate as described. The fixture
 * registers the physics types first, the load builds the objects, and the engine is stepped only
 * after the fields have been compared.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

class PhysicsContentTest : public ContentFixture {
protected:
    // Runs before the test body, so the component names in the JSON are registered by the time a
    // scene is loaded.
    PhysicsContentTest() { PhysicsTypes::registerAll(ComponentRegistry::instance()); }
};

TEST_F(PhysicsContentTest, ASceneBodyIsBuiltFromItsFields) {
    // The crate writes constraints as 0 because the default is 56: a field that was skipped on
    // load would show.
    ASSERT_TRUE(load("Drop", R"({"objects": [
        {"name": "Floor", "layer": "SOLID", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 4], "friction": 0.9}]},
        {"name": "Crate", "position": [0, 4, 0],
         "components": [
            {"type": "Rigidbody", "mass": 2.5, "drag": 0.5, "constraints": 0,
             "continuousCollision": true, "interpolation": true},
            {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0]}]},
        {"name": "Coin", "position": [3, 1, 0],
         "components": [{"type": "SphereCollider", "radius": 0.25, "isTrigger": true}]}
    ]})"));
    auto* body = at<Rigidbody>("Crate");
    auto* shape = at<BoxCollider>("Crate");
    // Fatal checks, since both pointers are dereferenced from here on.
    ASSERT_NE(body, nullptr);
    ASSERT_NE(shape, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 2.5f);
    EXPECT_FLOAT_EQ(body->drag, 0.5f);
    EXPECT_EQ(body->constraints, 0);
    EXPECT_TRUE(body->continuousCollision);
    EXPECT_TRUE(body->interpolation);
    EXPECT_TRUE(body->useGravity) << "defaults stay where content says nothing";
    EXPECT_EQ(shape->size, glm::vec3(1.0f, 2.0f, 1.0f));
    EXPECT_EQ(shape->attachedRigidbody(), body);
    EXPECT_FLOAT_EQ(at<BoxCollider>("Floor")->friction, 0.9f);
    EXPECT_TRUE(at<SphereCollider>("Coin")->isTrigger);

    // The floor's top is at -0.5 + 0.5 = 0 and the crate's bottom starts at 4 + 1 - 1 = 4, so it
    // has 4 units to fall and settle.
    engine.runFrames(150, Engine::kFixedDeltaTime);
    // The box's bottom (its centre is 1 above the object) rests on the floor.
    EXPECT_NEAR(body->gameObject().transform().position().y, 0.0f, 0.02f);
    EXPECT_NEAR(shape->bounds().min().y, 0.0f, 0.02f);

    // A body written without constraints lives in the play plane.
    EXPECT_EQ(ComponentRegistry::instance().find("Rigidbody")->findField("constraints")->typeName,
              "int");
    // Made directly, with no content applied, so it shows the bare default.
    Rigidbody fresh;
    EXPECT_EQ(fresh.constraints, 56);
    EXPECT_EQ(fresh.constraints, RigidbodyConstraints::PlayPlane);
}

}  // namespace
}  // namespace glintmoor
