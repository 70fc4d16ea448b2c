/*
 * Plays one figure's scripted shooting sequence in the Compose scene and samples it at chosen
 * moments. The test builds a small hierarchy by hand, wires it into the component, starts the
 * sequence with showIdlePrepare and then advances time. The LaserEnd object is the shared state: a
 * shot aims at its position, and its x has changed sign by the time the shot is checked.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/render/LineRenderer.h"
#include "game/beams/Hovl_Laser_new1.h"
#include "game/compose/ForVideoMergeEffect.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

class ForVideoMergeEffectTest : public LevelFixture {};

TEST_F(ForVideoMergeEffectTest, TheFigureGetsReadyThenShootsAtTwoMirroredPoints) {
    ASSERT_TRUE(engine.scenes().loadSceneNow("Compose"));
    frames(1);
    GameObject* end = GameObject::find("LaserEnd");
    ASSERT_NE(end, nullptr);
    const glm::vec3 aim = end->transform().position();
    // A point at x = 0 would be its own mirror image, and the sign checks below would prove
    // nothing.
    ASSERT_GT(aim.x, 0.0f);

    GameObject* figure = GameObject::create("Figure");
    GameObject* idle = GameObject::create("Idle", &figure->transform());
    GameObject* effect = GameObject::create("Effect", &figure->transform());
    effect->setActive(false);
    GameObject* anchor = GameObject::create("Anchor", &figure->transform());
    auto* merge = figure->addComponent<ForVideoMergeEffect>();
    merge->idleMan = idle;
    merge->effectMan = effect;
    merge->shootAnchor = anchor;
    merge->laserPrefab = ResourcePath{"Beams/IceLaser"};
    merge->shootSound = AudioClip::load("Audio/shootIce");
    merge->showIdlePrepare();

    // Elapsed time adds up over the calls: 2.1 s is still idle, 2.2 s shows the effect without a
    // laser, 3.1 s has the first shot and 4.15 s the second.
    seconds(2.1f);
    EXPECT_TRUE(idle->activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(idle->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_FALSE(merge->laser);
    seconds(0.9f);  // the first shot, at the authored point
    ASSERT_TRUE(merge->laser);
    EXPECT_NEAR(merge->laser->Laser->positions.back().x, aim.x, 1e-3f);
    EXPECT_NEAR(end->transform().position().x, -aim.x, 1e-5f);
    // Kept purely to compare addresses with the second laser; it is not dereferenced after the
    // next shot.
    Hovl_Laser_new1* first = merge->laser.get();
    seconds(1.05f);  // the second, at its mirror image
    ASSERT_TRUE(merge->laser);
    EXPECT_NE(merge->laser.get(), first);
    EXPECT_NEAR(merge->laser->Laser->positions.back().x, -aim.x, 1e-3f);
    EXPECT_NEAR(end->transform().position().x, aim.x, 1e-5f);
    ASSERT_TRUE(merge->audioSource);
    EXPECT_TRUE(merge->audioSource->isPlaying());
    seconds(0.55f);  // a shot at the left side stops its sound after half a second
    EXPECT_FALSE(merge->audioSource->isPlaying());
    EXPECT_TRUE(merge->laser->UpdateSaver);
}

}  // namespace
}  // namespace glintmoor
