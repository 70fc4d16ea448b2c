/*
 * Checks how a companion is frozen or killed, what the level makes of it, and when his hint bubble
 * shows. Each test starts from a level that has run one frame with a companion built by hand. It
 * then calls into him or queues a touch, runs frames, and reads his parts, the recorded effects
 * and the controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/PrefManager.h"
#include "game/level_objects/Help.h"
#include "game/scenes/GameController.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

class HelpTest : public LevelFixture {
protected:
    void SetUp() override {
        PrefManager::setSmallLevel("ICE", 2);
        controller = startLevel();
        help = companion();
        // The hint test reads the bubble without running a frame of its own, so it needs this one.
        frames(1);
    }

    // A companion standing on the floor, with his ice block, blood and hint bubble hidden.
    Help* companion() {
        GameObject* body = GameObject::create("Companion");
        body->setTag("Help");
        body->transform().setPosition(glm::vec3(1.0f, 0.0f, 0.0f));
        body->addComponent<Rigidbody>();
        body->addComponent<BoxCollider>()->center = glm::vec3(0.0f, 0.8f, 0.0f);
        auto part = [body](const char* name) {
            GameObject* child = GameObject::create(name, &body->transform());
            child->setActive(false);
            return child;
        };
        // The three parts are assigned after the component is added, so they are in place only
        // from here on, before the next frame runs.
        Help* h = body->addComponent<Help>();
        h->ice = part("Ice");
        h->blood = part("Blood");
        h->guide = part("Guide");
        return h;
    }

    GameController* controller = nullptr;
    Help* help = nullptr;
};

TEST_F(HelpTest, AFrozenCompanionFailsTheLevelASecondLater) {
    engine.service<AudioMixer>().clearEvents();
    Vibrator::instance().clearRequests();
    help->toIce();
    frames(1);
    EXPECT_TRUE(help->isDead());
    EXPECT_TRUE(help->ice->activeSelf());
    EXPECT_EQ(help->gameObject().getComponent<Collider>(), nullptr);
    EXPECT_EQ(help->gameObject().getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Audio/dieMan0"});
    EXPECT_EQ(vibrations(), std::vector<int>{20});

    // One frame has already run, so this stops one frame short of a full second and the next frame
    // completes it.
    seconds(1.0f - 2 * kFrame);
    EXPECT_FALSE(controller->isOver);
    frames(1);
    EXPECT_TRUE(controller->isOver);
    EXPECT_EQ(reports().back(), "progression level001 Fail");
}

TEST_F(HelpTest, AKilledCompanionDiesOnceAndFails) {
    engine.service<AudioMixer>().clearEvents();
    help->Die(true);
    // The opposite argument shows that the second call is ignored: the blood stays on and one
    // sound is played.
    help->Die(false);
    frames(1);
    EXPECT_TRUE(help->blood->activeSelf());
    EXPECT_FALSE(help->ice->activeSelf());
    EXPECT_FALSE(help->gameObject().getComponent<Collider>()->enabled());
    EXPECT_EQ(help->gameObject().getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(effectsPlayed().size(), 1u);
    // Half a second beyond the delay, so that a second failure would also be counted.
    seconds(1.5f);
    EXPECT_EQ(entriesNamed("Level_Fail").size(), 1u);
}

TEST_F(HelpTest, TheHintShowsForTheFirstCompanionEverAndGoesAtTheNextTouch) {
    EXPECT_TRUE(help->guide->activeSelf());
    EXPECT_EQ(KeyValueStore::shared().getInt(Help::guideShowedKey), 1);
    frames(3);
    EXPECT_TRUE(help->guide->activeSelf()) << "until a touch";
    Input::queuePointerDown(glm::vec2(10.0f, 10.0f));
    frames(1);
    EXPECT_FALSE(help->guide->activeSelf());
    Input::queuePointerUp(glm::vec2(10.0f, 10.0f));
    frames(1);

    // The stored key outlives the level, so the next companion's bubble stays hidden.
    startLevel();
    Help* next = companion();
    frames(1);
    EXPECT_FALSE(next->guide->activeSelf());
}

}  // namespace
}  // namespace glintmoor
