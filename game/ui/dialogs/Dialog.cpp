#include "game/ui/dialogs/Dialog.h"

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "game/ui/dialogs/DialogController.h"

namespace glintmoor {

void Dialog::awake() {
    if (!anim) {
        anim = gameObject().getComponent<Animator>();
    }
}

void Dialog::start() {
    onDialogCompleteClosed.add(funsig<>::bind(this, &Dialog::OnDialogCompleteClosed));
}

void Dialog::update() {
    // By type, not identity: every open dialog of the top dialog's type answers the key.
    if (closeOnBack && Input::backKeyPressed() && DialogController::instance() != nullptr &&
        DialogController::instance()->isTopDialog(dialogType)) {
        OnBackPressed();
    }
}

void Dialog::Show() {
    gameObject().setActive(true);
    if (anim && IsIdle() && !showedAnim) {
        showedAnim = true;
        anim->setTrigger("show");
        onDialogOpened.invoke(this);
    }
}

void Dialog::OnBackPressed() {
    Close();
}

void Dialog::Close() {
    bool waiting = false;
    if (anim && IsIdle() && !hidingAnimation.empty()) {
        std::optional<float> length = anim->clipLength(hidingAnimation);
        if (length) {
            anim->setTrigger("hide");
            attachTimer(
                *length, [this] { DoClose(); }, nullptr, false, true);
            waiting = true;
        } else {
            Log::error("dialogs: \"" + gameObject().name() + "\" has no clip \"" + hidingAnimation +
                       "\" to hide with; closing at once");
        }
    }
    if (!waiting) {
        DoClose();
    }
    onDialogClosed.invoke(this);
}

void Dialog::DoClose() {
    Object::destroy(&gameObject());
    onDialogCompleteClosed.invoke();
}

void Dialog::OnDialogCompleteClosed() {
    onDialogCompleteClosed.remove(funsig<>::bind(this, &Dialog::OnDialogCompleteClosed));
}

void Dialog::Hide() {
    gameObject().setActive(false);
}

bool Dialog::IsIdle() const {
    return anim && anim->isInState("Idle");
}

Canvas* Dialog::canvas() const {
    Canvas* found = gameObject().getComponent<Canvas>();
    if (found == nullptr) {
        Log::error("dialogs: \"" + gameObject().name() + "\" has no Canvas on its root");
    }
    return found;
}

void Dialog::revealAfter(const Ref<GameObject>& button, float seconds, bool realTime) {
    if (!button) {
        return;
    }
    button->setActive(false);
    Ref<GameObject> later = button;
    attachTimer(
        seconds,
        [later] {
            if (later) {
                later->setActive(true);
            }
        },
        nullptr, false, realTime);
}

}  // namespace glintmoor
