/*
 * Exercises the dialog controller: how each show option treats the dialog already open, how
 * closing runs through the hiding animation, and what scene loads, the back key and buttons do to
 * the stack. Tests open dialogs through the fixture's show(), which also subscribes the journal,
 * and then compare the journal, the stack and the sorting orders with what is expected. The order
 * of journal entries matters, since it pins down when the dialog's own events fire relative to the
 * controller's. Most scenarios call settle() before closing something, because a dialog still in
 * its show animation takes a different, immediate path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "game/ui/dialogs/ButtonOpenDialog.h"
#include "tests/game/ui/dialogs/DialogFixture.h"

namespace glintmoor {
namespace {

using Strings = std::vector<std::string>;

class DialogControllerTest : public DialogFixture {
protected:
    // Fail gets a sorting order of 5 while the others keep 0, so a test can tell an order taken
    // over from a replaced dialog from a template's own.
    DialogControllerTest() {
        templateFor(DialogType::setting);
        templateFor(DialogType::Brush);
        templateFor(DialogType::unlockMan);
        templateFor(DialogType::Fail, {.sortingOrder = 5});
    }
};

TEST_F(DialogControllerTest, ARequestForTheCurrentTypeCreatesNothing) {
    controller->ShowDialog(DialogType::setting, DialogShow::OVER_CURRENT, "");
    ASSERT_TRUE(controller->IsDialogShowing(DialogType::setting));
    Dialog* first = controller->current.get();

    controller->ShowDialog(DialogType::setting, DialogShow::OVER_CURRENT, "");
    // The overload taking a plain number goes through the same check for the current type.
    controller->ShowDialog(static_cast<int>(DialogType::setting));
    EXPECT_EQ(liveDialogs(), 1);
    EXPECT_EQ(stack(), std::vector<Dialog*>{first});
}

TEST_F(DialogControllerTest, DontShowIfOthersShowingShowsAloneAndDestroysTheNewcomerOtherwise) {
    Dialog* alone = show(DialogType::setting, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_EQ(controller->current.get(), alone);
    EXPECT_TRUE(alone->showedAnim);
    // The dialog announces itself before the controller does.
    EXPECT_EQ(journal, (Strings{"setting.opened", "dialogsOpened"}));

    journal.clear();
    Dialog* refused = show(DialogType::Brush, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    // The refused dialog was already instantiated by show(), so refusing it has to destroy it as
    // well; otherwise it would linger outside the stack.
    EXPECT_TRUE(refused->gameObject().isDestroying());
    EXPECT_EQ(controller->current.get(), alone);
    EXPECT_EQ(stack(), std::vector<Dialog*>{alone});
    EXPECT_TRUE(journal.empty());
}

// Each dialog shown over another takes the sorting order of the one below plus 10, so three
// templates of order 0 end up at 0, 10 and 20.
TEST_F(DialogControllerTest, OverCurrentLaysTenAboveAndTheMiddleOneComesBackWithoutReplaying) {
    Dialog* bottom = show(DialogType::setting, DialogShow::OVER_CURRENT);
    Dialog* middle = show(DialogType::Brush, DialogShow::OVER_CURRENT);
    Dialog* top = show(DialogType::unlockMan, DialogShow::OVER_CURRENT);
    EXPECT_EQ(order(bottom), 0);
    EXPECT_EQ(order(middle), 10);
    EXPECT_EQ(order(top), 20);
    EXPECT_TRUE(active(bottom) && active(middle));
    EXPECT_EQ(stack(), (std::vector<Dialog*>{bottom, middle, top}));
    // Lets all three reach Idle, so that closing the top one plays its hiding clip instead of
    // removing it at once.
    settle();

    journal.clear();
    top->Close();
    EXPECT_EQ(controller->current.get(), middle);
    EXPECT_EQ(stack(), (std::vector<Dialog*>{bottom, middle}));
    // Re-shown: onDialogsOpened, but no second show animation and no opened call.
    EXPECT_EQ(journal, (Strings{"unlockMan.closed", "dialogsOpened"}));
    // A show trigger would take the animator from Idle to Showing within these frames, so still
    // being Idle proves that none was set.
    engine.runFrames(2);
    EXPECT_EQ(middle->anim->currentStateName(), "Idle");

    // The closed dialog leaves the stack immediately but lives on until its clip ends, and
    // completeClosed marks that end.
    waitHide();
    EXPECT_EQ(journal.back(), "unlockMan.completeClosed");
    EXPECT_EQ(liveDialogs(), 2);
}

TEST_F(DialogControllerTest, StackHidesTheCurrentOneAndReactivatesItAfterwards) {
    Dialog* under = show(DialogType::setting, DialogShow::STACK);
    Dialog* over = show(DialogType::Brush, DialogShow::STACK);
    EXPECT_FALSE(active(under));
    // Stacking deactivates the dialog underneath, and the newcomer keeps its template's order
    // rather than rising by 10.
    EXPECT_EQ(order(over), 0);
    EXPECT_EQ(stack(), (std::vector<Dialog*>{under, over}));

    controller->CloseCurrentDialog();
    EXPECT_TRUE(active(under));
    EXPECT_EQ(controller->current.get(), under);
    EXPECT_EQ(stack(), std::vector<Dialog*>{under});
}

TEST_F(DialogControllerTest, ReplaceClosesTheCurrentReshowsWhatLiesBeneathAndTakesItsOrder) {
    Dialog* bottom = show(DialogType::setting, DialogShow::OVER_CURRENT);
    show(DialogType::Brush, DialogShow::OVER_CURRENT);
    settle();
    journal.clear();

    Dialog* replacing = show(DialogType::unlockMan, DialogShow::REPLACE_CURRENT);
    // Replacing is a full close followed by a show: Brush closes, the dialog beneath is re-shown
    // and reported, and only then does the new one open.
    EXPECT_EQ(journal,
              (Strings{"Brush.closed", "dialogsOpened", "unlockMan.opened", "dialogsOpened"}));
    // The 10 was Brush's order as the second layer; the replacement's own template says 0.
    EXPECT_EQ(order(replacing), 10);
    EXPECT_EQ(controller->current.get(), replacing);
    EXPECT_EQ(stack(), (std::vector<Dialog*>{bottom, replacing}));
    waitHide();
    EXPECT_EQ(journal.back(), "Brush.completeClosed");
    EXPECT_EQ(liveDialogs(), 2);
}

TEST_F(DialogControllerTest, ReplacingTheOnlyDialogEmptiesTheStackInBetween) {
    Dialog* replaced = show(DialogType::Fail, DialogShow::OVER_CURRENT);
    settle();
    journal.clear();

    Dialog* replacing = show(DialogType::setting, DialogShow::REPLACE_CURRENT);
    // With nothing beneath, the close empties the stack, so the controller reports dialogsClosed
    // before the new dialog opens.
    EXPECT_EQ(journal,
              (Strings{"Fail.closed", "dialogsClosed", "setting.opened", "dialogsOpened"}));
    // Taken from the Fail template, since the replaced dialog was the bottom one and kept its own
    // order.
    EXPECT_EQ(order(replacing), 5);
    EXPECT_EQ(stack(), std::vector<Dialog*>{replacing});
    EXPECT_FALSE(replaced->gameObject().isDestroying()) << "it plays its hiding animation first";
}

TEST_F(DialogControllerTest, TheBackKeyClosesOnlyTheDialogsOfTheTopType) {
    Dialog* bottom = show(DialogType::setting, DialogShow::OVER_CURRENT);
    show(DialogType::Brush, DialogShow::OVER_CURRENT);
    settle();
    journal.clear();

    Input::queueBackKey();
    engine.runFrames(1);
    EXPECT_EQ(journal, (Strings{"Brush.closed", "dialogsOpened"}));
    EXPECT_EQ(controller->current.get(), bottom);
    // A further frame without a new press must not close the dialog that has just become the top
    // one.
    engine.runFrames(1);
    EXPECT_EQ(journal.size(), 2u) << "one press closes one dialog";

    // By type, not identity: a lower dialog of the top dialog's type answers too.
    controller->ShowDialog(DialogType::Fail, DialogShow::OVER_CURRENT, "");
    // Asking by type only refuses the type that is current, and Fail is current now, so a second
    // setting dialog can go on top. The stack becomes setting, Fail, setting.
    Dialog* sameType = controller->GetDialog(DialogType::setting, "");
    controller->ShowDialog(sameType, DialogShow::OVER_CURRENT);
    settle();
    Input::queueBackKey();
    engine.runFrames(1);
    // Both setting dialogs match the type on top and close on the same press, while Fail between
    // them stays open.
    EXPECT_TRUE(bottom->anim->isInState("Hiding"));
    EXPECT_TRUE(sameType->anim->isInState("Hiding"));
    EXPECT_TRUE(controller->IsDialogShowing(DialogType::Fail));
}

TEST_F(DialogControllerTest, ADialogWithCloseOnBackOffIgnoresTheBackKey) {
    // Registered here rather than in the fixture, because only this test needs a dialog that opts
    // out of the back key.
    templateFor(DialogType::newHand, {.closeOnBack = false});
    show(DialogType::setting, DialogShow::OVER_CURRENT);
    Dialog* stubborn = show(DialogType::newHand, DialogShow::OVER_CURRENT);
    settle();
    journal.clear();

    Input::queueBackKey();
    engine.runFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(controller->current.get(), stubborn);
}

TEST_F(DialogControllerTest, CloseAllClosesEveryDialogWithItsAnimationAndThenReportsOnce) {
    // The controller reports dialogsClosed whether or not there was anything to close.
    controller->closeAll();
    EXPECT_EQ(journal, Strings{"dialogsClosed"}) << "even with nothing open";

    show(DialogType::setting, DialogShow::OVER_CURRENT);
    show(DialogType::Brush, DialogShow::STACK);
    settle();
    journal.clear();
    controller->closeAll();
    // Dialogs close from the top of the stack down, and the controller reports once at the end
    // instead of after each one. The setting dialog was hidden by STACK and still gets its closed
    // call.
    EXPECT_EQ(journal, (Strings{"Brush.closed", "setting.closed", "dialogsClosed"}));
    EXPECT_FALSE(controller->IsDialogShowing());
    EXPECT_TRUE(controller->dialogs.empty());

    waitHide();
    EXPECT_EQ(liveDialogs(), 0);
}

TEST_F(DialogControllerTest, ClosingWaitsForTheHidingClipInRealTimeUnlessTheDialogIsBusy) {
    // Still in its show animation: gone at once.
    Dialog* busy = show(DialogType::setting, DialogShow::OVER_CURRENT);
    // The show trigger is consumed when the animator next updates, so one frame is needed to get
    // from Idle to Showing.
    engine.runFrames(1);
    ASSERT_EQ(busy->anim->currentStateName(), "Showing");
    journal.clear();
    busy->Close();
    EXPECT_TRUE(busy->gameObject().isDestroying());
    // On the immediate path completeClosed comes before closed, the reverse of the animated path
    // below.
    EXPECT_EQ(journal, (Strings{"setting.completeClosed", "setting.closed", "dialogsClosed"}));

    // Idle: the hiding clip plays to its end first, even with the game paused.
    Dialog* idle = show(DialogType::Brush, DialogShow::OVER_CURRENT);
    settle();
    // The templates run their animator on unscaled time, so a time scale of zero must not stall
    // the hiding clip.
    Time::setTimeScale(0.0f);
    journal.clear();
    idle->Close();
    EXPECT_EQ(journal, (Strings{"Brush.closed", "dialogsClosed"}));
    // At 60 frames a second, 28 frames are about 0.47 s, just short of the 0.5 s clip.
    engine.runFrames(28);
    EXPECT_FALSE(idle->gameObject().isDestroying());
    waitHide();
    EXPECT_EQ(journal.back(), "Brush.completeClosed");
    EXPECT_EQ(liveDialogs(), 0);
}

TEST_F(DialogControllerTest, ADialogWithoutAnimatorShowsAndClosesAtOnce) {
    templateFor(DialogType::bonus, {.animated = false});
    Dialog* plain = show(DialogType::bonus, DialogShow::OVER_CURRENT);
    // There is no show animation to play, so the dialog itself reports nothing and only the
    // controller's event appears.
    EXPECT_FALSE(plain->showedAnim);
    EXPECT_EQ(journal, Strings{"dialogsOpened"});
    plain->Close();
    EXPECT_TRUE(plain->gameObject().isDestroying());
}

// Runs the same load twice: once with a controller that belongs to the unloaded scene and once
// with one marked to survive it. In both cases the open dialogs must vanish without any closed
// event, and a paused game must run again.
TEST_F(DialogControllerTest, ASceneLoadDropsEveryDialogSilentlyAndRestoresTheTimeScale) {
    struct Case {
        const char* name;
        bool persistentController;
    };
    // Copied up front, because each case works with a new controller whose table starts without
    // these templates.
    const std::vector<ResourcePath> templates = controller->baseDialogs;
    for (Case c : {Case{"per-scene controller", false}, Case{"persistent controller", true}}) {
        SCOPED_TRACE(c.name);
        auto* fresh = GameObject::create("Dialogs")->addComponent<DialogController>();
        fresh->baseDialogs = templates;
        listen(*fresh);
        // show() and the other fixture helpers go through this pointer, so it must name the new
        // controller before they are used.
        controller = fresh;
        if (c.persistentController) {
            engine.scenes().dontDestroyOnLoad(controller->gameObject());
        }
        show(DialogType::setting, DialogShow::OVER_CURRENT);
        show(DialogType::Brush, DialogShow::STACK);
        settle();
        Time::setTimeScale(0.0f);
        journal.clear();
        // Becomes false once the controller it refers to is destroyed, so it can be tested after
        // the load when the raw pointer may dangle.
        Ref<DialogController> before(controller);

        // The scene for the per-scene case brings a DialogController of its own, while the
        // persistent case loads an empty scene so that the survivor is the only candidate.
        ASSERT_TRUE(
            load(c.persistentController ? "Empty" : "WithController",
                 c.persistentController ? R"({"objects": []})" : R"({"objects": [{"name": "Dialogs",
                                   "components": [{"type": "DialogController"}]}]})"));
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(liveDialogs(), 0);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        ASSERT_NE(DialogController::instance(), nullptr);
        // The per-scene controller went with its scene; the new scene's own took over.
        EXPECT_EQ(static_cast<bool>(before), c.persistentController);
        if (c.persistentController) {
            EXPECT_EQ(DialogController::instance(), before.get());
        }
        EXPECT_TRUE(DialogController::instance()->dialogs.empty());
        EXPECT_FALSE(DialogController::instance()->IsDialogShowing());
    }
}

TEST_F(DialogControllerTest, ATypeWithoutTemplateLogsOutOfRangeAndCreatesNothing) {
    // Must exist before the first request, since it collects the error lines that the requests
    // produce.
    ErrorCapture errors;
    controller->ShowDialog(DialogType::newSource, DialogShow::OVER_CURRENT, "");
    controller->ShowDialog(DialogType::Win, DialogShow::OVER_CURRENT, "");
    controller->ShowDialog(-1);
    EXPECT_EQ(controller->GetDialog(DialogType::UpgradeClient, ""), nullptr);
    EXPECT_EQ(liveDialogs(), 0);
    EXPECT_FALSE(controller->IsDialogShowing());
    // One line for each of the four requests: two types without a template, a number that is no
    // type, and a direct GetDialog() call.
    ASSERT_EQ(errors.lines.size(), 4u) << errors.joined();
    for (const std::string& line : errors.lines) {
        EXPECT_NE(line.find("out of range"), std::string::npos) << line;
    }
    EXPECT_NE(errors.lines[0].find("newSource"), std::string::npos);
}

TEST_F(DialogControllerTest, GetDialogMakesAnUnshownInstanceWhoseCreationHookSeesTypeAndTag) {
    // A position away from the origin shows that the new dialog is placed where the controller
    // stands.
    controller->transform().setPosition({1.0f, 2.0f, 3.0f});
    Dialog* dialog = controller->GetDialog(DialogType::Fail, "fromTest");
    ASSERT_NE(dialog, nullptr);
    auto* probe = dynamic_cast<ProbeDialog*>(dialog);
    ASSERT_NE(probe, nullptr);
    // The type and the tag have to be assigned before awake() runs, or the probe would still hold
    // other values.
    EXPECT_EQ(probe->typeAtAwake, DialogType::Fail);
    EXPECT_EQ(probe->fromAtAwake, "fromTest");
    EXPECT_EQ(dialog->anim.get(), dialog->gameObject().getComponent<Animator>());
    EXPECT_EQ(dialog->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    // The dialog takes the controller's position without becoming its child.
    EXPECT_EQ(dialog->transform().parent(), nullptr);
    EXPECT_FALSE(controller->IsDialogShowing());
    EXPECT_FALSE(dialog->showedAnim);
}

TEST_F(DialogControllerTest, ButtonsOpenAndCloseDialogs) {
    GameObject* object = GameObject::create("OpenFail");
    auto* button = object->addComponent<Button>();
    auto* opener = object->addComponent<ButtonOpenDialog>();
    opener->type = DialogType::Fail;
    opener->showType = DialogShow::OVER_CURRENT;
    opener->from = "button";

    // A click on a button that is not interactable must not reach the opener.
    button->interactable = false;
    button->click();
    EXPECT_FALSE(controller->IsDialogShowing());
    button->interactable = true;
    button->click();
    ASSERT_TRUE(controller->IsDialogShowing(DialogType::Fail));
    Dialog* fail = controller->current.get();
    EXPECT_EQ(fail->from, "button");
    // Brings the dialog to Idle, so the close button starts the hiding clip instead of destroying
    // the dialog on the spot.
    settle();

    // The template's close button is bound to Close.
    fail->gameObject().transform().find("Close")->gameObject().getComponent<Button>()->click();
    EXPECT_FALSE(controller->IsDialogShowing());
    EXPECT_TRUE(fail->anim->isInState("Idle")) << "the hide trigger takes effect next frame";
    engine.runFrames(1);
    EXPECT_TRUE(fail->anim->isInState("Hiding"));
}

}  // namespace
}  // namespace glintmoor
