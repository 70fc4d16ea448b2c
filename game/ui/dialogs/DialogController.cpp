/*
 * Creates dialogs from templates and keeps the open ones on a stack with the top one last. A
 * request by type goes through GetDialog, which builds the instance, to the ShowDialog overload
 * that settles it against `current`, pushes it and subscribes to its opened and closed notices.
 * Closing comes back through OnOneDialogClosed, which pops the stack and re-shows the dialog
 * beneath. `current` and `dialogs` have to move together: closeAll and forceClear reset `current`
 * before they empty the stack, so a closing notice that arrives meanwhile finds no match and is
 * ignored.
 */
#include "game/ui/dialogs/DialogController.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputRouter.h"
#include "game/core/GameSession.h"

namespace glintmoor {
namespace {

// The session keeps its parts by type: this one's type is its own.
struct AnyDialogShown {
    ListenerList<Dialog*, DialogShow> listeners;
};

}  // namespace

ListenerList<Dialog*, DialogShow>& DialogController::onAnyDialogShown() {
    return GameSession::current().part<AnyDialogShown>().listeners;
}

DialogController* DialogController::instance() {
    return GameSession::findLive<DialogController>();
}

void DialogController::awake() {
    GameSession::current().setLive(this);
    // The back key reaches dialogs through the input step.
    Engine::current().service<InputRouter>();
    // The callback captures this controller, so the returned handle is kept for onDestroy to
    // unregister it.
    sceneLoadedListener_ = Engine::current().scenes().addSceneLoadedListener(
        [this](const std::string& scene) { OnSceneLoaded(scene); });
}

void DialogController::onDestroy() {
    Engine::current().scenes().removeSceneLoadedListener(sceneLoadedListener_);
    // The subscriptions made in ShowDialog capture this controller, so they are taken off each
    // dialog still alive. A dialog that is already gone reads as null through its Ref and is
    // passed over.
    for (const Ref<Dialog>& ref : dialogs) {
        if (Dialog* d = ref.get()) {
            d->onDialogOpened.removeOwner(this);
            d->onDialogClosed.removeOwner(this);
        }
    }
    GameSession::clearLive(this);
}

void DialogController::ShowDialog(int type) {
    // The cast accepts any integer; a value outside the template table is turned away later by the
    // range check in GetDialog.
    ShowDialog(static_cast<DialogType>(type), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, "");
}

void DialogController::ShowDialog(DialogType type, DialogShow option, const std::string& from) {
    // Tested before GetDialog, so a repeated request for the current type does not build an
    // instance.
    if (current && current->dialogType == type) {
        return;
    }
    if (Dialog* dialog = GetDialog(type, from)) {
        ShowDialog(dialog, option);
    }
}

Dialog* DialogController::GetDialog(DialogType type, const std::string& from) {
    // Widened to a signed 64-bit value so that a negative type fails the range check instead of
    // wrapping to a huge index when converted to size_t.
    const auto index = static_cast<std::int64_t>(type);
    if (index < 0 || index >= static_cast<std::int64_t>(baseDialogs.size()) ||
        baseDialogs[static_cast<std::size_t>(index)].empty()) {
        Log::error("dialogs: dialog type " + DialogTypeName(type) +
                   " is out of range: baseDialogs has no template at index " +
                   std::to_string(index) + " (" + std::to_string(baseDialogs.size()) + " entries)");
        return nullptr;
    }
    const std::string& path = baseDialogs[static_cast<std::size_t>(index)].path;
    GameObject* object = nullptr;
    Dialog* dialog = nullptr;
    {
        // Hold the creation hooks back until the type and the tag are in place, as if they had
        // been set on the template itself.
        Engine::ConstructionScope scope;
        object =
            Resources::instantiate(path, transform().position(), transform().rotation(), nullptr);
        if (object != nullptr) {
            dialog = object->getComponent<Dialog>();
        }
        if (dialog != nullptr) {
            dialog->dialogType = type;
            dialog->from = from;
        }
    }
    if (object != nullptr && dialog == nullptr) {
        Log::error("dialogs: the template \"" + path + "\" has no Dialog on its root");
        Object::destroy(object);
    }
    return dialog;
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    if (dialog == nullptr) {
        return;
    }
    bool push = true;
    if (Dialog* showing = current.get()) {
        if (showing->dialogType == dialog->dialogType) {
            return;
        }
        switch (option) {
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                // The instance was built before the refusal was known, so it is destroyed here and
                // the caller's pointer must not be used afterwards.
                Object::destroy(&dialog->gameObject());
                return;
            case DialogShow::REPLACE_CURRENT:
                // Read before Close, while the showing dialog still exists to be asked for its
                // order.
                setSortingOrder(*dialog, sortingOrder(*showing));
                // Pops it and re-shows what lies beneath, which the new dialog then covers.
                showing->Close();
                break;
            case DialogShow::STACK:
                // Hidden but still on the stack, so closing the new dialog brings it back.
                showing->Hide();
                break;
            case DialogShow::OVER_CURRENT:
                // With the showing dialog at order 20 the new one gets 30. A showing dialog
                // without a canvas counts as 0, which gives 10.
                setSortingOrder(*dialog, sortingOrder(*showing) + 10);
                break;
            default:
                current = dialog;
                // A dialog re-shown from the stack is already in `dialogs` and already has its
                // listeners, so it must not be pushed or subscribed a second time.
                push = option != DialogShow::SHOW_PREVIOUS;
                break;
        }
    } else {
        current = dialog;
        push = option != DialogShow::SHOW_PREVIOUS;
    }
    if (push) {
        current = dialog;
        dialog->onDialogOpened.add(this, [this](Dialog* opened) { OnOneDialogOpened(opened); });
        dialog->onDialogClosed.add(this, [this](Dialog* closed) { OnOneDialogClosed(closed); });
        dialogs.emplace_back(dialog);
    }
    dialog->Show();
    onDialogsOpened.notify();
    onAnyDialogShown().notify(dialog, option);
}

void DialogController::CloseCurrentDialog() {
    if (Dialog* d = current.get()) {
        d->Close();
    }
}

void DialogController::CloseDialog(DialogType type) {
    if (Dialog* d = current.get(); d != nullptr && d->dialogType == type) {
        d->Close();
    }
}

bool DialogController::IsDialogShowing() const {
    return static_cast<bool>(current);
}

bool DialogController::IsDialogShowing(DialogType type) const {
    return current && current->dialogType == type;
}

bool DialogController::isTopDialog(DialogType type) const {
    return IsDialogShowing(type);
}

void DialogController::OnOneDialogOpened(Dialog*) {}

void DialogController::OnOneDialogClosed(Dialog* dialog) {
    // Only the current dialog's closing moves the stack. closeAll depends on this: it clears
    // `current` first, so the notices from the dialogs it closes stop here.
    if (dialog == nullptr || dialog != current.get()) {
        return;
    }
    // Cleared before the re-show below; otherwise ShowDialog would weigh the dialog beneath
    // against the one that is closing.
    current.reset();
    if (!dialogs.empty()) {
        dialogs.pop_back();
    }
    // A dialog destroyed behind the controller's back cannot be shown again.
    while (!dialogs.empty() && !dialogs.back()) {
        dialogs.pop_back();
    }
    if (dialogs.empty()) {
        onDialogsClosed.notify();
    } else {
        // With A under B on the stack, closing B pops it and shows A again; SHOW_PREVIOUS makes A
        // current and leaves the stack holding just A.
        ShowDialog(dialogs.back().get(), DialogShow::SHOW_PREVIOUS);
    }
}

void DialogController::closeAll() {
    // Without a current dialog, OnOneDialogClosed returns early, so no dialog beneath is re-shown
    // while the stack is being emptied, and the closed notice goes out once, at the end.
    current.reset();
    while (!dialogs.empty()) {
        Ref<Dialog> top = dialogs.back();
        // Popped before Close, so the loop moves on however long the dialog takes to go away.
        dialogs.pop_back();
        if (Dialog* d = top.get()) {
            d->Close();
        }
    }
    onDialogsClosed.notify();
}

void DialogController::forceClear() {
    current.reset();
    while (!dialogs.empty()) {
        Ref<Dialog> top = dialogs.back();
        dialogs.pop_back();
        if (Dialog* d = top.get()) {
            Object::destroy(&d->gameObject());
        }
    }
}

void DialogController::OnSceneLoaded(const std::string&) {
    forceClear();
    // The time scale is global, so a value set in the previous scene would otherwise carry over
    // into the loaded one.
    Time::setTimeScale(1.0f);
}

void DialogController::setSortingOrder(Dialog& dialog, int order) {
    if (Canvas* canvas = dialog.canvas()) {
        canvas->sortingOrder = order;
    }
}

int DialogController::sortingOrder(const Dialog& dialog) {
    const Canvas* canvas = dialog.canvas();
    return canvas != nullptr ? canvas->sortingOrder : 0;
}

}  // namespace glintmoor
