#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/InputRouter.h"
#include "tests/game/hands/VecExpect.h"

namespace glintmoor {

// A bare engine with the few objects a beam needs: walls to stop it, emitters for its effects, a
// camera for the finger. Frames are 1/64 s, which add up exactly.
class BeamFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    BeamFixture() { Input::reset(); }
    ~BeamFixture() override { Input::reset(); }

    void frames(int count) { engine.runFrames(count, kFrame); }

    // Fixed level geometry.
    GameObject* wall(const glm::vec3& center, const glm::vec3& size) {
        Engine::ConstructionScope scope;
        GameObject* object = GameObject::create("Wall");
        object->transform().setPosition(center);
        object->addComponent<BoxCollider>()->size = size;
        return object;
    }

    // An effect object with one emitter that waits to be started.
    ParticleSystem* effect(const std::string& name, GameObject* parent) {
        GameObject* object = GameObject::create(name, &parent->transform());
        auto* ps = object->addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        return ps;
    }

    // The scene camera looking along +z at the play plane, with the finger on `world`.
    void fingerAt(const glm::vec3& world) {
        if (camera_ == nullptr) {
            GameObject* object = GameObject::create("Main Camera");
            object->setTag("MainCamera");
            object->transform().setPosition(glm::vec3(0.0f, 0.0f, -10.0f));
            camera_ = object->addComponent<Camera>();
        }
        // Through the routing at once, as the next frame's input step would.
        Input::queuePointerMove(glm::vec2(camera_->worldToScreenPoint(world)));
        InputRouter::current().step();
    }

    static std::shared_ptr<Material> beamMaterial() { return std::make_shared<Material>("beam"); }

    Engine engine;

private:
    Camera* camera_ = nullptr;
};

}  // namespace glintmoor
