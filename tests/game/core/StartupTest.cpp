#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/PrefManager.h"
#include "game/scenes/LoadingController.h"
#include "sdk/ProgressionAnalyticsSdk.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

// Half a second before local midnight at UTC+8, so that a day read from anywhere but the
// game's clock shows.
constexpr std::int64_t kInstallDay = 20833;
constexpr std::int64_t kUtcOffset = 8 * 3600;
constexpr double kLastHalfSecondOfTheDay =
    static_cast<double>((kInstallDay + 1) * 86400 - kUtcOffset) - 0.5;

// The device reports no network unless a test serves the document itself; the local clock is
// the virtual one and moves only when a test moves it.
class StartupTest : public LevelFixture {
protected:
    StartupTest() { Clock::useVirtual(kLastHalfSecondOfTheDay, kUtcOffset); }
    ~StartupTest() override { Clock::useSystem(); }

    ScopedEnv offline_{"GLINTMOOR_NET_OFFLINE", "1"};
};

std::string activeScene(Engine& engine) {
    return engine.scenes().activeScene().name();
}

TEST_F(StartupTest, SplashStartsTheAnalyticsAndOpensLoadingOneSecondAfterItsFirstFrame) {
    ASSERT_TRUE(engine.scenes().loadSceneNow("Splash"));
    EXPECT_TRUE(ProgressionAnalyticsSdk::instance().isInitializing());
    frames(1 + 63);
    EXPECT_EQ(activeScene(engine), "Splash");
    frames(1);
    EXPECT_EQ(activeScene(engine), "Loading");
}

TEST_F(StartupTest, FirstStartStoresVersionAndInstallDayAndOpensComposeAfterASecond) {
    LogCapture log;
    KeyValueStore& store = KeyValueStore::shared();
    ASSERT_FALSE(store.hasKey("UserInstallTime"));
    ASSERT_TRUE(engine.scenes().loadSceneNow("Loading"));
    frames(1);
    EXPECT_EQ(store.getString(LoadingController::versionKey), "1.0.0");
    EXPECT_TRUE(store.hasKey("UserInstallTime"));
    EXPECT_EQ(PrefManager::getUserInstallTime(), kInstallDay);
    EXPECT_TRUE(log.contains("vrd 无网络,不加载云配")) << log.joined();

    // Without network the refresh is over at once; the minimum wait still holds the screen.
    frames(63);
    EXPECT_EQ(activeScene(engine), "Loading");
    frames(1);
    EXPECT_EQ(activeScene(engine), "Compose");
    EXPECT_NE(GameObject::find("AdsManager"), nullptr) << "the ads check ran";

    // The persistent object came with the first controller and is not made twice.
    int persistent = 0;
    engine.forEachObject([&](GameObject& g) { persistent += g.name() == "DontDestroy"; });
    EXPECT_EQ(persistent, 1);
    EXPECT_NE(GameObject::find("SceneAnimCover"), nullptr);
}

TEST_F(StartupTest, LaterStartsRewriteOnlyAChangedVersionAndNeverTheInstallDay) {
    struct Case {
        std::string stored;
        bool versionWritten;
    };
    for (const Case& c : {Case{"0.9.0", true}, Case{"1.0.0", false}}) {
        SCOPED_TRACE(c.stored);
        KeyValueStore& store = KeyValueStore::shared();
        store.setString(LoadingController::versionKey, c.stored);
        store.setInt("UserInstallTime", 12345);
        std::vector<std::string> written;
        std::size_t listener = store.addWriteListener(
            [&](const std::string& key, KeyValueStore::WriteState) { written.push_back(key); });
        ASSERT_TRUE(engine.scenes().loadSceneNow("Loading"));
        frames(1);
        store.removeWriteListener(listener);
        EXPECT_EQ(store.getString(LoadingController::versionKey), "1.0.0");
        EXPECT_EQ(PrefManager::getUserInstallTime(), 12345);
        EXPECT_EQ(std::count(written.begin(), written.end(), LoadingController::versionKey),
                  c.versionWritten ? 1 : 0);
    }
}

}  // namespace
}  // namespace glintmoor
