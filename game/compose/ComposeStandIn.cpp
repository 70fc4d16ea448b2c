/*
 * Starts a run straight from a power button, with no materials involved. start() opens the buttons
 * other than ice once the current level is above 0, and play() writes the run's settings to
 * LevelManager before asking it to go to the level.
 */
#include "game/compose/ComposeStandIn.h"

#include "engine/core/Random.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"

namespace glintmoor {

void ComposeStandIn::registerType(ComponentRegistry& registry) {
    registry.add<ComposeStandIn>("ComposeStandIn")
        .field("fireButton", &ComposeStandIn::fireButton)
        .field("hideButton", &ComposeStandIn::hideButton)
        .field("zoominButton", &ComposeStandIn::zoominButton)
        .method("playIce", &ComposeStandIn::playIce)
        .method("playFire", &ComposeStandIn::playFire)
        .method("playHide", &ComposeStandIn::playHide)
        .method("playZoomin", &ComposeStandIn::playZoomin);
}

void ComposeStandIn::start() {
    const bool firstRunDone = PrefManager::getCurrentLevel() > 0;
    for (const Ref<Button>& button : {fireButton, hideButton, zoominButton}) {
        if (button) {
            button->interactable = firstRunDone;
        }
    }
}

void ComposeStandIn::play(HandType hand) {
    if (leaving_) {
        return;
    }
    LevelManager& levels = LevelManager::Instance();
    levels.handType = hand;
    levels.finishSmallLevelCount = 0;
    levels.theme = Random::range(1, 3);
    // Takes the answer of goToLevel(), so a false one leaves the buttons able to try again.
    leaving_ = levels.goToLevel(true);
}

}  // namespace glintmoor
