/*
 * Checks tweens, which move a value to a target over time, by running a counted number of frames
 * and comparing the value with one worked out by hand. A small component supplies the number to
 * move and counts completions, while the later tests move transforms directly. A tween is set up
 * by chained calls and then advances with the engine's frames, so nothing changes until a frame
 * runs. The tests also cover how a tween ends: by reaching its time, by being killed, or by losing
 * its owner. 64 of the fixture's frames make one second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

// Owns a number that tweens move.
class Holder : public Component {
public:
    float value = 0.0f;
    int completions = 0;

    // The component passes itself as owner because both lambdas use its memory: the tween has to
    // end with it. No ease is set here, so tests that check a value partway choose one themselves.
    Tween tweenTo(float target, float duration) {
        return Tween::to(
            *this, [this] { return value; }, [this](float v) { value = v; }, target, duration);
    }
    // Adds to the counter instead of setting a flag, so a completion reported twice would be
    // noticed.
    Tween tweenToCounting(float target, float duration) {
        return tweenTo(target, duration).onComplete([this] { ++completions; });
    }
};

class TweenTest : public EngineFixture {
protected:
    Holder* holder(const std::string& name = "Holder") {
        return GameObject::create(name)->addComponent<Holder>();
    }
};

// An ease with its value at half time, where 0 is the start and 1 the target. The back and elastic
// curves leave that range there.
struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;
};

TEST_F(TweenTest, EasesShapeAFloatTweenFromStartToTarget) {
    const std::vector<EaseCase> cases = {
        {Ease::Linear, "Linear", 0.5f},
        {Ease::InQuad, "InQuad", 0.25f},
        {Ease::OutQuad, "OutQuad", 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.5f},
        {Ease::InCubic, "InCubic", 0.125f},
        {Ease::OutCubic, "OutCubic", 0.875f},
        {Ease::InOutSine, "InOutSine", 0.5f},
        {Ease::OutBack, "OutBack", 1.0876975f},
        {Ease::InBack, "InBack", -0.0876975f},
        {Ease::OutBounce, "OutBounce", 0.765625f},
        {Ease::OutElastic, "OutElastic", 1.015625f},
    };
    std::vector<Holder*> holders;
    for (const auto& c : cases) {
        Holder* h = holder(c.name);
        // Start and target are neither 0 nor 1, so the eased fraction must really be scaled:
        // InQuad at half time gives 2 + 4 * 0.25 = 3, and OutBack overshoots the target with about
        // 6.35.
        h->value = 2.0f;
        h->tweenTo(6.0f, 1.0f).setEase(c.ease);
        holders.push_back(h);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FLOAT_EQ(applyEase(cases[i].ease, 0.0f), 0.0f);
        EXPECT_NEAR(applyEase(cases[i].ease, 0.5f), cases[i].atHalf, 1e-5f);
        EXPECT_FLOAT_EQ(applyEase(cases[i].ease, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(holders[i]->value, 2.0f) << "nothing moves before the first frame";
    }
    frames(32);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(holders[i]->value, 2.0f + 4.0f * cases[i].atHalf, 1e-4f);
    }
    frames(32);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Compared almost exactly, since even the curves that overshoot or bounce must finish on
        // the target.
        EXPECT_FLOAT_EQ(holders[i]->value, 6.0f);
    }
}

TEST_F(TweenTest, CompletesOnceAtItsEndAndCompletionsMayChainTweens) {
    Holder* h = holder();
    int secondDone = 0;
    // Declared outside the callback, which assigns it by reference, so the handle is still there
    // to check after the callback has returned.
    Tween second;
    Tween first = h->tweenTo(1.0f, 1.0f).onComplete([&] {
        ++h->completions;
        second = h->tweenTo(0.0f, 0.25f).setEase(Ease::Linear).onComplete([&] { ++secondDone; });
    });
    // One frame short of the full second, to show that completion does not come early.
    frames(63);
    EXPECT_EQ(h->completions, 0);
    EXPECT_TRUE(first.isActive());
    frames(1);
    EXPECT_EQ(h->completions, 1);
    EXPECT_TRUE(first.isComplete());
    EXPECT_FALSE(first.isActive());
    EXPECT_FLOAT_EQ(h->value, 1.0f);
    EXPECT_TRUE(second.isActive());

    // The chained tween lasts 16 frames, so 8 of them bring it from 1 to 0.5. The frame in which
    // it was created has not moved it.
    frames(8);
    EXPECT_NEAR(h->value, 0.5f, 1e-5f);
    frames(30);
    EXPECT_EQ(h->completions, 1);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FLOAT_EQ(h->value, 0.0f);
    // Both tweens are finished, and the manager must have let go of them, or they would pile up as
    // the game runs.
    EXPECT_EQ(engine.service<TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTest, EndsOnTheFrameThatReachesItsDurationAtAnyFrameLength) {
    // The game's 1/60 s and odd phone frame lengths, none of which sums exactly in float.
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 0.017f, 0.033f}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " s");
        Holder* h = holder();
        h->tweenToCounting(1.0f, 1.0f).setEase(Ease::Linear);
        // The number of frames needed to reach one second: 0.017 s gives 58.8, so 59. The small
        // amount taken off keeps a quotient a hair above a whole number from being rounded up to
        // one frame too many.
        const int due = static_cast<int>(std::ceil(1.0 / static_cast<double>(frame) - 1e-6));
        // Stops one frame before the end is due, so together with the single frame below it pins
        // completion to one exact frame.
        engine.runFrames(due - 1, frame);
        EXPECT_EQ(h->completions, 0);
        EXPECT_LT(h->value, 1.0f);
        engine.runFrames(1, frame);
        EXPECT_EQ(h->completions, 1);
        EXPECT_EQ(h->value, 1.0f) << "the last frame lands on the target itself";
        Object::destroyImmediate(&h->gameObject());
    }
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
    Holder* h = holder();
    // The delay and the tween each last 32 frames, so the checks below fall at the end of the
    // delay, halfway through the movement and at its end.
    h->tweenTo(10.0f, 0.5f).setEase(Ease::Linear).setDelay(0.5f);
    frames(16);
    h->value = 4.0f;  // changed during the delay: the tween starts from here
    frames(16);
    EXPECT_FLOAT_EQ(h->value, 4.0f);
    // Halfway from the changed start: 4 + (10 - 4) * 0.5 = 7. A start read when the tween was
    // created would give 5.
    frames(16);
    EXPECT_NEAR(h->value, 7.0f, 1e-4f);
    frames(16);
    EXPECT_FLOAT_EQ(h->value, 10.0f);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTheGameIsPaused) {
    Holder* scaled = holder("Scaled");
    Holder* unscaled = holder("Unscaled");
    Tween a = scaled->tweenToCounting(1.0f, 0.5f);
    // Passing true makes this tween count unscaled time, so a time scale of 0 does not hold it.
    // The other one stays active and simply waits.
    Tween b = unscaled->tweenToCounting(1.0f, 0.5f).setUpdate(true);
    engine.setTimeScale(0.0f);
    frames(32);
    EXPECT_FLOAT_EQ(scaled->value, 0.0f);
    EXPECT_TRUE(a.isActive());
    EXPECT_FLOAT_EQ(unscaled->value, 1.0f);
    EXPECT_EQ(unscaled->completions, 1);
}

// Two tweens run side by side: one owned by the component, one by the object's transform.
// Destroying the component must end the first alone, destroying the object must end both.
TEST_F(TweenTest, DestroyedOwnerEndsTheTweenWithoutItsCompletion) {
    struct Row {
        const char* label;
        bool destroyObject;  // else only the owning component
    };
    for (const Row& r : {Row{"component", false}, Row{"object", true}}) {
        SCOPED_TRACE(r.label);
        GameObject* g = GameObject::create("Owner");
        Holder* h = g->addComponent<Holder>();
        // Kept outside the owner, which is freed at the end of the frame.
        float value = 0.0f;
        int done = 0;
        int moveDone = 0;
        Tween t = Tween::to(
                      *h, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                      .onComplete([&] { ++done; });
        Tween move =
            Tween::move(g->transform(), {5.0f, 0.0f, 0.0f}, 1.0f).onComplete([&] { ++moveDone; });
        frames(16);
        float frozen = value;
        if (r.destroyObject) {
            Object::destroy(g);
        } else {
            Object::destroy(h);
        }
        // Checked before any further frame: the tween counts as ended as soon as its owner is
        // marked for destruction, even though the memory is freed later.
        EXPECT_FALSE(t.isActive());
        // 76 frames in total, more than the 64 a tween needs, so one that had survived would have
        // moved on and completed by now.
        frames(60);
        EXPECT_FLOAT_EQ(value, frozen);
        EXPECT_EQ(done, 0);
        EXPECT_FALSE(t.isComplete());
        EXPECT_EQ(moveDone, r.destroyObject ? 0 : 1) << "a move belongs to the object";
        // In the other row the object is already gone and its pointer must not be used again.
        if (!r.destroyObject) {
            Object::destroy(g);
            frames(1);
        }
    }
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesOnRequest) {
    Holder* stopped = holder("Stopped");
    Holder* finished = holder("Finished");
    Tween a = stopped->tweenToCounting(1.0f, 1.0f).setEase(Ease::Linear);
    Tween b = finished->tweenToCounting(1.0f, 1.0f).setEase(Ease::Linear);
    frames(16);
    // A plain kill leaves the value where it is, here a quarter of the way, and reports nothing.
    // With true it jumps to the target and runs the completion callback.
    a.kill();
    b.kill(true);
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(a.isComplete());
    EXPECT_NEAR(stopped->value, 0.25f, 1e-5f);
    EXPECT_EQ(stopped->completions, 0);
    EXPECT_TRUE(b.isComplete());
    EXPECT_FLOAT_EQ(finished->value, 1.0f);
    EXPECT_EQ(finished->completions, 1);

    // Killing a finished tween again must change nothing, or its completion would be counted
    // twice.
    b.kill(true);
    frames(64);
    EXPECT_NEAR(stopped->value, 0.25f, 1e-5f);
    EXPECT_EQ(finished->completions, 1);
}

TEST_F(TweenTest, TransformTweensReachWorldLocalAndScaleTargets) {
    GameObject* parent = GameObject::create("Parent");
    // The parent's offset sets world and local positions apart. The mover starts at world x 10, is
    // at 11 halfway and ends at 12, which is 2 in local terms.
    parent->transform().setPosition({10.0f, 0.0f, 0.0f});
    GameObject* mover = GameObject::create("Mover", &parent->transform());
    GameObject* local = GameObject::create("Local", &parent->transform());
    GameObject* grower = GameObject::create("Grower");
    grower->transform().setLocalScale({1.0f, 2.0f, 3.0f});

    Tween::move(mover->transform(), {12.0f, 2.0f, 0.0f}, 0.5f).setEase(Ease::Linear);
    Tween::moveLocal(local->transform(), {1.0f, 1.0f, 1.0f}, 0.5f);
    // One number serves as the target for all three axes, so z goes from 3 to 2 and passes 2.5
    // halfway.
    Tween::scale(grower->transform(), 2.0f, 0.5f).setEase(Ease::Linear);
    frames(16);
    EXPECT_NEAR(mover->transform().position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(grower->transform().localScale().z, 2.5f, 1e-4f);
    frames(16);
    EXPECT_EQ(mover->transform().position(), glm::vec3(12.0f, 2.0f, 0.0f));
    EXPECT_EQ(mover->transform().localPosition(), glm::vec3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(local->transform().localPosition(), glm::vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(grower->transform().localScale(), glm::vec3(2.0f));
}

// The strength is also the limit checked on each axis. With useFloat, its x alone is passed as a
// single number, and the z of 0 then says that such a shake must leave depth untouched.
struct ShakeCase {
    const char* label;
    glm::vec3 strength;
    bool useFloat;
    bool snapping;
    bool fadeOut;
};

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndReturnsToItsStart) {
    const std::vector<ShakeCase> cases = {
        {"number: the x-y plane", glm::vec3(0.4f, 0.4f, 0.0f), true, false, true},
        {"vector, fading", glm::vec3(0.5f, 0.3f, 0.2f), false, false, true},
        {"vector, steady", glm::vec3(0.5f, 0.3f, 0.2f), false, false, false},
        {"snapping", glm::vec3(3.0f, 3.0f, 3.0f), false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* g = GameObject::create("Camera");
        const glm::vec3 start(1.0f, 2.0f, -10.0f);
        g->transform().setLocalPosition(start);
        Tween t = c.useFloat ? Tween::shakePosition(g->transform(), 1.0f, c.strength.x, 60, 90.0f,
                                                    c.snapping, c.fadeOut)
                             : Tween::shakePosition(g->transform(), 1.0f, c.strength, 60, 90.0f,
                                                    c.snapping, c.fadeOut);
        // Keeps the largest offset seen on each axis, along with the largest jolt in the first 16
        // frames and in the last 15. Comparing these two shows whether the shake fades.
        glm::vec3 reach(0.0f);
        float early = 0.0f;
        float late = 0.0f;
        // 63 frames, one less than the shake lasts, because the last one puts the object back and
        // is checked separately.
        for (int frame = 0; frame < 63; ++frame) {
            frames(1);
            glm::vec3 offset = g->transform().localPosition() - start;
            reach = glm::max(reach, glm::abs(offset));
            float size = glm::length(offset);
            if (frame < 16) {
                early = std::max(early, size);
            } else if (frame >= 48) {
                late = std::max(late, size);
            }
            if (c.snapping) {
                // The start has whole coordinates, so jolts snapped to whole numbers must leave
                // the position whole too.
                glm::vec3 p = g->transform().localPosition();
                EXPECT_EQ(p, glm::round(p)) << "frame " << frame;
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(reach[axis], c.strength[axis] + 1e-5f) << "axis " << axis;
        }
        // A shake that did nothing would pass the limits above, so some real movement is required:
        // for the first case about 0.17 of a possible 0.57.
        EXPECT_GT(glm::length(reach), 0.3f * glm::length(c.strength)) << "it did shake";
        if (c.fadeOut) {
            EXPECT_LT(late, early) << "the jolts die down";
        }
        frames(1);
        EXPECT_TRUE(t.isComplete());
        // Exact equality, because an error left behind by each shake would add up and let the
        // camera drift.
        EXPECT_EQ(g->transform().localPosition(), start);
        Object::destroy(g);
    }
}

TEST_F(TweenTest, ShakeFollowsTheSeededGenerator) {
    GameObject* g = GameObject::create("Camera");
    // Records one whole shake, frame by frame, from a given seed. The position is reset and the 32
    // frames last the full half second, so no earlier shake is still running when the next call
    // begins.
    auto path = [&](std::uint32_t seed) {
        Random::seed(seed);
        g->transform().setLocalPosition(glm::vec3(0.0f));
        Tween::shakePosition(g->transform(), 0.5f, 0.5f, 30, 90.0f, false, true);
        std::vector<glm::vec3> points;
        for (int i = 0; i < 32; ++i) {
            frames(1);
            points.push_back(g->transform().localPosition());
        }
        return points;
    };
    std::vector<glm::vec3> first = path(7);
    // The same seed must repeat the path exactly, without tolerance, and a different seed must
    // change it. Together they show that the jolts come from the seeded generator.
    EXPECT_EQ(path(7), first);
    EXPECT_NE(path(8), first);
}

}  // namespace
}  // namespace glintmoor
