#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {

// Scenes of the game's own templates on a floor whose top is y = 0, built per test. Frames
// last one physics step, so what a step did can be read after each frame.
class HazardFixture : public LevelFixture {
protected:
    static constexpr float kStep = Engine::kFixedDeltaTime;

    HazardFixture() { Random::seed(7); }

    // Loads a scene of a camera, the floor and `objects` (JSON objects and placements, comma
    // separated), then runs its first step.
    void loadScene(const std::string& objects) {
        std::string name = "TestHazards" + std::to_string(++sceneCount_);
        overlay.write("scenes/" + name + ".json", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
             "components": [{"type": "Camera", "fieldOfView": 60}]},
            {"name": "Floor", "layer": "SOLID", "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [40, 1, 2]},
                {"type": "MeshRenderer", "mesh": "Cube", "meshSize": [40, 1, 2],
                 "materials": ["Materials/levelFloor"]}]})" +
                                                      (objects.empty() ? "" : ",\n" + objects) +
                                                      "]}");
        LogCapture log;
        ASSERT_TRUE(engine.scenes().loadSceneNow(name)) << log.joined();
        steps(1);
    }

    // The man's template. He stands on "Default": the gunmen's sight passes over "BODY".
    static std::string man(float x, float y = 0.0f) {
        return R"({"template": "Man/Man1", "name": "Man", "layer": "Default", "position": [)" +
               num(x) + ", " + num(y) + R"(, 0], "components": [{"type": "Sliceable"}]})";
    }
    // A companion of the man's build on the companion's layer.
    static std::string companion(const std::string& name, float x, float y = 0.0f,
                                 bool active = true) {
        return R"({"name": ")" + name + R"(", "tag": "Help", "layer": "HELP", "active": )" +
               (active ? "true" : "false") + R"(, "position": [)" + num(x) + ", " + num(y) +
               R"(, 0], "components": [
                {"type": "Rigidbody", "constraints": 120},
                {"type": "CapsuleCollider", "center": [0, 0.8, 0], "radius": 0.3, "height": 1.6},
                {"type": "Sliceable"},
                {"type": "Help", "blood": ")" +
               name + R"(/Blood"},
                {"type": "MeshRenderer", "mesh": "Capsule", "meshCenter": [0, 0.8, 0],
                 "meshSize": [0.6, 0.8, 0.6], "materials": ["Materials/man2"]}],
               "children": [{"name": "Blood", "active": false}]})";
    }
    // A template placed at (x, y) under `name`, with more placement keys in `extra`.
    static std::string placed(const std::string& path, const std::string& name, float x, float y,
                              const std::string& extra = "") {
        return R"({"template": ")" + path + R"(", "name": ")" + name + R"(", "position": [)" +
               num(x) + ", " + num(y) + ", 0]" + (extra.empty() ? "" : ", " + extra) + "}";
    }
    static std::string num(float v) { return std::to_string(v); }

    void steps(int count) { engine.runFrames(count, kStep); }
    void stepSeconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }

    template <class T>
    T* at(const std::string& path) {
        GameObject* object = GameObject::find(path);
        return object != nullptr ? object->getComponent<T>() : nullptr;
    }

    // A root object of the scene by name, active or not.
    GameObject* rootNamed(const std::string& name) {
        for (GameObject* object : engine.scenes().activeScene().rootObjects()) {
            if (object->name() == name) {
                return object;
            }
        }
        return nullptr;
    }

    // Whether the child at `path` under the active object `parent` is switched on; inactive
    // objects are out of reach of GameObject::find.
    bool shown(const std::string& parent, const std::string& path) {
        GameObject* root = GameObject::find(parent);
        Transform* child = root != nullptr ? root->transform().find(path) : nullptr;
        if (child == nullptr) {
            ADD_FAILURE() << "no " << parent << "/" << path;
            return false;
        }
        return child->gameObject().activeSelf();
    }

    int played(const std::string& clip) {
        int count = 0;
        for (const std::string& name : effectsPlayed()) {
            count += name.find(clip) != std::string::npos ? 1 : 0;
        }
        return count;
    }

private:
    int sceneCount_ = 0;
};

}  // namespace glintmoor
