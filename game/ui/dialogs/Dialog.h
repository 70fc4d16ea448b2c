#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "game/ui/dialogs/DialogType.h"

namespace glintmoor {

class Animator;
class Canvas;
class ComponentRegistry;

// Base of every pop-up window: shows itself with its animator's "show" trigger the first time,
// closes with "hide" and waits for the hiding clip (in real time, so a paused game still closes
// its dialogs) before destroying its object, and closes on the back key while its type is on
// top. Built from a template by DialogController, which keeps the open ones on a stack.
class Dialog : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // Set in the template, or found on the dialog's own object at creation.
    Ref<Animator> anim;
    // The name of the hiding clip in anim's controller; empty to close without waiting.
    std::string hidingAnimation;
    // Called with the dialog when its show animation starts.
    ListenerList<Dialog*> onDialogOpened;
    // Called with the dialog as soon as it begins to close.
    ListenerList<Dialog*> onDialogClosed;
    // Called once the dialog's object has been destroyed.
    ListenerList<> onDialogCompleteClosed;
    // For subclasses with their own close buttons; the framework never raises it.
    ListenerList<Dialog*> onButtonCloseClicked;
    DialogType dialogType = DialogType::UpgradeClient;
    bool closeOnBack = true;
    // Who asked for the dialog, for the dialog's own use.
    std::string from;
    // Never cleared: a dialog plays its show animation at most once.
    bool showedAnim = false;

    void awake() override;
    // Subclasses that override it call the base first.
    void start() override;
    void update() override;

    virtual void Show();
    virtual void OnBackPressed();
    virtual void Close();
    virtual void DoClose();
    virtual void OnDialogCompleteClosed();

    void Hide();
    bool IsIdle() const;

    // The canvas on the dialog's root, whose sorting order the controller sets; null, logged,
    // when the template has none.
    Canvas* canvas() const;

    // Some button of this dialog is still hidden by revealAfter.
    bool isRevealing() const { return revealsPending_ > 0; }
    // Some open dialog is revealing: an interstitial waits for it.
    static bool anyRevealing();

protected:
    // Hides `button` now and shows it after `seconds`, of real time when `realTime` (a paused
    // game must not keep the way out hidden), else of game time: the close buttons that wait
    // before a player may turn an offer down. The time an ad covers the dialog does not count:
    // the player saw none of it.
    void revealAfter(const Ref<GameObject>& button, float seconds, bool realTime);

private:
    // How often a reveal due under an ad looks again.
    static constexpr float kStillCoveredSeconds = 0.1f;
    void armReveal(const Ref<GameObject>& button, float seconds, bool realTime);

    int revealsPending_ = 0;
};

}  // namespace glintmoor
