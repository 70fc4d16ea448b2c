#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Transform.h"
#include "game/hands/HandMove.h"
#include "game/hands/TwoHands.h"
#include "tests/game/hands/RayHandFixture.h"

namespace glintmoor {

// The ray hands' fixture with the draw template and the ice template's move arm: the test scene
// "TestHands" (floor top at y = 0, the man behind his lock at x = -2.3), past the tutorials.
class DrawMoveFixture : public RayHandFixture {
protected:
    DrawMoveFixture() {
        std::ifstream in(std::string(GLINTMOOR_SOURCE_CONTENT_DIR) + "/Hand/HandDRAW.json");
        std::stringstream text;
        text << in.rdbuf();
        overlay.write("Hand/HandDRAW.json", text.str());
        ContentLoader::clearCache();
    }

    // Starts an ice run and picks its move arm as a player would, by touching it.
    HandMove* startMove() {
        if (start(HandType::ICE) == nullptr) {
            return nullptr;
        }
        HandMove* move = SceneQuery::findObjectOfType<HandMove>();
        EXPECT_NE(move, nullptr);
        if (move == nullptr) {
            return nullptr;
        }
        move->onTapDown();
        move->onTapUp();
        frames(2);
        EXPECT_EQ(controller->hand.get(), move);
        EXPECT_TRUE(controller->interactable);
        return move;
    }

    // A fixed wall on `layer`, x from `left` to `left` + 0.4, from the floor up to y = 3.
    static GameObject* wall(float left, const std::string& layer) {
        Engine::ConstructionScope scope;
        GameObject* object = GameObject::create("TestWall");
        object->setLayer(LayerMask::nameToLayer(layer));
        object->transform().setPosition(glm::vec3(left + 0.2f, 1.5f, 0.0f));
        object->addComponent<BoxCollider>()->size = glm::vec3(0.4f, 3.0f, 2.0f);
        return object;
    }
};

}  // namespace glintmoor
