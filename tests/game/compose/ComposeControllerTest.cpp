/*
 * Plays the hand-composing screen from the saved progress to the start of a run. A test sets the
 * saved level, the remote flags and any replaced content first, then calls open(), because the row
 * of material slots is laid out from them as the scene starts. Touches are made with onMouseDown,
 * and frames() or seconds() move the clock to the moment to be checked. Choosing one slot greys
 * those that make no hand with it, and choosing a second starts a timed merge that ends by writing
 * the run's settings into LevelManager. The remaining tests cover the pointing hand, the shown
 * hand's spin and shot, and the shelf of powers met.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/beams/Hovl_Laser2_new.h"
#include "game/compose/ComposeController.h"
#include "game/compose/HandComposeIceAnim.h"
#include "game/compose/PowerShelf.h"
#include "game/compose/SourceRowIdle.h"
#include "game/compose/SourceUI.h"
#include "game/core/ComposeManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SceneQuery.h"
#include "game/ui/dialogs/DialogController.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

// The helpers slot, offered and label read through controller, so open() has to run before them.
class ComposeControllerTest : public LevelFixture {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A second call
    // loads the scene again and replaces controller, so slot pointers from an earlier visit must
    // not be used after it.
    ComposeController* open() {
        EXPECT_TRUE(engine.scenes().loadSceneNow("Compose"));
        // The screen lays out the row in its first frame, the slots start in the next.
        frames(2);
        controller = SceneQuery::findObjectOfType<ComposeController>();
        EXPECT_NE(controller, nullptr);
        return controller;
    }
    SourceUI* slot(HandSource source) {
        for (const Ref<SourceUI>& s : controller->allSourceUI) {
            if (s && s->source == source) {
                return s.get();
            }
        }
        // A missing material is reported by its name, which tells more than the null pointer the
        // caller gets back.
        ADD_FAILURE() << "no slot of " << HandSourceName(source);
        return nullptr;
    }
    std::vector<HandSource> offered() const {
        std::vector<HandSource> out;
        for (const Ref<SourceUI>& s : controller->allSourceUI) {
            out.push_back(s->source);
        }
        return out;
    }
    std::string label() const { return controller->contentTxt->text; }
    // Asks for all three signs at once. A slot that merely takes no touch, as during the merge, is
    // not greyed, since it can still show its enabled look.
    static bool greyed(const SourceUI& s) {
        return !s.interactable && !s.contentEnable->activeSelf() && s.contentDisable->activeSelf();
    }
    // Past the tutorials, with every earlier hand drawn: no forced pair.
    void farAlong() {
        PrefManager::setCurrentLevel(41);  // 40 would be due a bonus level
        PrefManager::setTotalLevelPassed(120);
        // Marks all eight materials as already introduced, so that none counts as new.
        for (const char* name :
             {"IRON", "WOOD", "RUBBER", "ICE", "BATTERY", "POTION", "FIRE", "HOLE"}) {
            PrefManager::setSourceShowed(name);
        }
    }

    ComposeController* controller = nullptr;
};

TEST_F(ComposeControllerTest, AFreshGameOffersGloveAndIceInTheMiddleAndLeftSlots) {
    LogCapture log;
    open();
    ASSERT_EQ(controller->allSourceUI.size(), 2u);
    std::vector<HandSource> got = offered();
    // The pair may come in either order, so it is sorted by enum value before the comparison.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<HandSource>{HandSource::RUBBER, HandSource::ICE}));
    // The middle slot and the one left of it, the pair shifted by half a place to sit centred.
    const glm::vec3 half(ComposeController::sourceDisX / 2, 0, 0);
    const glm::vec3 middle = ComposeController::sourceCenterPos;
    // Without the shift the slots would stand at the centre and one sourceDisX to its left. Half a
    // place to the right puts them at +sourceDisX / 2 and -sourceDisX / 2 from the centre, with
    // slot 0 on the right.
    EXPECT_EQ(controller->allSourceUI[0]->transform().position(), middle + half);
    EXPECT_EQ(controller->allSourceUI[1]->transform().position(), middle - half);
    for (const Ref<SourceUI>& s : controller->allSourceUI) {
        EXPECT_FALSE(s->newFlag->activeSelf()) << "both were shown before the first visit";
        EXPECT_FALSE(s->forbidden);
        EXPECT_TRUE(s->interactable);
    }
    EXPECT_FALSE(log.contains("new-material")) << log.joined();
    EXPECT_EQ(label(), "");
}

TEST_F(ComposeControllerTest, ChoosingGreysWhatMakesNoHandAndPuttingBackUndoesIt) {
    farAlong();
    open();
    ASSERT_GE(controller->allSourceUI.size(), 4u);
    // Which materials are offered depends on the draw, so the test takes whatever stands first and
    // asks the ComposeManager for its partners instead of naming any.
    SourceUI* first = controller->allSourceUI[0].get();
    const glm::vec3 home = first->transform().position();
    const glm::vec3 size = first->transform().localScale();
    first->onMouseDown();
    const std::vector<HandSource> partners =
        ComposeManager::Instance().getMatchingSource(first->source);
    for (const Ref<SourceUI>& s : controller->allSourceUI) {
        if (s.get() == first) {
            continue;
        }
        const bool pairs = std::find(partners.begin(), partners.end(), s->source) != partners.end();
        EXPECT_EQ(greyed(*s), !pairs) << HandSourceName(s->source);
    }
    // A quarter of a second is enough for the flight to end. Only then are the label, the left
    // effect, the exact target position and the 1.3 times larger scale checked.
    seconds(0.25f);
    EXPECT_EQ(label(), ComposeManager::Instance().getSourceDesc(first->source));
    EXPECT_TRUE(controller->effectLeft->activeSelf());
    EXPECT_EQ(first->transform().position(), controller->targetPos[0]);
    EXPECT_NEAR(first->transform().localScale().x, size.x * 1.3f, 1e-4f);
    EXPECT_TRUE(first->interactable) << "a lone chosen slot can be put back";

    first->onMouseDown();
    // The choice is dropped at once, while the position and the scale return only with the flight
    // home.
    EXPECT_FALSE(first->selected);
    seconds(0.25f);
    EXPECT_EQ(first->transform().position(), home);
    EXPECT_NEAR(first->transform().localScale().x, size.x, 1e-4f);
    for (const Ref<SourceUI>& s : controller->allSourceUI) {
        EXPECT_FALSE(greyed(*s)) << HandSourceName(s->source);
    }
    EXPECT_EQ(label(), "");
    EXPECT_FALSE(controller->effectLeft->activeSelf());
}

TEST_F(ComposeControllerTest, AMaterialChosenWhileAnotherFliesHomeKeepsItsPartnersRule) {
    // At 9 the iron-and-fire hand unlocks beside two earlier hands, past the tutorials; the row
    // comes without the new materials' introduction.
    RemoteConfig::Instance()->source_dialog = 0;
    PrefManager::setCurrentLevel(9);
    PrefManager::setTotalLevelPassed(20);
    open();
    SourceUI* iron = slot(HandSource::IRON);
    SourceUI* fire = slot(HandSource::FIRE);
    iron->onMouseDown();
    seconds(0.25f);
    // The two touches follow each other without a frame between them, so iron is still flying when
    // fire becomes the chosen slot. Its landing must not bring the whole row back as if nothing
    // were chosen.
    iron->onMouseDown();  // on its way back...
    fire->onMouseDown();  // ...while fire is chosen
    seconds(0.25f);
    EXPECT_FALSE(iron->selected);
    EXPECT_TRUE(iron->interactable) << "iron pairs with fire";
    int greyedCount = 0;
    for (const Ref<SourceUI>& s : controller->allSourceUI) {
        // Iron and wood both make a hand with fire, so these two and fire itself are left out.
        if (s->source != HandSource::IRON && s->source != HandSource::FIRE &&
            s->source != HandSource::WOOD) {
            EXPECT_TRUE(greyed(*s)) << HandSourceName(s->source) << " makes nothing with fire";
            ++greyedCount;
        }
    }
    // Without this the loop above could pass with no slot checked at all.
    EXPECT_GT(greyedCount, 0);
    EXPECT_EQ(label(), "Fire");
}

TEST_F(ComposeControllerTest, WhileTheTutorialsLastOnlyTheUnlockingPairCanBePicked) {
    struct Case {
        int passed;
        bool forced;
    };
    RemoteConfig::Instance()->source_dialog = 0;  // no introduction of the new materials
    // The two cases sit on either side of the limit: with 10 levels passed the pair is still
    // forced, with 11 every slot is free. Each case opens the scene anew, so the row is built from
    // its own count.
    for (const Case& c : {Case{10, true}, Case{11, false}}) {
        SCOPED_TRACE(c.passed);
        // The zoom-in hand unlocks at 6, beside earlier hands.
        PrefManager::setCurrentLevel(6);
        PrefManager::setTotalLevelPassed(c.passed);
        open();
        ASSERT_GE(controller->allSourceUI.size(), 4u);
        for (const Ref<SourceUI>& s : controller->allSourceUI) {
            const bool inPair = s->source == HandSource::POTION || s->source == HandSource::BATTERY;
            // With 10 passed this expects potion and battery to be free and the others locked;
            // with 11 the right side is false for every slot.
            EXPECT_EQ(s->forbidden, c.forced && !inPair) << HandSourceName(s->source);
            if (s->forbidden) {
                EXPECT_FALSE(s->contentEnable->activeSelf());
                EXPECT_TRUE(s->contentDisable->activeSelf());
                s->onMouseDown();
                EXPECT_FALSE(s->selected) << "a locked slot takes no touch";
            }
        }
    }
}

TEST_F(ComposeControllerTest, NewMaterialsWearTheBadgeOnOneVisitAndTheRowShowsWithoutADialog) {
    PrefManager::setCurrentLevel(2);              // the fire hand's wood and fire are new
    RemoteConfig::Instance()->source_dialog = 0;  // introductions switched off
    open();
    EXPECT_EQ(controller->allSourceUI.size(), 4u);
    EXPECT_TRUE(slot(HandSource::WOOD)->newFlag->activeSelf());
    EXPECT_TRUE(slot(HandSource::FIRE)->newFlag->activeSelf());
    EXPECT_FALSE(slot(HandSource::ICE)->newFlag->activeSelf());
    EXPECT_EQ(DialogController::instance()->current.get(), nullptr);
    slot(HandSource::WOOD)->onMouseDown();
    EXPECT_FALSE(slot(HandSource::WOOD)->newFlag->activeSelf()) << "a touch takes the badge off";

    // Fire is checked and not wood, because wood lost its badge to the touch. Fire was never
    // touched, so only the earlier visit can have removed its badge.
    open();
    EXPECT_FALSE(slot(HandSource::FIRE)->newFlag->activeSelf()) << "shown on the last visit";
}

TEST_F(ComposeControllerTest, ADueBonusWithoutItsOfferStillLaysOutTheRow) {
    PrefManager::setCurrentLevel(10);
    // A dialog table without the offer.
    overlay.write("Dialogs/DialogController.json", R"({"name": "DialogController", "components": [
        {"type": "DialogController", "baseDialogs": ["Dialogs/DialogUpgradeClient", "",
                                                     "Dialogs/DialogWin", "Dialogs/DialogFail"]}]})");
    LogCapture log;
    open();
    // Guards the test itself: if no bonus were due, the row would be laid out in the ordinary way
    // and the missing offer would not be tried.
    EXPECT_TRUE(LevelManager::Instance().isBonusLevel());
    EXPECT_FALSE(controller->allSourceUI.empty());
    EXPECT_TRUE(log.contains("no bonus offer")) << log.joined();
}

TEST_F(ComposeControllerTest, TwoMaterialsMergeIntoTheirHandAndTheRunStartsFourAndAHalfSecondsOn) {
    open();
    LevelManager& levels = LevelManager::Instance();
    // These values differ from what the run must write, so the checks at the end can tell that it
    // has started: the hand turns from FIRE to ICE, the count from 3 to 0, and the theme from 0 to
    // 1 or 2.
    levels.handType = HandType::FIRE;
    levels.finishSmallLevelCount = 3;
    levels.theme = 0;
    SourceUI* glove = slot(HandSource::RUBBER);
    SourceUI* ice = slot(HandSource::ICE);
    // Ice is touched first and stands first in the label, and its flight is given time to end
    // before the glove is touched.
    ice->onMouseDown();
    seconds(0.25f);
    glove->onMouseDown();
    for (const Ref<SourceUI>& s : controller->allSourceUI) {
        EXPECT_FALSE(s->interactable) << "nothing can be undone once two are chosen";
    }
    seconds(0.2f);  // the second flight has ended: the composition starts 1 s later
    EXPECT_EQ(label(), "Ice  +  Rubber Glove");
    EXPECT_TRUE(controller->effectLeft->activeSelf());
    EXPECT_TRUE(controller->effectRight->activeSelf());
    EXPECT_FALSE(glove->interactable);
    EXPECT_TRUE(controller->composing());
    glove->onMouseDown();
    EXPECT_TRUE(glove->selected) << "a shaking slot cannot be put back";

    // From here the times in the comments count from the start of the composition: 0.25 s for the
    // slots to vanish, 1.85 s for the reveal, 2.35 s for the camera and 4.45 s for the last look
    // before the run. An inserted wait shifts every later check.
    seconds(1.0f);  // t = 0
    EXPECT_FALSE(controller->effectLeft->activeSelf());
    EXPECT_TRUE(controller->composeEffect->activeSelf());
    seconds(0.25f);
    EXPECT_FALSE(glove->gameObject().activeSelf());
    EXPECT_TRUE(controller->sourceComposeEffect->activeSelf());
    EXPECT_EQ(label(), "Ice  +  Rubber Glove");
    seconds(1.6f);  // t = 1.85: the reveal
    EXPECT_EQ(label(), "Ice Hand");
    ASSERT_TRUE(controller->hand);
    EXPECT_EQ(controller->hand->gameObject().name(), "HandICE");
    EXPECT_TRUE(controller->mask->activeSelf());
    seconds(0.5f);
    EXPECT_NEAR(Camera::main()->orthographicSize, 8.4f, 1e-4f);
    EXPECT_NEAR(Camera::main()->transform().position().y, 2.0f, 1e-4f);
    seconds(2.1f);  // t = 4.45
    EXPECT_EQ(levels.handType, HandType::FIRE) << "the run starts at 4.5 s, not before";
    // This carries the clock to 4.55 s, just past the start at 4.5 s.
    seconds(0.1f);
    EXPECT_EQ(levels.handType, HandType::ICE);
    EXPECT_EQ(levels.finishSmallLevelCount, 0);
    EXPECT_TRUE(levels.theme == 1 || levels.theme == 2) << levels.theme;

    std::vector<std::string> sounds = effectsPlayed();
    for (const char* clip : {"sourceClick", "sourceVibrate", "sourceCompose"}) {
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [clip](const std::string& s) {
            // A search for part of the name is enough, so the played name may carry a path around
            // the clip.
            return s.find(clip) != std::string::npos;
        })) << clip;
    }
    // The whole list is compared, so a missing, additional or reordered vibration fails.
    EXPECT_EQ(vibrations(), (std::vector<int>{10, 10, 20}));
}

TEST_F(ComposeControllerTest, TheShownHandSpinsOnceThenShootsAtTheLaserEnd) {
    // A hand with the particle beam, which is aimed once and then left still.
    overlay.write("Hand/Compose/HandProbe.json", R"({"name": "HandProbe", "position": [0, 1, -3],
        "components": [{"type": "HandComposeIceAnim", "laserPrefab1": "Beams/FireLaser",
                        "shootAnchor": "Tip", "shootSound": "Audio/shootFire"}],
        "children": [{"name": "Tip", "position": [0, 0, 1]}]})");
    open();
    // The scene has to be open before the hand is made, because its endAnchor is not in the
    // document above and comes from the scene.
    GameObject* shown = Resources::instantiate("Hand/Compose/HandProbe");
    ASSERT_NE(shown, nullptr);
    auto* hand = shown->getComponent<HandComposeIceAnim>();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->endAnchor) << "the scene's LaserEnd";
    // The spin starts between the checks at 0.45 s and 0.65 s. By 1.15 s it is over and the beam
    // is there, which must not appear before the turn is complete.
    seconds(0.45f);
    EXPECT_FALSE(hand->canRotate);
    EXPECT_EQ(hand->rotateAngles, 0.0f);
    seconds(0.2f);
    EXPECT_TRUE(hand->canRotate);
    EXPECT_FALSE(hand->laser1);
    seconds(0.5f);
    // At least a full turn is asked for, not exactly 360, as the angle grows in steps from frame
    // to frame.
    EXPECT_GE(hand->rotateAngles, 360.0f);
    EXPECT_FALSE(hand->canRotate);
    ASSERT_TRUE(hand->laser1) << "the particle beam of the fire hand";
    EXPECT_FALSE(hand->laser1->autoEnd);
    const glm::vec3 toEnd =
        glm::normalize(hand->endAnchor->transform().position() - shown->transform().position());
    // Both vectors have length 1, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees.
    EXPECT_GT(glm::dot(shown->transform().forward(), toEnd), 0.999f);
    ASSERT_TRUE(hand->audioSource);
    EXPECT_TRUE(hand->audioSource->loop);
}

TEST_F(ComposeControllerTest, RowsOfAnyLengthSitCentredAPlaceApart) {
    farAlong();
    open();
    const std::size_t n = controller->allSourceUI.size();
    ASSERT_GE(n, 4u);
    std::vector<float> xs;
    for (const Ref<SourceUI>& s : controller->allSourceUI) {
        xs.push_back(s->transform().position().x);
        EXPECT_EQ(s->transform().position().y, ComposeController::sourceCenterPos.y);
    }
    // The list is not in order from left to right: on a fresh game slot 0 stands to the right of
    // slot 1. Sorting makes the ends and the neighbours comparable.
    std::sort(xs.begin(), xs.end());
    // In a centred row the outer two lie equally far from the centre, so their sum is twice its x.
    // Four slots stand at -1.5, -0.5, 0.5 and 1.5 places from it, five at -2 to 2, and the offsets
    // cancel in both cases.
    EXPECT_NEAR(xs.front() + xs.back(), 2 * ComposeController::sourceCenterPos.x, 1e-4f);
    for (std::size_t i = 1; i < n; ++i) {
        EXPECT_NEAR(xs[i] - xs[i - 1], ComposeController::sourceDisX, 1e-4f);
    }
}

// The row's looks on a game's first visit: a hand points at what to touch, the slots hop in
// turn, and the name label and the hand keep out of a flying slot's way.
TEST_F(ComposeControllerTest, OnAFirstVisitAHandPointsTheWayAndNothingCoversAFlyingSlot) {
    open();
    auto* row = SceneQuery::findObjectOfType<SourceRowIdle>();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->finger);
    frames(1);
    SourceUI* first = row->pointedSlot();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(row->finger->activeSelf());
    EXPECT_NEAR(row->finger->transform().position().x, first->transform().position().x, 1e-4f);
    EXPECT_GT(row->finger->transform().position().y, first->transform().position().y);

    // Each waiting slot hops, the two at different moments.
    std::vector<float> highest(2, 0.0f);
    std::vector<int> when(2, 0);
    for (int f = 0; f < 160; ++f) {
        frames(1);
        for (std::size_t i = 0; i < 2; ++i) {
            // The hop is read from the local height of the slot's enabled look, since the slot's
            // own transform has to stay at initPos.
            const float y =
                controller->allSourceUI[i]->contentEnable->transform().localPosition().y;
            // The strict comparison keeps the first frame in which the greatest height is reached,
            // so equal peaks of later hops do not move the recorded moment.
            if (y > highest[i]) {
                highest[i] = y;
                when[i] = f;
            }
        }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        // The height is sampled once a frame and can miss the exact top, hence the tolerance.
        EXPECT_NEAR(highest[i], row->hopHeight, 0.02f) << i;
        EXPECT_EQ(controller->allSourceUI[i]->transform().position(),
                  controller->allSourceUI[i]->initPos)
            << "the look hops, the slot and its collider stay";
    }
    EXPECT_NE(when[0], when[1]);

    first->onMouseDown();
    // Three frames fall inside the flight, which is over after the 0.25 s that follow.
    frames(3);
    EXPECT_FALSE(row->finger->activeSelf()) << "no hand while a slot flies";
    seconds(0.25f);
    EXPECT_EQ(label(), ComposeManager::Instance().getSourceDesc(first->source));
    EXPECT_GT(controller->contentTxt->color.a, 0.0f);
    // The row has two slots and one is chosen, so the hand can only move on to the other.
    SourceUI* second = row->pointedSlot();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "then it points at the partner";
    EXPECT_TRUE(row->finger->activeSelf());

    second->onMouseDown();
    frames(3);
    EXPECT_EQ(controller->contentTxt->color.a, 0.0f) << "the label is hidden while it flies past";
    seconds(0.25f);
    EXPECT_GT(controller->contentTxt->color.a, 0.0f);
    // With both materials chosen there is nothing left to point at.
    EXPECT_FALSE(row->finger->activeSelf());
    for (const Ref<GameObject>& gone : row->hideOnCompose) {
        ASSERT_TRUE(gone);
        EXPECT_FALSE(gone->activeSelf()) << gone->name() << " is for choosing only";
    }
}

TEST_F(ComposeControllerTest, OnceALevelIsWonNoHandPoints) {
    PrefManager::setTotalLevelPassed(1);
    open();
    auto* row = SceneQuery::findObjectOfType<SourceRowIdle>();
    ASSERT_NE(row, nullptr);
    // On a first visit the hand was out after a single frame, so half a second is ample for a
    // wrong one to show.
    seconds(0.5f);
    EXPECT_EQ(row->pointedSlot(), nullptr);
    EXPECT_FALSE(row->finger->activeSelf());
}

TEST_F(ComposeControllerTest, TheShelfShowsThePowersMetInColourAndCountsThem) {
    // The language is set before the scene opens so that the caption can be compared word for
    // word.
    LocalizationManager::Instance().setLanguage("English");
    PrefManager::setHandDescShowed("FIRE");
    open();
    auto* shelf = SceneQuery::findObjectOfType<PowerShelf>();
    ASSERT_NE(shelf, nullptr);
    ASSERT_EQ(shelf->icons.size(), 5u);
    for (const Ref<Image>& icon : shelf->icons) {
        const std::string type = icon->gameObject().name();
        // Only FIRE was marked as met, yet ICE counts too, which makes the 2 of 5 in the caption.
        // The icons are told apart by their object names, which are hand types, and a met one is
        // drawn in plain white, leaving its picture untinted.
        const bool met = type == "ICE" || type == "FIRE";
        EXPECT_EQ(icon->color == glm::vec4(1.0f), met) << type;
    }
    EXPECT_EQ(shelf->caption->text, "Your powers 2/5");
    // No frame runs between the switch and the check, so the caption must be rewritten by the
    // switch itself.
    LocalizationManager::Instance().setLanguage("Chinese");
    EXPECT_EQ(shelf->caption->text, "我的超能力 2/5") << "the count follows the language";
}

}  // namespace
}  // namespace glintmoor
