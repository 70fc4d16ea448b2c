/*
 * Follows a coin payout from addCoin() to the saved balance. The coins fly for 0.8333333 s of game
 * time, buzzing on the way, and only then does the balance rise, the callback run and the shared
 * effect hide. The fixture sets up the game, instantiates the CoinManager object and steps the
 * engine in fixed frames, so the tests can look just before and just after a landing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Resources.h"
#include "engine/ui/Text.h"
#include "game/core/PrefManager.h"
#include "game/setup/GameSetup.h"
#include "game/ui/CoinManager.h"
#include "sdk/Vibrator.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

// The payout as the surviving object carries it, on a fresh save. Frames are 1/64 s.
class CoinManagerTest : public ::testing::Test {
protected:
    // A power of two, so frame times add up without rounding error.
    static constexpr float kFrame = 1.0f / 64.0f;

    CoinManagerTest() {
        EXPECT_TRUE(GameSetup::init());
        Resources::instantiate("DontDestroy/CoinManager");
        coins = CoinManager::Instance();
    }
    // This body runs before the members are destroyed, so the cached content is cleared while the
    // engine still lives.
    ~CoinManagerTest() override { ContentLoader::clearCache(); }

    // Adding a half rounds to the nearest whole frame: 0.8 s is 51.2 frames and runs 51, about
    // 0.797 s.
    void seconds(float s) { engine.runFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    bool effectShowing() const {
        return coins->addCoinEffect && coins->addCoinEffect->activeSelf();
    }
    std::size_t vibrations() { return Vibrator::instance().requests().size(); }

    FreshSave save;
    Engine engine;
    CoinManager* coins = nullptr;
};

TEST_F(CoinManagerTest, APayoutMadeWhileTimeIsFrozenLandsOnlyOnceTimeRunsAgain) {
    ASSERT_NE(coins, nullptr);
    int landed = 0;
    Time::setTimeScale(0.0f);
    coins->addCoin(50, [&landed] { ++landed; });
    EXPECT_TRUE(effectShowing());
    seconds(3.0f);
    EXPECT_EQ(PrefManager::getcoin(), 0);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(vibrations(), 0u);

    Time::setTimeScale(1.0f);
    seconds(0.8f);
    EXPECT_EQ(PrefManager::getcoin(), 0) << "the coins are still flying";
    EXPECT_GT(vibrations(), 0u) << "the buzzing starts before they land";
    // Six more frames make 57, or 0.89 s, which is past the landing.
    seconds(0.1f);
    EXPECT_EQ(PrefManager::getcoin(), 50);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(effectShowing());
    seconds(1.0f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(vibrations(), static_cast<std::size_t>(CoinManager::vibrateFrames));
    for (const auto& request : Vibrator::instance().requests()) {
        EXPECT_EQ(request.milliseconds, 10);
    }
}

// At the game's own 1/60 s the payout's 0.8333333 s are exactly fifty frames, which float sums
// reach only within a rounding error.
TEST_F(CoinManagerTest, AtTheGamesFrameRateTheBalanceRisesOnTheFiftiethFrame) {
    ASSERT_NE(coins, nullptr);
    coins->addCoin(50, nullptr);
    engine.runFrames(49, 1.0f / 60.0f);
    EXPECT_EQ(PrefManager::getcoin(), 0);
    engine.runFrames(1, 1.0f / 60.0f);
    EXPECT_EQ(PrefManager::getcoin(), 50);
}

TEST_F(CoinManagerTest, TwoPayoutsBothLandAndTheFirstToLandPutsTheEffectAway) {
    ASSERT_NE(coins, nullptr);
    coins->addCoin(30, nullptr);
    seconds(0.25f);
    coins->addCoin(20, nullptr);
    // The first payout has now run 16 + 38 = 54 frames, 0.84 s, and has landed. The second has run
    // 38, 0.59 s, and is still on its way although the effect is already hidden.
    seconds(0.6f);
    EXPECT_EQ(PrefManager::getcoin(), 30);
    EXPECT_FALSE(effectShowing()) << "shared by both payouts";
    seconds(0.25f);
    EXPECT_EQ(PrefManager::getcoin(), 50);
    seconds(0.5f);
    EXPECT_EQ(vibrations(), 2u * CoinManager::vibrateFrames) << "each payout buzzes";
}

// A balance near the top of the range (an old save, an edited one) must not wrap to a debt.
TEST_F(CoinManagerTest, APayoutOnABalanceNearTheTopStaysAtTheTop) {
    ASSERT_NE(coins, nullptr);
    constexpr int top = std::numeric_limits<int>::max();
    PrefManager::setcoin(top - 10);
    // The balance is 10 below the top, so the full 50 would pass it by 40; the sum stops at the
    // top and the surplus is lost.
    coins->addCoin(50, nullptr);
    seconds(1.0f);
    EXPECT_EQ(PrefManager::getcoin(), top);
    coins->addCoin(1, nullptr);
    seconds(1.0f);
    EXPECT_EQ(PrefManager::getcoin(), top);
    CoinManager::useCoin(5);
    EXPECT_EQ(PrefManager::getcoin(), top - 5);
}

TEST_F(CoinManagerTest, NoBuzzingWithTheVibrateSwitchOff) {
    ASSERT_NE(coins, nullptr);
    PrefManager::setVibrateEnable(false);
    coins->addCoin(10, nullptr);
    // Well past the landing, so a count of zero cannot mean that the buzzing is still to come.
    seconds(1.5f);
    EXPECT_EQ(PrefManager::getcoin(), 10);
    EXPECT_EQ(vibrations(), 0u);
}

TEST_F(CoinManagerTest, TheCoinLabelShowsTheBalanceFromItsFirstFrameAndFollowsIt) {
    PrefManager::setcoin(120);
    GameObject* label = Resources::instantiate("UI/CoinLabel");
    ASSERT_NE(label, nullptr);
    Transform* count = label->transform().find("Plate/Count");
    ASSERT_NE(count, nullptr);
    Text* text = count->gameObject().getComponent<Text>();
    engine.runFrames(1, kFrame);
    EXPECT_EQ(text->text, "120");
    // Spending does not look at the balance: callers check first.
    CoinManager::useCoin(125);
    // No frame runs between the spending and this check, so the label has to change within
    // useCoin() itself.
    EXPECT_EQ(text->text, "-5");
}

}  // namespace
}  // namespace glintmoor
