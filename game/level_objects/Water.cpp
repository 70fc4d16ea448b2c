/*
 * Floats loose bodies, drowns characters and freezes solid. The trigger callbacks keep objInWater,
 * the list that fixedUpdate walks to push up and slow what floats. Characters are handed a spot
 * inside the rim to drown at. Freezing is one-way: isIce ends the floating step, the trigger
 * becomes a solid collider, and the listed rigidbodies are destroyed.
 */
#include "game/level_objects/Water.h"

#include <algorithm>

#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/LevelPlay.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/Spring.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {

void Water::fixedUpdate() {
    if (isIce) {
        return;
    }
    for (const Ref<Rigidbody>& body : objInWater) {
        // A body can be destroyed while it floats, without an exit call to unlist it, so its
        // reference is tested before use.
        if (!body) {
            continue;
        }
        applyBuoyancy(*body);
        body->drag = waterDrag;
    }
}

// The body is taken as a box as tall as its y scale; the force is the weight of the water its
// submerged part displaces over the water's own footprint.
void Water::applyBuoyancy(Rigidbody& body) const {
    if (!waterTop) {
        return;
    }
    float h = body.transform().localScale().y;
    float bottom = body.transform().position().y - h / 2.0f;
    float surface = waterTop->transform().position().y;
    if (surface <= bottom) {
        return;
    }
    // Capped at the body's height, so sinking deeper adds no lift. A body 1 high whose bottom is
    // 0.5 below the surface, in water scaled 2 by 1, gets 0.5 * 1 * 9.81 * 2 * 1 = 9.81 upwards.
    float d = std::min(surface - bottom, h);
    const glm::vec3& scale = transform().localScale();
    body.addForce(glm::vec3(0.0f, d * density * g * scale.x * scale.z, 0.0f), ForceMode::Force);
}

// Where a drowned character goes under: his own x, moved in from the rim far enough that he
// does not come to rest on the dry edge he stepped off.
float Water::inside(const GameObject& object) const {
    const float x = object.transform().position().x;
    const Collider* volume = gameObject().getComponent<Collider>();
    if (volume == nullptr) {
        return x;
    }
    const Bounds bounds = volume->bounds();
    const float lo = bounds.min().x + rimMargin;
    const float hi = bounds.max().x - rimMargin;
    // Water from x 0 to 4 gives the range 0.45 to 3.55, so a character at 0.1 drowns at 0.45.
    // Water narrower than 0.9 turns the range round, which std::clamp does not allow, so the
    // centre is used.
    return lo > hi ? bounds.center.x : std::clamp(x, lo, hi);
}

void Water::onTriggerEnter(Collider& other) {
    GameObject& object = other.gameObject();
    if (object.compareTag(TagLayer::TAG_MAN)) {
        if (Man* man = object.getComponent<Man>()) {
            man->Drown(inside(object));
        }
        return;
    }
    if (object.compareTag(TagLayer::TAG_HELP)) {
        if (Help* help = object.getComponent<Help>()) {
            help->Drown(inside(object));
        }
        return;
    }
    // A spring leaves before it is listed, so it gets neither lift nor drag and keeps its
    // rigidbody when the water freezes.
    if (object.getComponent<Spring>() != nullptr) {
        return;
    }
    if (object.compareTag(TagLayer::TAG_ENEMY)) {
        if (Enemy1* enemy = object.getComponent<Enemy1>()) {
            enemy->drown(inside(object));
        }
        if (Enemy2* enemy = object.getComponent<Enemy2>()) {
            enemy->drown(inside(object));
        }
    }
    // Enemies reach this point too, as their branch does not return: a drowned enemy with a
    // rigidbody floats like a loose object.
    if (Rigidbody* body = object.getComponent<Rigidbody>()) {
        objInWater.emplace_back(body);
    }
}

void Water::onTriggerExit(Collider& other) {
    Rigidbody* body = other.gameObject().getComponent<Rigidbody>();
    if (body == nullptr) {
        return;
    }
    body->drag = 0.0f;
    auto it = std::find(objInWater.begin(), objInWater.end(), body);
    if (it != objInWater.end()) {
        objInWater.erase(it);
    }
}

void Water::toIce() {
    if (isIce) {
        return;
    }
    isIce = true;
    if (MeshRenderer* renderer = gameObject().getComponent<MeshRenderer>()) {
        renderer->setMaterial(iceMat);
    }
    if (Collider* collider = gameObject().getComponent<Collider>()) {
        collider->isTrigger = false;
    }
    for (const Ref<Rigidbody>& body : objInWater) {
        if (body) {
            // This destroys the rigidbody component, not its object, which stays where it was,
            // held in the ice.
            Object::destroy(body.get());
        }
    }
    LevelPlay* controller = LevelPlay::current();
    if (controller != nullptr && controller->isGuideLevel1) {
        controller->onGuideFinish1();
    }
}

}  // namespace glintmoor
