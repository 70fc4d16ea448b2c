/*
 * Checks that a collider notices a change to its shape. Describing a collider writes its shape
 * into a list of floats, the key, and a second hook tells whether the collider still matches a
 * given key. A table pairs each shape field of four collider types with a small change to it, and
 * one loop takes a key, applies the change and expects the old key to stop matching. A new shape
 * field needs its own row in the table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace glintmoor {
namespace {

// The shape hooks are the world's; this reaches them as the world does.
struct ShapeProbe : Collider {
    // Naming the hook through ShapeProbe is what grants access from here, while the pointer's type
    // belongs to Collider and so works on a collider of another class. A virtual hook called this
    // way still runs the override for the object's real class. No ShapeProbe is ever created.
    static void describe(const Collider& c, std::vector<float>& out) {
        (c.*(&ShapeProbe::describeShape))(out);
    }
    static bool is(const Collider& c, const std::vector<float>& key) {
        return (c.*(&ShapeProbe::shapeIs))(key);
    }
};

// The world asks every collider each frame whether its shape is still the one it built; a field
// that the in-place comparison forgot would leave a changed shape unbuilt.
TEST(ColliderShapeTest, EachShapeFieldChangedIsSeenAndAnUnchangedShapeMatches) {
    Engine engine;
    GameObject* object = GameObject::create("Shapes");
    auto* box = object->addComponent<BoxCollider>();
    auto* sphere = object->addComponent<SphereCollider>();
    auto* capsule = object->addComponent<CapsuleCollider>();
    auto* mesh = object->addComponent<MeshCollider>();
    mesh->setPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    struct Case {
        std::string what;
        Collider* collider;
        std::function<void()> change;
    };
    // The changes are never undone, so later rows start from what earlier ones left. The mesh goes
    // from four points to five and back to four.
    const std::vector<Case> cases = {
        {"box centre x", box, [&] { box->center.x += 0.5f; }},
        {"box centre y", box, [&] { box->center.y += 0.5f; }},
        {"box centre z", box, [&] { box->center.z += 0.5f; }},
        {"box size x", box, [&] { box->size.x += 0.5f; }},
        {"box size y", box, [&] { box->size.y += 0.5f; }},
        {"box size z", box, [&] { box->size.z += 0.5f; }},
        {"sphere centre x", sphere, [&] { sphere->center.x += 0.5f; }},
        {"sphere centre y", sphere, [&] { sphere->center.y += 0.5f; }},
        {"sphere centre z", sphere, [&] { sphere->center.z += 0.5f; }},
        {"sphere radius", sphere, [&] { sphere->radius += 0.5f; }},
        {"capsule centre x", capsule, [&] { capsule->center.x += 0.5f; }},
        {"capsule centre y", capsule, [&] { capsule->center.y += 0.5f; }},
        {"capsule centre z", capsule, [&] { capsule->center.z += 0.5f; }},
        {"capsule radius", capsule, [&] { capsule->radius += 0.5f; }},
        {"capsule height", capsule, [&] { capsule->height += 0.5f; }},
        {"capsule direction", capsule, [&] { capsule->direction = 2; }},
        {"a mesh point moved", mesh, [&] { mesh->points[2].z += 0.5f; }},
        {"a mesh point added", mesh,
         [&] {
             // This changes the list directly and not through setPoints, so the comparison has to
             // look at the points themselves.
             mesh->points.push_back({1, 1, 1});
         }},
        {"a mesh point removed", mesh, [&] { mesh->points.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> key;
        ShapeProbe::describe(*c.collider, key);
        // An untouched shape must match its key, or a comparison that always answered no would
        // pass the check after the change.
        EXPECT_TRUE(ShapeProbe::is(*c.collider, key));
        c.change();
        EXPECT_FALSE(ShapeProbe::is(*c.collider, key));
        std::vector<float> changed;
        ShapeProbe::describe(*c.collider, changed);
        // A fresh key matches again, so the mismatch came from the change and not from a collider
        // that stopped matching altogether.
        EXPECT_TRUE(ShapeProbe::is(*c.collider, changed));
    }
}

}  // namespace
}  // namespace glintmoor
