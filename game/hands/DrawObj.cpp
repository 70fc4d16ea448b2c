#include "game/hands/DrawObj.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/core/Util.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {

GameObject* DrawObj::addJoint(const glm::vec3& pos) {
    // Created under the stroke with the template's own local pose, then moved: the joint keeps
    // the rotation it was authored with.
    GameObject* joint = Resources::instantiate(cylinderPrefab.path, &transform());
    if (joint == nullptr) {
        Log::error("vrd DrawObj: no joint template \"" + cylinderPrefab.path + "\"");
        return nullptr;
    }
    joint->transform().setPosition(pos);
    return joint;
}

void DrawObj::drawStart(glm::vec3 pos) {
    lastPos = pos;
    addJoint(pos);
}

void DrawObj::addPosition(glm::vec3 pos) {
    glm::vec3 d = pos - lastPos;
    glm::vec3 middle = (pos + lastPos) * 0.5f;
    float length = glm::length(d);
    if (length >= minBarLength) {
        GameObject* bar = Resources::instantiate(cubePrefab.path, middle,
                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
        if (bar != nullptr) {
            Transform& t = bar->transform();
            t.setLocalScale(glm::vec3(length, t.localScale().y, t.localScale().z));
            Util::rotateObj(*bar, glm::vec3(1.0f, 0.0f, 0.0f), d);
        } else {
            Log::error("vrd DrawObj: no bar template \"" + cubePrefab.path + "\"");
        }
    }
    addJoint(pos);
    lastPos = pos;
}

void DrawObj::active() {
    if (closed_) {
        return;
    }
    closed_ = true;
    {
        // The body enters the world with its settings, not with the defaults first.
        Engine::ConstructionScope scope;
        auto* body = gameObject().addComponent<Rigidbody>();
        body->mass = bodyMass;
        body->interpolation = true;
        // A thin stroke falling fast would pass through a floor between two steps.
        body->continuousCollision = true;
        body->constraints = RigidbodyConstraints::FreezePositionZ |
                            RigidbodyConstraints::FreezeRotationX |
                            RigidbodyConstraints::FreezeRotationY;
    }
    int layer = LayerMask::nameToLayer(TagLayer::LAYER_DEFAULT);
    for (Transform* child : transform().children()) {
        child->gameObject().setLayer(layer);
    }
}

}  // namespace glintmoor
