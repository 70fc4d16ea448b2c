#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace glintmoor {

// Writes the contact and trigger messages its object receives into a shared journal as
// "label.enter(other)" and so on, keeping the last collision, and runs a test's action on them.
class ContactLog : public Component {
public:
    using Action = std::function<void(ContactLog&, Collider& other)>;

    ContactLog(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    void onCollisionEnter(const Collision& c) override { note("enter", c); }
    void onCollisionStay(const Collision& c) override { note("stay", c); }
    void onCollisionExit(const Collision& c) override { note("exit", c); }
    void onTriggerEnter(Collider& other) override { note("triggerEnter", other); }
    void onTriggerStay(Collider& other) override { note("triggerStay", other); }
    void onTriggerExit(Collider& other) override { note("triggerExit", other); }

    // Runs on every message whose journal word is `what` ("enter", "triggerExit"...).
    void on(const std::string& what, Action action) {
        whats_.push_back(what);
        actions_.push_back(std::move(action));
    }

    Collision last;
    std::vector<Collision> enters;

private:
    void note(const std::string& what, const Collision& c) {
        last = c;
        if (what == "enter") {
            enters.push_back(c);
        }
        note(what, *c.collider);
    }
    void note(const std::string& what, Collider& other) {
        journal_->push_back(label_ + "." + what + "(" + other.gameObject().name() + ")");
        for (std::size_t i = 0; i < whats_.size(); ++i) {
            if (whats_[i] == what) {
                Action action = actions_[i];
                action(*this, other);
            }
        }
    }

    std::vector<std::string>* journal_;
    std::string label_;
    std::vector<std::string> whats_;
    std::vector<Action> actions_;
};

// A fresh engine per test with helpers to build boxes and balls. Frames last one physics step.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kStep = Engine::kFixedDeltaTime;

    std::vector<std::string> journal;
    Engine engine;

    // A fixed box (no body) of `size` centred at `position`.
    GameObject* wall(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(position);
        g->addComponent<BoxCollider>()->size = size;
        return g;
    }
    GameObject* floor(float topY = 0.0f) {
        return wall("Floor", {0.0f, topY - 0.5f, 0.0f}, {40.0f, 1.0f, 4.0f});
    }
    // A dynamic box of `size` with a body of mass 1.
    Rigidbody* box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(position);
        g->addComponent<BoxCollider>()->size = size;
        return g->addComponent<Rigidbody>();
    }
    ContactLog* log(GameObject* g, const std::string& label) {
        return g->addComponent<ContactLog>(&journal, label);
    }
    void steps(int count) { engine.runFrames(count, kStep); }
    std::vector<std::string> take() { return std::exchange(journal, {}); }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    PhysicsWorld& world() { return PhysicsWorld::current(); }
};

}  // namespace glintmoor
