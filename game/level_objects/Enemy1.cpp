#include "game/level_objects/Enemy1.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace glintmoor {

void Enemy1::registerType(ComponentRegistry& registry) {
    registry.add<Enemy1, HandDealIce>("Enemy1")
        .field("shootAnchor", &Enemy1::shootAnchor)
        .field("ice", &Enemy1::ice)
        .field("blood", &Enemy1::blood)
        .field("laser", &Enemy1::laser);
}

void Enemy1::toIce() {
    isDead = true;
    if (ice) {
        ice->setActive(true);
    }
    if (animator) {
        animator->setTrigger("Ice");
    }
    if (Collider* collider = gameObject().getComponent<Collider>()) {
        Object::destroy(collider);
    }
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) {
        Object::destroy(body);
    }
}

}  // namespace glintmoor
