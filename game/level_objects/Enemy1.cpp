#include "game/level_objects/Enemy1.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace glintmoor {

void Enemy1::toIce() {
    isDead = true;
    if (ice) {
        ice->setActive(true);
    }
    if (animator) {
        animator->setTrigger("Ice");
    }
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) {
        Object::destroy(body);
    }
    hideSight();
    // The block of ice stands where he stood and stops the man like any other block: freezing a
    // gunman in the way of the run is a mistake the level can punish.
    BoxCollider* box = gameObject().getComponent<BoxCollider>();
    MeshRenderer* block = ice ? ice->getComponent<MeshRenderer>() : nullptr;
    if (box != nullptr && block != nullptr) {
        box->center = block->meshCenter;
        box->size = block->meshSize;
    } else if (Collider* collider = gameObject().getComponent<Collider>()) {
        Object::destroy(collider);
    }
}

}  // namespace glintmoor
