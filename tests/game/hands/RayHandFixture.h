#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <glm/glm.hpp>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/beams/Hovl_Laser2_new.h"
#include "game/beams/Hovl_Laser_new1.h"
#include "game/core/HandType.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SceneQuery.h"
#include "game/hands/HandDealFire.h"
#include "game/hands/HandDealHide.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/TagLayer.h"
#include "game/scenes/GameController.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/hands/VecExpect.h"

namespace glintmoor {

// The level framework with the game's own arms: the test scene "TestHands" (camera at z = -10
// looking at the play plane, floor top at y = 0, the man behind his lock at x = -2.3), played
// past the tutorials with the hand type each test asks for.
class RayHandFixture : public LevelFixture {
protected:
    static glm::vec3 lockPoint() { return glm::vec3(-2.3f, 1.0f, 0.0f); }

    RayHandFixture() {
        // The overlay puts probe hands in place of the real arms; put the real ones back.
        for (const char* type : {"ICE", "FIRE", "HIDE", "ZOOMIN"}) {
            std::string file = std::string("Hand/Hand") + type + ".json";
            std::ifstream in(std::string(GLINTMOOR_SOURCE_CONTENT_DIR) + "/" + file);
            std::stringstream text;
            text << in.rdbuf();
            overlay.write(file, text.str());
        }
        for (const char* sound : {"hideAttack", "tnt", "enemy2Defense"}) {
            overlay.writeWav(std::string("Audio/") + sound + ".wav");
        }
        PhysicsTypes::registerAll(ComponentRegistry::instance());
        ContentLoader::clearCache();
        PrefManager::setSmallLevel(HandTypeName(HandType::ICE), 2);
        PrefManager::setVibrateEnable(true);
    }

    // Loads the scene with `type` as the run's hand and runs until touches reach the hand;
    // null when the level did not start.
    Hand* start(HandType type) {
        LevelManager::Instance().handType = type;
        controller = startLevel("TestHands");
        if (controller == nullptr) {
            return nullptr;
        }
        // The hands start a frame after the level, and their start-up tap blocks one more.
        frames(2);
        EXPECT_TRUE(controller->interactable);
        return controller->hand.get();
    }

    static glm::vec2 screen(const glm::vec3& world) {
        return glm::vec2(Camera::main()->worldToScreenPoint(world));
    }
    // Each touch event gets a frame of its own.
    void press(const glm::vec3& world) {
        Input::queuePointerDown(screen(world));
        frames(1);
    }
    void drag(const glm::vec3& world) {
        Input::queuePointerMove(screen(world));
        frames(1);
    }
    void release() {
        Input::queuePointerUp(Input::pointerPosition());
        frames(1);
    }

    static GameObject* spawn(const std::string& path, const glm::vec3& position) {
        GameObject* object =
            Resources::instantiate(path, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_NE(object, nullptr) << path;
        return object;
    }

    // The companion, standing on the floor at `feet`, who must come to no harm; burning and
    // hiding him leave a visible effect.
    static GameObject* companion(const glm::vec3& feet) {
        Engine::ConstructionScope scope;
        GameObject* object = GameObject::create("Companion");
        object->setTag(TagLayer::TAG_HELP);
        object->setLayer(LayerMask::nameToLayer(TagLayer::LAYER_HELP));
        object->transform().setPosition(feet);
        auto* body = object->addComponent<BoxCollider>();
        body->center = glm::vec3(0.0f, 0.8f, 0.0f);
        body->size = glm::vec3(0.6f, 1.6f, 0.6f);
        object->addComponent<Help>();
        object->addComponent<HandDealFire>()->fireEffectPrefab = {"Effects/FireEffect"};
        object->addComponent<HandDealHide>()->effectPrefab = {"Effects/VanishEffect"};
        return object;
    }

    int countNamed(const std::string& name) const {
        int count = 0;
        engine.forEachObject([&](const GameObject& object) {
            if (object.name() == name && !object.isDestroying()) {
                ++count;
            }
        });
        return count;
    }

    // Every beam in the scene, line or particles.
    int beams() const {
        int count = 0;
        engine.forEachComponent([&](const Component& c) {
            if (!c.isDestroying() && (dynamic_cast<const Hovl_Laser_new1*>(&c) != nullptr ||
                                      dynamic_cast<const Hovl_Laser2_new*>(&c) != nullptr)) {
                ++count;
            }
        });
        return count;
    }

    int vibrationsOf(int milliseconds) {
        int count = 0;
        for (int v : vibrations()) {
            count += v == milliseconds ? 1 : 0;
        }
        return count;
    }
    int played(const std::string& clip) {
        int count = 0;
        for (const std::string& c : effectsPlayed()) {
            count += c == clip ? 1 : 0;
        }
        return count;
    }

    GameController* controller = nullptr;
};

}  // namespace glintmoor
