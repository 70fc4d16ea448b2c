#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/services/ads/AdsManager.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

class AdsManagerTest : public ::testing::Test {
protected:
    // Listens like a component: a method bound to its own object.
    struct Listener {
        std::vector<std::string>* journal;
        std::string label;
        void heard(const std::string& from) { journal->push_back(label + " " + from); }
        funsig<std::string> callback() { return funsig<std::string>::bind(this, &Listener::heard); }
    };

    FreshSave save;
    Engine engine;
    std::vector<std::string> journal;
};

TEST_F(AdsManagerTest, TheRewardIsToldAfterTheCloseOnceAndOnTheMainThread) {
    AdsManager& ads = AdsManager::Instance();
    EXPECT_EQ(&AdsManager::Instance(), &ads);
    EXPECT_EQ(ads.gameObject().name(), "AdsManager");
    Listener close{&journal, "close"};
    Listener reward{&journal, "reward"};
    ads.onRewardVideoClose.add(close.callback());
    ads.onRewardVideoComplete.add(reward.callback());

    ads.videoFrom = "skip";
    ads.TimeScalePre = 1.0f;
    Time::setTimeScale(0.0f);
    ads.onRewardVideoComplete1();
    ads.onRewardVideoClose1();
    EXPECT_TRUE(journal.empty()) << "nothing runs on the notifying call";
    engine.runFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"close skip", "reward skip"}));
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Closed early: no reward; and the last reward is not paid again.
    ads.videoFrom = "bonus";
    ads.onRewardVideoClose1();
    engine.runFrames(1);
    EXPECT_EQ(journal.back(), "close bonus");
    EXPECT_EQ(journal.size(), 3u);

    ads.onRewardVideoComplete.remove(reward.callback());
    ads.videoFrom = "skip";
    ads.onRewardVideoComplete1();
    ads.onRewardVideoClose1();
    engine.runFrames(1);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_FALSE(ads.rewarded);
}

}  // namespace
}  // namespace glintmoor
