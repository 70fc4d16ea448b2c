/*
 * Stacks the fail dialog over the win dialog through the controller template, lets the show
 * animation finish, then closes the top one and follows it until it is destroyed. The win dialog
 * underneath must become current again with its data intact. Errors logged along the way fail the
 * test at the end.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/setup/GameSetup.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogFail.h"
#include "game/ui/dialogs/DialogWin.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

// The level's end opens these through the controller template that scenes place.
TEST(ShippedDialogsTest, TheWinAndFailTemplatesOpenAnimateAndClose) {
    // Declared outside the engine's scope so that errors raised while the engine shuts down are
    // captured too.
    ErrorCapture errors;
    {
        Engine engine;
        ASSERT_TRUE(GameSetup::init());
        GameObject* root = Resources::instantiate("Dialogs/DialogController");
        ASSERT_NE(root, nullptr) << errors.joined();
        DialogController* controller = root->getComponent<DialogController>();
        ASSERT_NE(controller, nullptr);

        // Fetching the dialog before showing it leaves room to set its bonus first.
        auto* win = dynamic_cast<DialogWin*>(controller->GetDialog(DialogType::Win, ""));
        ASSERT_NE(win, nullptr) << errors.joined();
        win->bonusCoinCount = 30;
        controller->ShowDialog(win, DialogShow::OVER_CURRENT);
        controller->ShowDialog(DialogType::Fail, DialogShow::OVER_CURRENT, "");
        auto* fail = dynamic_cast<DialogFail*>(controller->current.get());
        ASSERT_NE(fail, nullptr) << errors.joined();
        // The dialog shown second sorts 10 higher, which draws it over the first.
        EXPECT_EQ(win->gameObject().getComponent<Canvas>()->sortingOrder, 100);
        EXPECT_EQ(fail->gameObject().getComponent<Canvas>()->sortingOrder, 110);
        EXPECT_TRUE(win->showedAnim && fail->showedAnim);
        engine.runFrames(1);
        EXPECT_FALSE(fail->IsIdle()) << "playing its show animation";
        engine.runFrames(30);
        ASSERT_TRUE(fail->IsIdle());

        EXPECT_FALSE(fail->closeOnBack) << "a result dialog is left through its buttons";
        EXPECT_FALSE(win->closeOnBack);
        for (const char* button : {"Panel/ButtonHome", "Panel/ButtonReplay"}) {
            EXPECT_NE(fail->transform().find(button), nullptr) << button;
        }
        // The controller returns to the win dialog immediately, while the closed one lives on
        // until its hide animation ends.
        controller->CloseCurrentDialog();
        EXPECT_EQ(controller->current.get(), win);
        engine.runFrames(1);
        EXPECT_FALSE(fail->gameObject().isDestroying()) << "hiding first";
        // The Ref turns false once the dialog is destroyed; the raw pointer fail must not be used
        // after that.
        Ref<Dialog> closing(fail);
        engine.runFrames(20);
        EXPECT_FALSE(closing);
        EXPECT_EQ(controller->dialogs.size(), 1u);
        EXPECT_EQ(win->bonusCoinCount, 30);
    }
    EXPECT_TRUE(errors.lines.empty()) << errors.joined();
    // The content cache and the layers outlive the engine, so they are cleared to keep them from
    // leaking into later tests.
    ContentLoader::clearCache();
    Layers::reset();
}

}  // namespace
}  // namespace glintmoor
