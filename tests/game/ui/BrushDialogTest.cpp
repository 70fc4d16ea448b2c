/*
 * Runs the shipped brush and unlock dialogs against saved progress and checks what a player can
 * see and win: slot pictures, the random purchase with its raffle, men unlocked by video, coins
 * from a video, and the entrance cue. The fixture loads the coin manager and the dialog
 * controller; openPens() then shows the brush dialog and waits for it to settle. Saved state has
 * to be prepared before a dialog opens, except where a test watches it react. Rewards travel from
 * a watched video through the ad manager to whichever listener owns the source name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/core/PrefManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NoAdsTips.h"
#include "game/ui/BrushManager.h"
#include "game/ui/BrushUiItem.h"
#include "game/ui/BrushUiVideoItem.h"
#include "game/ui/SkinEntranse.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogPens.h"
#include "game/ui/dialogs/DialogUnlockMan.h"
#include "game/ui/dialogs/DialogUnlockMan2.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ads/AdsTestSupport.h"

namespace glintmoor {
namespace {

// The shipped brush and unlock dialogs over a fresh saved game, which owns its two VIP brushes
// and brush 1 as a fresh install does.
class BrushDialogTest : public LevelFixture {
protected:
    BrushDialogTest() {
        BrushManager::unlockVipMan();
        // The coin payer of the persistent object, which the dialog pays through.
        EXPECT_NE(Resources::instantiate("DontDestroy/CoinManager"), nullptr);
        GameObject* root = Resources::instantiate("Dialogs/DialogController");
        // A missing prefab leaves controller null instead of crashing in the constructor;
        // openPens() then reports it.
        controller = root != nullptr ? root->getComponent<DialogController>() : nullptr;
    }

    DialogPens* openPens() {
        EXPECT_NE(controller, nullptr);
        if (controller == nullptr) {
            return nullptr;
        }
        controller->ShowDialog(DialogType::Brush, DialogShow::OVER_CURRENT, "");
        // The dialog's components need these frames before their slots and buttons can be read.
        frames(2);
        // The cast gives null when another kind of dialog is on top, so callers assert on the
        // result before using it.
        auto* pens = dynamic_cast<DialogPens*>(controller->current.get());
        EXPECT_NE(pens, nullptr);
        return pens;
    }

    // Writes straight to the saved unlock list, so it can prepare a state before the dialog opens.
    // An empty set unlocks the whole catalogue, the VIP brushes included.
    static void unlockAllBut(const std::set<std::string>& keep) {
        for (const std::string& id : BrushManager::Instance().getAllBrush()) {
            if (!keep.contains(id)) {
                PrefManager::unlockBrush(id);
            }
        }
    }

    static BrushUiItem* slot(DialogPens& pens, const std::string& id) {
        for (const Ref<GameObject>& page : pens.content1AllPage) {
            // The true includes inactive children, so slots on the page out of view are found as
            // well. Just the pages of the first tab are searched; progress men belong to the
            // second.
            for (auto* item : page->getComponentsInChildren<BrushUiItem>(true)) {
                if (item->ID == id) {
                    return item;
                }
            }
        }
        ADD_FAILURE() << "no slot " << id;
        // Callers use the result without a null check, so ask for ids that are in the catalogue.
        return nullptr;
    }

    static bool enabled(DialogPens& pens) { return pens.randomGetBtn->interactable; }

    // Watched to its end through the ad network's stand-in.
    void rewardVideo(const std::string& from) {
        watchRewardedVideo(from);
        // One more frame lets the reward's effects reach the dialog before the test looks at it.
        frames(1);
    }

    // The slot whose highlight is on halfway through each of the raffle's 0.2 s picks.
    std::vector<std::string> watchRaffle(DialogPens& pens) {
        std::vector<std::string> picks;
        float at = 0.0f;
        for (int pick = 0; pick < DialogPens::rafflePicks; ++pick) {
            // Samples in the middle of each pick, at 0.1, 0.3, 0.5, 0.7 and 0.9 s, so a highlight
            // that switches a frame early or late is still read correctly.
            const float middle = DialogPens::rafflePickSeconds * (static_cast<float>(pick) + 0.5f);
            // Waits just for the gap since the last sample: 0.1 s first, then 0.2 s each time.
            seconds(middle - at);
            at = middle;
            std::string lit;
            for (BrushUiItem* item : pens.currentPageItems()) {
                if (item->raffle->activeSelf()) {
                    EXPECT_TRUE(lit.empty()) << "one highlight at a time";
                    lit = item->ID;
                }
            }
            // If no slot is lit the entry stays empty; it keeps its place in the list, and the
            // caller's check of the ids rejects it.
            picks.push_back(lit);
        }
        return picks;
    }

    DialogController* controller = nullptr;
};

TEST_F(BrushDialogTest, SlotsTakeTheCatalogueInPageOrderAndDrawTheirState) {
    DialogPens* pens = openPens();
    ASSERT_NE(pens, nullptr);
    ASSERT_EQ(pens->content1AllPage.size(), 2u);
    std::vector<std::string> ids;
    for (const Ref<GameObject>& page : pens->content1AllPage) {
        for (Transform* child : page->transform().children()) {
            // Relies on each child of a page being a slot. Reading the children in order gives the
            // order on screen, which is then compared with the catalogue as a whole.
            ids.push_back(child->gameObject().getComponent<BrushUiItem>()->ID);
        }
    }
    EXPECT_EQ(ids, BrushManager::Instance().getAllBrush());

    // Brush 9 is one of the VIPs the fixture unlocks and brush 2 is still locked, so the two slots
    // show both looks side by side.
    BrushUiItem* vip = slot(*pens, "9");
    BrushUiItem* locked = slot(*pens, "2");
    EXPECT_EQ(vip->bg->sprite, pens->unlockItemBg);
    EXPECT_EQ(vip->brushShortcut->sprite, "ManUI/9");
    EXPECT_FALSE(vip->transform().find("lock")->gameObject().activeSelf());
    EXPECT_EQ(locked->bg->sprite, pens->lockItemBg);
    EXPECT_FALSE(locked->brushShortcut->gameObject().activeSelf());
    EXPECT_TRUE(slot(*pens, "1")->select->activeSelf()) << "the current brush";

    // A locked slot ignores taps; an unlocked one becomes the current brush.
    locked->onClick();
    // Brush 1 was current at the start, so no change means that the tap on the locked slot did
    // nothing.
    EXPECT_EQ(PrefManager::getCurrentBrush(), "1");
    vip->onClick();
    EXPECT_EQ(PrefManager::getCurrentBrush(), "9");
    EXPECT_TRUE(vip->select->activeSelf());
    // Selecting a slot also has to clear the mark on the previous one, or two brushes would look
    // current.
    EXPECT_FALSE(slot(*pens, "1")->select->activeSelf());

    EXPECT_TRUE(pens->tab1Content->activeSelf());
    // False selects the second tab.
    pens->selectTab(false);
    EXPECT_FALSE(pens->tab1Content->activeSelf());
    EXPECT_TRUE(pens->tab2Content->activeSelf());
    EXPECT_EQ(pens->tab2->sprite, pens->tab2SelectedImg);
    EXPECT_EQ(pens->tab1->sprite, pens->tab1UnselectedImg);
    EXPECT_EQ(pens->tab2Txt->color, pens->tabSelectedColor);
}

TEST_F(BrushDialogTest, TheRandomButtonNeedsTheCoinsAndALockedNonVipSlotOnThePageOnView) {
    // Page one keeps only its VIP brush locked-looking; page two still has locked ones.
    unlockAllBut({"12", "13"});
    PrefManager::setcoin(499);
    DialogPens* pens = openPens();
    ASSERT_NE(pens, nullptr);
    EXPECT_FALSE(enabled(*pens)) << "page one: nothing but the VIP is left";
    // Pages count from 0, so this is the second page, where 12 and 13 are still locked. There the
    // price of 500 is the one thing in the way.
    pens->onPageChanged(1);
    EXPECT_FALSE(enabled(*pens)) << "499 coins";
    EXPECT_EQ(pens->dots[1]->sprite, pens->dot2);
    EXPECT_EQ(pens->dots[0]->sprite, pens->dot1);
    PrefManager::setcoin(500);
    // No frame runs between setting the coins and this check, so the button has to react to the
    // change of balance itself.
    EXPECT_TRUE(enabled(*pens)) << "reaching the price enables it at once";
    pens->onPageChanged(0);
    // The coins are enough now, so this shows that a page with nothing to win disables the button
    // by itself.
    EXPECT_FALSE(enabled(*pens));

    // A stray call with nothing to win keeps the coins.
    pens->getRandomBrush();
    // The coins are there but the first page has no candidate, so the call must stop before it
    // charges.
    EXPECT_EQ(PrefManager::getcoin(), 500);
}

TEST_F(BrushDialogTest, ALoneCandidateBlinksAndIsUnlockedWithoutARaffle) {
    unlockAllBut({"5"});
    PrefManager::setcoin(600);
    DialogPens* pens = openPens();
    ASSERT_NE(pens, nullptr);
    ASSERT_TRUE(enabled(*pens));
    BrushUiItem* five = slot(*pens, "5");
    pens->getRandomBrush();
    // The price of 500 is taken at the start, before the brush is handed over: 600 - 500 = 100.
    // The block and the ignored back key protect that gap.
    EXPECT_EQ(PrefManager::getcoin(), 100);
    EXPECT_TRUE(pens->raycastBlock->activeSelf());
    pens->OnBackPressed();
    EXPECT_FALSE(pens->isDestroying()) << "the back key waits for the paid brush";
    EXPECT_TRUE(five->raffle->activeSelf());
    std::vector<float> alphas;
    for (int i = 0; i < 60; ++i) {
        // The value is read before each frame runs, so the first entry is the alpha right after
        // the purchase and 60 entries cover one second.
        alphas.push_back(five->raffle->getComponent<Image>()->color.a);
        frames(1);
    }
    int blinks = 0;
    for (std::size_t i = 1; i < alphas.size(); ++i) {
        // A new blink shows as a jump from full alpha straight to zero between two samples. The
        // first blink starts at zero without such a jump, so three blinks give two jumps.
        blinks += alphas[i - 1] == 1.0f && alphas[i] == 0.0f ? 1 : 0;
    }
    EXPECT_EQ(blinks, 2) << "three blinks, the first from the start";
    EXPECT_EQ(alphas.front(), 0.0f);
    EXPECT_FALSE(five->raffle->activeSelf());
    EXPECT_FALSE(pens->raycastBlock->activeSelf());
    const std::vector<std::string> unlocked = PrefManager::getUnlockedBrush();
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "5"), unlocked.end());
    EXPECT_EQ(PrefManager::getCurrentBrush(), "5");
    // The slot redraws without reopening the dialog: the picture appears together with the unlock.
    EXPECT_EQ(five->brushShortcut->sprite, "ManUI/5");
    EXPECT_TRUE(five->select->activeSelf());
    EXPECT_FALSE(slot(*pens, "1")->select->activeSelf()) << "the mark moved";
    EXPECT_FALSE(enabled(*pens)) << "page one has nothing left";
    // The paid brush is now handed over, so the same key that was ignored before closes the
    // dialog; the frames let the closing finish.
    pens->OnBackPressed();
    frames(30);
    EXPECT_EQ(controller->current.get(), nullptr);
}

// With the VIP brushes locked too (a save from before they were given), the raffle still offers
// only the normal brushes: a VIP is never won with coins.
TEST_F(BrushDialogTest, TheRaffleLightsEveryCandidateOnceBeforeAnyAgainAndUnlocksTheFifthPick) {
    for (const bool vipsOwned : {true, false}) {
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(std::to_string(seed) + (vipsOwned ? ", VIPs owned" : ", VIPs locked"));
            // Seeds the engine's random source before the purchase, so each pass gives a
            // repeatable order of picks.
            Random::seed(seed);
            // Everything but 3 and 7 (and the VIPs), afresh for each seed.
            KeyValueStore::shared().setString("unlockedBrushes", vipsOwned ? "1.9.18" : "1");
            // The VIPs are kept out here in both variants, so in the second one they really stay
            // locked and could be picked by mistake.
            unlockAllBut({"3", "7", BrushManager::vipMan, BrushManager::vipMan2});
            if (vipsOwned) {
                BrushManager::unlockVipMan();
            }
            // Exactly the price of one random brush.
            PrefManager::setcoin(500);
            DialogPens* pens = openPens();
            ASSERT_NE(pens, nullptr);
            pens->getRandomBrush();
            const std::vector<std::string> picks = watchRaffle(*pens);
            // Two candidates make rounds of two, so picks 0 and 1 differ, as do 2 and 3. Picks 1
            // and 2 may match, since a new round starts between them: 3, 7, 7, 3, 7 is a valid
            // run.
            EXPECT_NE(picks[0], picks[1]);
            EXPECT_NE(picks[2], picks[3]);
            for (const std::string& pick : picks) {
                EXPECT_TRUE(pick == "3" || pick == "7") << pick;
            }
            // The last sample was taken 0.9 s into the raffle; this covers the rest of the fifth
            // pick and what follows it up to the unlock.
            seconds(1.5f);
            EXPECT_EQ(PrefManager::getCurrentBrush(), picks[4]) << "the fifth pick is unlocked";
            const std::vector<std::string> unlocked = PrefManager::getUnlockedBrush();
            // The other candidate must still be locked: if 3 won, 7 may not be in the list, and
            // the other way round.
            EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), picks[4] == "3" ? "7" : "3"), 0);
            EXPECT_EQ(BrushManager::isVipUnlocked(), vipsOwned);
            // The dialog has to be gone before the next pass, so that openPens() builds its slots
            // from the newly written list.
            pens->Close();
            frames(30);
        }
    }
}

TEST_F(BrushDialogTest, ProgressMenShowTheirStatusAndAVideoUnlocksAnEarnedOne) {
    // Index 3 means the first three men are earned. With 101 and 103 already taken, 102 is the
    // earned one that still waits for its video.
    PrefManager::setProgressManIndex(3);
    PrefManager::unlockProgressBrush("101");
    PrefManager::unlockProgressBrush("103");
    DialogPens* pens = openPens();
    ASSERT_NE(pens, nullptr);
    pens->selectTab(false);
    frames(1);
    std::vector<BrushUiVideoItem*> men =
        pens->group2->getComponentsInChildren<BrushUiVideoItem>(true);
    ASSERT_EQ(men.size(), 6u);
    std::vector<int> statuses;
    for (auto* man : men) {
        statuses.push_back(man->status);
    }
    // 2 is taken, 1 is earned but waiting for a video, and 0 is not reached yet; 104 and the later
    // men are still locked.
    EXPECT_EQ(statuses, (std::vector<int>{2, 1, 2, 0, 0, 0}));
    BrushUiVideoItem* earned = men[1];
    EXPECT_EQ(earned->ID, "102");
    EXPECT_TRUE(earned->adsIcon->activeSelf());
    EXPECT_EQ(earned->brushShortcut->sprite, "ManUI/102");
    EXPECT_FALSE(men[0]->adsIcon->activeSelf());
    EXPECT_FALSE(men[3]->brushShortcut->gameObject().activeSelf());
    EXPECT_EQ(men[3]->bg->sprite, pens->lockItemBg2);

    // No video is ready: the toast, nothing else.
    earned->onClick();
    EXPECT_NE(NoAdsTips::current(), nullptr);
    EXPECT_EQ(earned->status, BrushUiVideoItem::STATUS_VIDEO);
    // Near misses on purpose: the first has the right man but another prefix, the second the right
    // prefix but another man. The source has to match as a whole.
    for (const char* other : {"winUnlockMan102", "unlockMan103", "skincoin"}) {
        rewardVideo(other);
        EXPECT_EQ(earned->status, BrushUiVideoItem::STATUS_VIDEO) << other;
    }

    rewardVideo("unlockMan102");
    EXPECT_EQ(earned->status, BrushUiVideoItem::STATUS_GETED);
    EXPECT_FALSE(earned->adsIcon->activeSelf());
    // The video does more than unlock: the man also becomes the current brush and takes the mark.
    EXPECT_EQ(PrefManager::getCurrentBrush(), "102");
    EXPECT_TRUE(earned->select->activeSelf());
    const std::vector<std::string> got = PrefManager::getUnlockedProgressBrush();
    EXPECT_NE(std::find(got.begin(), got.end(), "102"), got.end());
    men[0]->onClick();
    // A man already taken needs no video; a tap selects him at once and moves the mark away from
    // 102.
    EXPECT_EQ(PrefManager::getCurrentBrush(), "101");
    EXPECT_FALSE(earned->select->activeSelf());
}

TEST_F(BrushDialogTest, TheDialogsVideoPaysThreeHundredCoinsForItsOwnSourceOnly) {
    PrefManager::setcoin(10);
    DialogPens* pens = openPens();
    ASSERT_NE(pens, nullptr);
    rewardVideo("bonus");
    // Waits before checking that nothing was paid, so a payment that arrives late would still be
    // caught.
    seconds(1.0f);
    EXPECT_EQ(PrefManager::getcoin(), 10);
    rewardVideo("skincoin");
    seconds(1.0f);
    // 10 + 300 = 310; a payment handled twice would give 610.
    EXPECT_EQ(PrefManager::getcoin(), 310);
}

TEST_F(BrushDialogTest, TheUnlockOfferShowsItsCloseButtonAfterTwoSecondsAndItsVideoUnlocksTheMan) {
    // GetDialog() hands over the dialog without showing it, so manID can be set before the first
    // frame derives the video source and the picture from it.
    auto* offer = dynamic_cast<DialogUnlockMan*>(controller->GetDialog(DialogType::unlockMan, ""));
    ASSERT_NE(offer, nullptr);
    offer->manID = "104";
    controller->ShowDialog(offer, DialogShow::OVER_CURRENT);
    frames(1);
    EXPECT_EQ(offer->videoBtn->videoFrom, "winUnlockMan104");
    EXPECT_EQ(offer->shortcut->sprite, "ManUI/104");
    // With the frame already run this is about 1.92 s, just before the button appears; the next
    // 0.2 s takes it to about 2.12 s, just after.
    seconds(1.9f);
    EXPECT_FALSE(offer->closeBtn2->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(offer->closeBtn2->activeSelf());

    rewardVideo("winUnlockMan103");
    // The same man under the prefix that the slots of the brush dialog use. This offer listens for
    // "winUnlockMan104" alone.
    rewardVideo("unlockMan104");
    EXPECT_EQ(controller->current.get(), offer) << "other sources are not this offer's";
    rewardVideo("winUnlockMan104");
    const std::vector<std::string> got = PrefManager::getUnlockedProgressBrush();
    EXPECT_NE(std::find(got.begin(), got.end(), "104"), got.end());
    EXPECT_EQ(PrefManager::getCurrentBrush(), "104");
    // The offer has been replaced by the dialog that presents the man, so from here on the test
    // reads the new dialog and leaves the old pointer alone.
    auto* shown = dynamic_cast<DialogUnlockMan2*>(controller->current.get());
    ASSERT_NE(shown, nullptr);
    frames(1);
    // The man's number has to be passed on to the second dialog, which picks its picture from it.
    EXPECT_EQ(shown->manID, "104");
    EXPECT_EQ(shown->shortcut->sprite, "ManUI/104");
}

// The entrance's cue as the balance and the catalogue change.
TEST_F(BrushDialogTest, TheEntranceCueShowsWhileARandomUnlockIsAffordableAndSomethingIsLeft) {
    PrefManager::setcoin(499);
    GameObject* entrance = GameObject::create("Entrance");
    auto* anim = entrance->addComponent<Animator>();
    // The animator gets its controller before SkinEntranse is added, so the states the component
    // drives are there when it starts.
    anim->controller = ResourcePath{"Anim/SkinEntranse"};
    entrance->addComponent<SkinEntranse>();
    frames(2);
    EXPECT_TRUE(anim->isInState("Hidden"));
    PrefManager::setcoin(500);
    // Two frames give the component time to notice the new balance and the animator time to change
    // state. The same wait follows each change in this test.
    frames(2);
    EXPECT_TRUE(anim->isInState("Shown"));
    // The coins stay at 500, so the cue can go away just because nothing is left to unlock.
    unlockAllBut({});
    frames(2);
    EXPECT_TRUE(anim->isInState("Hidden")) << "nothing left to buy";
}

}  // namespace
}  // namespace glintmoor
