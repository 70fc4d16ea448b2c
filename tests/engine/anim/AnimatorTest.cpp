/*
 * Plays small controllers on real objects and checks the states, poses and events that result
 * after a counted number of frames. The fixture's frames last 1/64 s, which floats hold exactly,
 * so 16 of them make a quarter second and the expected values can be worked out by hand. Most
 * tests set a trigger, run frames and then read the state name, the animated values and the event
 * log. The log can also run an action from inside an event, which two tests use to look at or
 * change the animator at that moment.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "tests/engine/anim/AnimFixture.h"

namespace glintmoor {
namespace {

using AnimatorTest = AnimFixture;

TEST_F(AnimatorTest, CoverClosesReportsCoveredOnceAndOpens) {
    Animator* a = cover("Cover");
    // Starts at a height the panel has in no clip, so a handler that did not run cannot pass for
    // one that saw 0.
    float yAtEvent = -1.0f;
    log(a).action = [&](const std::string&) { yAtEvent = panelY(a); };

    // One frame lets the default state put its pose on the panel before anything is triggered.
    frames(1);
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_FLOAT_EQ(panelY(a), 10.0f);

    a->setTrigger("start");
    frames(16);  // a quarter second into the half-second close
    EXPECT_EQ(a->currentStateName(), "Closing");
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(panelY(a), 5.0f, 1e-4f);
    EXPECT_TRUE(log(a).calls.empty());

    // Now 32 frames, or 0.5 s, have passed since the trigger. An event at the very end of a clip
    // must fire on the frame that reaches it, not on the one after.
    frames(16);
    EXPECT_EQ(log(a).calls, std::vector<std::string>{"onFadeOutEnd"});
    EXPECT_FLOAT_EQ(yAtEvent, 0.0f) << "the handler sees the covered pose";

    // The exit time of 1 leads on to "Covered". Nearly half a second there shows that the event is
    // not sent again.
    frames(30);
    EXPECT_TRUE(a->isInState("Covered"));
    EXPECT_EQ(log(a).calls.size(), 1u);
    EXPECT_FLOAT_EQ(panelY(a), 0.0f);

    a->setTrigger("end");
    frames(1);
    EXPECT_TRUE(a->isInState("Opening"));
    // The reveal takes 16 frames and 21 have run by now, so its exit time has brought the machine
    // back to "Idle".
    frames(20);
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_FLOAT_EQ(panelY(a), 10.0f);
    EXPECT_EQ(log(a).calls.size(), 1u);
}

TEST_F(AnimatorTest, UnscaledTimeRunsWhileTheGameIsPausedAndNormalWaits) {
    Animator* paused = cover("Paused", Animator::UpdateMode::Normal);
    Animator* unscaled = cover("Unscaled", Animator::UpdateMode::UnscaledTime);
    engine.setTimeScale(0.0f);
    paused->setTrigger("start");
    unscaled->setTrigger("start");

    // 40 frames are 0.625 s of unscaled time, enough for the half-second close and the step to
    // "Covered". The same frames give the normal animator no time at all.
    frames(40);
    EXPECT_EQ(log(unscaled).calls, std::vector<std::string>{"onFadeOutEnd"});
    EXPECT_TRUE(unscaled->isInState("Covered"));
    EXPECT_TRUE(paused->isInState("Idle"));
    EXPECT_TRUE(log(paused).calls.empty());

    engine.setTimeScale(1.0f);
    frames(1);
    EXPECT_TRUE(paused->isInState("Closing")) << "the trigger waited out the pause";
}

TEST_F(AnimatorTest, FieldsComeFromContent) {
    content.write("Anim/Cover.json", kCoverController);
    ASSERT_TRUE(load("Stage", R"({"objects": [{"name": "Cover",
        "components": [{"type": "EventLog"},
                       {"type": "Animator", "controller": "Anim/Cover",
                        "updateMode": "UnscaledTime", "speed": 2}],
        "children": [{"name": "Panel"}]}]})"));
    auto* a = at<Animator>("Cover");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->updateMode, Animator::UpdateMode::UnscaledTime);
    EXPECT_TRUE(a->hasController());

    // The pause makes the result depend on the loaded update mode: had "UnscaledTime" not been
    // read, no event would come.
    engine.setTimeScale(0.0f);
    a->setTrigger("start");
    // 16 frames of 1/64 s at speed 2 advance the clip by 0.5 s, its full length.
    frames(16);  // twice as fast: the half-second close is over in a quarter second
    EXPECT_EQ(log(a).calls, std::vector<std::string>{"onFadeOutEnd"});
}

// One way to cut time into frames, with the event calls it must produce in order.
struct LoopCase {
    std::string label;
    float frameLength;
    int frames;
    std::vector<std::string> expected;
};

// The clip lists its events out of order on purpose: they must fire by time, not by their place in
// the file. The end of one pass and the start of the next fall on the same moment, and both events
// are due then.
TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryPass) {
    content.write("Anim/Spin.json", R"({"defaultState": "Spin",
        "states": {"Spin": {"clip": "Spin"}},
        "clips": {"Spin": {"length": 0.25, "loop": true, "events": [
            {"time": 0.25, "function": "end"}, {"time": 0, "function": "begin"},
            {"time": 0.125, "function": "middle"}]}}})");
    std::vector<std::string> fourPasses;
    for (int i = 0; i < 4; ++i) {
        fourPasses.insert(fourPasses.end(), {"begin", "middle", "end"});
    }
    fourPasses.push_back("begin");  // the fifth pass has just begun at 1 s
    // The single frame of 0.3 s covers a full pass of 0.25 s and 0.05 s of the next. It owes all
    // three events and then "begin" again, with none lost to the long step.
    std::vector<LoopCase> cases = {
        {"one second of short frames", kFrame, 64, fourPasses},
        {"one frame longer than a pass", 0.3f, 1, {"begin", "middle", "end", "begin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Animator* a = animated("Spinner " + c.label, "Anim/Spin");
        frames(c.frames, c.frameLength);
        EXPECT_EQ(log(a).calls, c.expected);
        Object::destroy(&a->gameObject());
        frames(1);
    }
}

TEST_F(AnimatorTest, TriggerSetWhileDisabledFiresOnceEnabled) {
    Animator* a = cover("Cover");
    a->setEnabled(false);
    a->setTrigger("start");
    // Long enough for the whole close to have played if a disabled animator still ran. The trigger
    // must be kept, not acted on or dropped.
    frames(40);
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_TRUE(log(a).calls.empty());

    a->setEnabled(true);
    frames(1);
    EXPECT_TRUE(a->isInState("Closing"));
}

TEST_F(AnimatorTest, UnknownTriggerAndStateAreLoggedAndChangeNothing) {
    Animator* a = cover("Cover");
    frames(1);
    ErrorCapture errors;
    // A name close to the real trigger "start" but used by no transition. The error has to name
    // both the trigger and the object, so that a typing mistake can be traced.
    a->setTrigger("strat");
    a->play("Nowhere");
    frames(40);
    ASSERT_EQ(errors.lines.size(), 2u) << errors.joined();
    EXPECT_NE(errors.lines[0].find("\"strat\""), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("\"Cover\""), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[1].find("\"Nowhere\""), std::string::npos) << errors.lines[1];
    EXPECT_TRUE(a->isInState("Idle"));
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoStatesOverItsDuration) {
    content.write("Anim/Fade.json", R"({"defaultState": "Low",
        "states": {"Low": {"clip": "Low"}, "High": {"clip": "High"}},
        "transitions": [{"from": "Low", "to": "High", "trigger": "go", "duration": 0.25}],
        "clips": {
            "Low": {"curves": [{"property": "Transform.localPosition", "keys": [[0, [0, 0, 0]]]}]},
            "High": {"curves": [{"property": "Transform.localPosition",
                                 "keys": [[0, [0, 10, 0]]]}]}}})");
    Animator* a = animated("Lift", "Anim/Fade");
    frames(1);
    a->setTrigger("go");
    // 8 frames are 0.125 s, half of the fade, so y is midway between 0 and 10. The machine already
    // counts as being in the target state while the blend runs.
    frames(8);
    EXPECT_TRUE(a->isInState("High"));
    EXPECT_TRUE(a->isInTransition());
    EXPECT_NEAR(a->transform().localPosition().y, 5.0f, 1e-4f);
    frames(8);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 10.0f);
}

TEST_F(AnimatorTest, ClipsDriveDescendantsFlagsColoursAndSteppedCurves) {
    content.write("Anim/Show.json", R"({"defaultState": "Show",
        "states": {"Show": {"clip": "Show"}},
        "clips": {"Show": {"length": 1, "curves": [
            {"property": "Transform.localScale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 3]]]},
            {"path": "Badge", "property": "GameObject.active", "keys": [[0, false], [0.5, true]]},
            {"path": "Panel/Icon", "property": "Image.color",
             "keys": [[0, [1, 1, 1, 0]], [1, [1, 1, 1, 1]]]},
            {"path": "Panel", "property": "Transform.localEulerAngles", "interpolation": "step",
             "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 90]]]}]}}})");
    Animator* a = animated("Dialog", "Anim/Show");
    // Curve paths are followed by name from the animator's object, so the children must carry the
    // names in the clip, with "Icon" below "Panel".
    GameObject* badge = GameObject::create("Badge", &a->transform());
    GameObject* panel = GameObject::create("Panel", &a->transform());
    auto* icon = GameObject::create("Icon", &panel->transform())->addComponent<Image>();

    struct Row {
        int frames;
        float scale;
        bool badgeActive;
        float alpha;
        float turn;
    };
    // The frame counts add up: the rows look at 0.25 s and 0.75 s. Scale runs from 1 to 3, giving
    // 1.5 and 2.5. The flag and the stepped turn hold their first key until 0.5 s and then jump,
    // with no value between.
    for (const Row& r : {Row{16, 1.5f, false, 0.25f, 0.0f}, Row{32, 2.5f, true, 0.75f, 90.0f}}) {
        SCOPED_TRACE("after " + std::to_string(r.frames) + " more frames");
        frames(r.frames);
        EXPECT_NEAR(a->transform().localScale().x, r.scale, 1e-4f);
        EXPECT_EQ(badge->activeSelf(), r.badgeActive);
        EXPECT_NEAR(icon->color.a, r.alpha, 1e-4f);
        EXPECT_NEAR(panel->transform().localEulerAngles().z, r.turn, 1e-3f);
    }
}

// At 0.25 s three things are due together: both events and the exit to "Rest". The handler of the
// first restarts the state, which must cancel the other two.
TEST_F(AnimatorTest, HandlerThatMovesTheMachineOnEndsTheStatesEvents) {
    content.write("Anim/Door.json", R"({"defaultState": "Open",
        "states": {"Open": {"clip": "Open"}, "Rest": {}},
        "transitions": [{"from": "Open", "to": "Rest", "exitTime": 1}],
        "clips": {"Open": {"length": 0.25, "events": [
            {"time": 0.25, "function": "opened"}, {"time": 0.25, "function": "later"}]}}})");
    Animator* a = animated("Door", "Anim/Door");
    log(a).action = [a](const std::string& f) {
        if (f == "opened") {
            a->play("Open");
        }
    };
    frames(16);
    EXPECT_EQ(log(a).calls, std::vector<std::string>{"opened"});
    EXPECT_TRUE(a->isInState("Open"));
    // Without the restart the time would be at or near 1. A low value shows that play on the
    // current state rewinds it.
    EXPECT_LT(a->normalizedTime(), 0.1f) << "the replay started over";
}

}  // namespace
}  // namespace glintmoor
