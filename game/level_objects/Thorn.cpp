/*
 * Kills the man, the help character or an enemy on collision, choosing by tag and then fetching
 * the matching component from the touched object itself. A tagged object without that component is
 * left alone.
 */
#include "game/level_objects/Thorn.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {

void Thorn::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (other == nullptr) {
        return;
    }
    if (other->compareTag(TagLayer::TAG_MAN)) {
        if (Man* man = other->getComponent<Man>()) {
            // True asks for blood, unlike the blast in Tnt, which passes false.
            man->Die(true);
        }
    } else if (other->compareTag(TagLayer::TAG_HELP)) {
        if (Help* help = other->getComponent<Help>()) {
            help->Die(true);
        }
    } else if (other->compareTag(TagLayer::TAG_ENEMY)) {
        // Both enemy kinds share one tag, so each is tried.
        if (Enemy1* enemy = other->getComponent<Enemy1>()) {
            enemy->die(true);
        }
        if (Enemy2* enemy = other->getComponent<Enemy2>()) {
            enemy->die(true);
        }
    }
}

}  // namespace glintmoor
