/*
 * Turns touches on a slot into select or cancel callbacks and switches its look objects to match
 * its state. start() records initPos from the current position, so it has to run before anything
 * moves the slot.
 */
#include "game/compose/SourceUI.h"

#include "game/core/SoundManager.h"

namespace glintmoor {
namespace {

void showIf(const Ref<GameObject>& object, bool visible) {
    if (object) {
        object->setActive(visible);
    }
}

}  // namespace

void SourceUI::start() {
    initPos = transform().position();
    showIf(newFlag, showNewFlag);
}

void SourceUI::onMouseDown() {
    if (forbidden || !interactable) {
        return;
    }
    showIf(newFlag, false);
    if (selected) {
        if (onCanceled) {
            onCanceled(this);
        }
    } else if (onSelected) {
        onSelected(this);
    }
    // Flipped after the callbacks, which therefore still see the old value.
    selected = !selected;
    SoundManager::Instance().playSound(SoundManager::Sound::sourceClick);
}

void SourceUI::setForbidden() {
    forbidden = true;
    showIf(contentEnable, false);
    showIf(contentDisable, true);
}

void SourceUI::setStatus(bool canChoose) {
    // Without this return, a later setStatus(true) would show a forbidden slot as available.
    if (forbidden) {
        return;
    }
    interactable = canChoose;
    showIf(contentEnable, canChoose);
    showIf(contentDisable, !canChoose);
}

}  // namespace glintmoor
