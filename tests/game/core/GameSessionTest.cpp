#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/GameSession.h"
#include "game/core/LevelManager.h"
#include "game/core/MessageManager.h"
#include "game/scenes/GameController.h"
#include "game/ui/CoinManager.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

// A new engine is a new game: nothing of the previous one's run or managers is left.
TEST(GameSessionTest, ANewEngineStartsAFreshGame) {
    FreshSave save;
    int heard = 0;
    {
        Engine engine;
        LevelManager::Instance().finishSmallLevelCount = 5;
        GameController::totalBonusCoinCount() = 40;
        MessageManager::instance().Subscribe(MessageManager::COIN_UPDATE, &heard,
                                             [&heard] { ++heard; });
        GameObject::create("Coins")->addComponent<CoinManager>();
        ASSERT_NE(CoinManager::Instance(), nullptr);
    }
    Engine engine;
    EXPECT_EQ(LevelManager::Instance().finishSmallLevelCount, 0);
    EXPECT_EQ(GameController::totalBonusCoinCount(), 0);
    EXPECT_EQ(CoinManager::Instance(), nullptr);
    MessageManager::instance().Publish(MessageManager::COIN_UPDATE);
    EXPECT_EQ(heard, 0) << "the old game's listener went with it";
}

// A live manager is the session's while its component lives; a required one that the
// persistent object lacks is named, in the order required.
TEST(GameSessionTest, LiveManagersEndWithTheirComponentAndMissingOnesAreNamed) {
    FreshSave save;
    Engine engine;
    GameSession& session = GameSession::current();
    session.require<CoinManager>("CoinManager");
    session.require<GameController>("GameController");
    EXPECT_EQ(session.missingRequired(),
              (std::vector<std::string>{"CoinManager", "GameController"}));

    GameObject* coins = GameObject::create("Coins");
    coins->addComponent<CoinManager>();
    EXPECT_EQ(session.missingRequired(), (std::vector<std::string>{"GameController"}));
    Object::destroy(coins);
    engine.runFrames(1);
    EXPECT_EQ(CoinManager::Instance(), nullptr);
    EXPECT_EQ(session.missingRequired(),
              (std::vector<std::string>{"CoinManager", "GameController"}));
}

}  // namespace
}  // namespace glintmoor
