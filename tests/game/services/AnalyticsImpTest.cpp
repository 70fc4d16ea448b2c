/*
 * Calls the analytics front end and then reads AnalyticsLog to see what was sent. The sends go
 * through static functions, so only the last test creates the component, for the version line it
 * logs. The registration test also sets up the state that decides the send: the count of passed
 * levels and the threshold in RemoteConfig. It then checks the completion flag left in
 * KeyValueStore.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/services/analytics/AnalyticsImp.h"
#include "sdk/AnalyticsLog.h"
#include "sdk/EventAnalyticsSdk.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

using Parameters = AnalyticsImp::Parameters;

class AnalyticsImpTest : public ::testing::Test {
protected:
    // "name {attributes}" of every event-analytics event sent so far.
    std::vector<std::string> events() const {
        // Filters on both the SDK and the kind, so lifecycle entries and those of another SDK stay
        // out of the comparison.
        std::vector<std::string> out;
        for (const auto& e : AnalyticsLog::instance().entries()) {
            if (e.sdk == EventAnalyticsSdk::kSdk && e.kind == "event") {
                out.push_back(e.name + " " + e.parameters.dump());
            }
        }
        return out;
    }

    FreshSave save;
    Engine engine;
};

TEST_F(AnalyticsImpTest, AppEventsSendEveryValueAsText) {
    AnalyticsImp::LogAppEvent("none", Parameters());
    AnalyticsImp::LogAppEvent("empty", Parameters::object());
    AnalyticsImp::LogAppEvent(
        "mixed", 3.5f, Parameters{{"level", "ALevel3"}, {"n", 5}, {"f", 1.5}, {"x", nullptr}});
    AnalyticsImp::LogAppEvent("one", "source", 42);
    AnalyticsImp::LogAppEvent("nothing", "source", nullptr);
    // The strings match only if the attributes keep the order they were given in. The number 5
    // becomes "5", 1.5 becomes "1.5" and null an empty text; the 3.5f passed beside the dictionary
    // is not among the attributes.
    EXPECT_EQ(events(),
              (std::vector<std::string>{R"(none {})", R"(empty {})",
                                        R"(mixed {"level":"ALevel3","n":"5","f":"1.5","x":""})",
                                        R"(one {"source":"42"})", R"(nothing {"source":""})"}));
}

TEST_F(AnalyticsImpTest, DictionariesWithoutEntriesConvertToNull) {
    EXPECT_FALSE(AnalyticsImp::dictionary2Parameters(Parameters()));
    EXPECT_FALSE(AnalyticsImp::dictionary2Parameters(Parameters::object()));
    auto converted = AnalyticsImp::dictionary2Parameters(Parameters{{"b", 1}, {"a", "x"}});
    ASSERT_TRUE(converted);
    EXPECT_EQ(*converted, (AnalyticsLog::Attributes{{"b", "1"}, {"a", "x"}}));
}

TEST_F(AnalyticsImpTest, RegistrationGoesOutOnceFromTheThirdWonScene) {
    LogCapture log;
    for (int passed : {1, 2}) {
        PrefManager::setTotalLevelPassed(passed);
        AnalyticsImp::zhuce();
    }
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(KeyValueStore::shared().hasKey(AnalyticsImp::zhuceCompleteKey));

    PrefManager::setTotalLevelPassed(3);
    // 1798761600.25 s plus the offset of 28800 s is 1798790400.25 s, or 1798790400250 ms, the id
    // expected below. The quarter second shows that the fraction is kept.
    Clock::useVirtual(1798761600.25, 28800);
    AnalyticsImp::zhuce();
    // Put back before the assertions, because a failed ASSERT leaves the function at once.
    Clock::useSystem();
    ASSERT_EQ(AnalyticsLog::instance().entries().size(), 1u);
    const auto& sent = AnalyticsLog::instance().entries().front();
    EXPECT_EQ(sent.name, "__register");
    EXPECT_EQ(sent.parameters["userid"], "1798790400250") << "local-clock milliseconds";
    EXPECT_EQ(KeyValueStore::shared().getInt(AnalyticsImp::zhuceCompleteKey), 1);
    EXPECT_TRUE(log.contains("vrd ")) << log.joined();

    // With the threshold at 1 and 9 levels passed the count would allow a send, so the stored flag
    // is what holds the second one back.
    auto config = std::make_shared<RemoteConfig>();
    config->zhuce_level_count = 1;
    RemoteConfig::setInstance(config);
    PrefManager::setTotalLevelPassed(9);
    AnalyticsImp::zhuce();
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(AnalyticsImpTest, TheComponentLogsTheVersionWhenCreated) {
    LogCapture log;
    GameObject::create("Analytics")->addComponent<AnalyticsImp>();
    EXPECT_TRUE(log.contains("vrd versionName:1.0.0")) << log.joined();
}

}  // namespace
}  // namespace glintmoor
