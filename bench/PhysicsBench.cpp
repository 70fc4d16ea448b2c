/*
 * Times a step of a crate pile kept awake, a ray cast in the same scene, and the sync after one
 * piece of a compound changes size. Each case constructs its Engine before creating objects, then
 * steps or syncs the world at least once before the timed loop, so the first pass over new objects
 * is not measured.
 */
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace glintmoor {
namespace {

// A level crowded with crates: columns of five on a floor, every crate touching another.
std::vector<Rigidbody*> buildPile(int count) {
    GameObject* floor = GameObject::create("Floor");
    floor->transform().setPosition({0.0f, -0.5f, 0.0f});
    // One unit thick and centred at y = -0.5, the floor has its top at y = 0.
    floor->addComponent<BoxCollider>()->size = {400.0f, 1.0f, 4.0f};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
        GameObject* crate = GameObject::create("Crate");
        // The quotient picks the column and the remainder the row: crate 7 is in column 1, row 2,
        // at x = -73.5, y = 2.5.
        float x = static_cast<float>(i / 5) * 1.5f - 75.0f;
        float y = 0.5f + static_cast<float>(i % 5) * 1.0f;
        crate->transform().setPosition({x, y, 0.0f});
        crate->addComponent<BoxCollider>();
        bodies.push_back(crate->addComponent<Rigidbody>());
    }
    return bodies;
}

void BM_PhysicsStepAwakeBodies(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Engine engine;
    std::vector<Rigidbody*> bodies = buildPile(static_cast<int>(state.range(0)));
    PhysicsWorld& world = PhysicsWorld::current();
    for (int i = 0; i < 10; ++i) {
        world.step(Engine::kFixedDeltaTime);
    }
    for (auto _ : state) {
        // Resting bodies can fall asleep and drop out of the step's work, so each is woken before
        // every step.
        for (Rigidbody* body : bodies) {
            body->wakeUp();
        }
        world.step(Engine::kFixedDeltaTime);
    }
}
BENCHMARK(BM_PhysicsStepAwakeBodies)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycast(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Engine engine;
    buildPile(static_cast<int>(state.range(0)));
    PhysicsWorld::current().step(Engine::kFixedDeltaTime);
    // The hand's ray: from the arm through the finger, 100 units, ignoring one layer.
    int mask = ~(1 << 8);
    // With 50 crates the columns end at x = -61.5, behind the ray's start at -40, so its path lies
    // over bare floor. With 200 they reach x = -16.5 and the path crosses the pile.
    for (auto _ : state) {
        RaycastHit hit;
        bool found =
            Physics::raycast({-40.0f, 12.0f, 0.0f}, {1.0f, -0.5f, 0.0f}, 100.0f, mask, hit);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PhysicsRaycast)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// A drawn stroke of 200 pieces whose shape changes (a piece added, removed or resized): the
// whole compound is rebuilt.
void BM_PhysicsRebuildCompound(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Engine engine;
    GameObject* root = GameObject::create("Drawn");
    std::vector<BoxCollider*> pieces;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* piece = GameObject::create("Piece", &root->transform());
        // Pieces 0.12 wide at a spacing of 0.1 overlap their neighbours by 0.02.
        piece->transform().setLocalPosition({static_cast<float>(i) * 0.1f, 0.0f, 0.0f});
        pieces.push_back(piece->addComponent<BoxCollider>());
        pieces.back()->size = {0.12f, 0.2f, 0.2f};
    }
    root->addComponent<Rigidbody>()->mass = 100.0f;
    PhysicsWorld& world = PhysicsWorld::current();
    world.syncTransforms();
    bool wide = false;
    for (auto _ : state) {
        // The pieces start 0.2 high, so the first pass already changes the last one to 0.3 and
        // every sync finds a new size.
        wide = !wide;
        pieces.back()->size.y = wide ? 0.3f : 0.2f;
        world.syncTransforms();
    }
}
BENCHMARK(BM_PhysicsRebuildCompound)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glintmoor
