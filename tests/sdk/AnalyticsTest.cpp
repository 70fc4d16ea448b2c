/*
 * Drives the analytics SDK wrappers as a game would and checks what comes out in three places: the
 * JSON-lines file, the listeners and the in-memory entries. The wrappers are shared instances, so
 * a fixture gives each test its own data directory through an environment variable, captures log
 * text and owns the engine whose ticks deliver set-up callbacks. Calls go in through the wrappers,
 * or straight into AnalyticsLog for the long session, and the file is then read back and compared
 * as parsed JSON. The environment must be set before the first event is written.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/AnalyticsLog.h"
#include "sdk/AppAnalyticsSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/EventAnalyticsSdk.h"
#include "sdk/ProgressionAnalyticsSdk.h"
#include "sdk/SocialSdk.h"

namespace glintmoor {
namespace {

using Json = nlohmann::ordered_json;
using Progression = ProgressionAnalyticsSdk;

// A data directory of the test's own, so the file holds only this test's lines, and the log
// lines it writes.
class SdkAnalyticsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the engine already exists when the variable is
    // set; the tests rely on the directory being looked up later than that.
    SdkAnalyticsTest() {
        dir_ = (std::filesystem::temp_directory_path() / "glintmoor-analytics-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer it is given, so dir_ holds the
        // real directory name afterwards.
        if (mkdtemp(dir_.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        const char* previous = std::getenv("GLINTMOOR_DATA_DIR");
        previous_ = previous != nullptr ? previous : "";
        setenv("GLINTMOOR_DATA_DIR", dir_.c_str(), 1);
        logId_ = Log::addListener(
            [this](Log::Level, std::string_view line) { logLines.emplace_back(line); });
    }
    // The body runs before the members are destroyed. Removing the listener first matters because
    // it captures this and appends to logLines, which must not happen once that vector is gone.
    ~SdkAnalyticsTest() override {
        Log::removeListener(logId_);
        setenv("GLINTMOOR_DATA_DIR", previous_.c_str(), 1);
        // With an error_code, a failed removal is ignored instead of throwing, and an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A missing file gives an empty vector, because the stream fails to open and getline stops at
    // once; tests use that to show nothing was written. A blank or malformed line makes parse
    // throw, which fails the test.
    std::vector<Json> fileLines() const {
        std::vector<Json> out;
        std::ifstream in(dir_ + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            out.push_back(Json::parse(line));
        }
        return out;
    }
    bool logged(std::string_view text) const {
        for (const auto& l : logLines) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::string dir_;
    std::string previous_;
    std::size_t logId_ = 0;
    std::vector<std::string> logLines;
    Engine engine;
};

TEST_F(SdkAnalyticsTest, EveryCallIsOneLineInTheFileAndOneEntryForListeners) {
    std::vector<AnalyticsLog::Entry> heard;
    AnalyticsLog::instance().addListener([&](const AnalyticsLog::Entry& e) { heard.push_back(e); });

    Progression::instance().initialize();
    EventAnalyticsSdk::instance().onEvent("Level_Started", {{"level", "ALevel3"}, {"a", "1"}});
    EventAnalyticsSdk::instance().onEvent("AD_Show_RewardVideo");
    EventAnalyticsSdk::instance().onPause();
    Progression::instance().addDesignEvent("StartBySence", {{"level", "ALevel3"}});
    Progression::instance().addProgressionEvent(Progression::ProgressionStatus::Fail, "level007");
    Progression::instance().addAdEvent(Progression::AdAction::Show,
                                       Progression::AdType::RewardedVideo, "max", "skip");
    AppAnalyticsSdk::instance().logEvent("event_1");
    AttributionSdk::instance().start("app-token-123");
    AttributionSdk::instance().trackEvent("ab12cd");

    // One object per call above, in call order. The token passed to start appears nowhere in its
    // line: name and parameters are both empty.
    const std::vector<Json> expected = {
        {{"sdk", "progressionAnalytics"},
         {"kind", "initialize"},
         {"name", ""},
         {"parameters", Json::object()}},
        {{"sdk", "eventAnalytics"},
         {"kind", "event"},
         {"name", "Level_Started"},
         {"parameters", {{"level", "ALevel3"}, {"a", "1"}}}},
        {{"sdk", "eventAnalytics"},
         {"kind", "event"},
         {"name", "AD_Show_RewardVideo"},
         {"parameters", Json::object()}},
        {{"sdk", "eventAnalytics"},
         {"kind", "lifecycle"},
         {"name", "pause"},
         {"parameters", Json::object()}},
        {{"sdk", "progressionAnalytics"},
         {"kind", "design"},
         {"name", "StartBySence"},
         {"parameters", {{"customFields", {{"level", "ALevel3"}}}, {"mergeFields", false}}}},
        {{"sdk", "progressionAnalytics"},
         {"kind", "progression"},
         {"name", "level007"},
         {"parameters", {{"status", "Fail"}}}},
        {{"sdk", "progressionAnalytics"},
         {"kind", "ad"},
         {"name", "Show"},
         {"parameters",
          {{"adType", "RewardedVideo"}, {"adNetwork", "max"}, {"placement", "skip"}}}},
        {{"sdk", "appAnalytics"},
         {"kind", "event"},
         {"name", "event_1"},
         {"parameters", Json::object()}},
        {{"sdk", "attribution"}, {"kind", "start"}, {"name", ""}, {"parameters", Json::object()}},
        {{"sdk", "attribution"},
         {"kind", "event"},
         {"name", "ab12cd"},
         {"parameters", Json::object()}},
    };
    // Ordered comparison: attributes keep the order the caller gave.
    EXPECT_EQ(fileLines(), expected);
    // A fatal check, since the loop below indexes expected by heard's positions and would run past
    // its end if more entries had been heard.
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(Json::parse(AnalyticsLog::toLine(heard[i])), expected[i]);
    }
    EXPECT_EQ(AnalyticsLog::instance().entries().size(), expected.size());

    // Searches the raw text rather than parsed fields, so the token would be found under any key.
    std::ifstream in(dir_ + "/analytics.jsonl");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("app-token-123"), std::string::npos) << "the app token stays secret";
}

// Walks through three stages: calls before set-up, which leave a log message but no line in the
// file; set-up requested but not yet answered; and set-up answered after one tick.
TEST_F(SdkAnalyticsTest, SetUpAnswersOnALaterFrameAndCallsBeforeItAreRefused) {
    Progression::instance().addProgressionEvent(Progression::ProgressionStatus::Start, "level001");
    EXPECT_TRUE(logged("before initialize"));
    AttributionSdk::instance().trackEvent("ab12cd");
    EXPECT_TRUE(logged("event before start"));
    SocialSdk::instance().activateApp();
    EXPECT_TRUE(logged("activateApp before"));
    EXPECT_TRUE(fileLines().empty());

    int progressionReady = 0;
    int socialReady = 0;
    Progression::instance().initialize([&] { ++progressionReady; });
    SocialSdk::instance().init([&] { ++socialReady; });
    EXPECT_EQ(progressionReady, 0) << "never inside the call";
    EXPECT_FALSE(SocialSdk::instance().isInitialized());
    // Accepted from the initialize call on, as the real one queues them.
    Progression::instance().addProgressionEvent(Progression::ProgressionStatus::Start, "level001");
    engine.tick(1.0f / 60.0f);
    EXPECT_EQ(progressionReady, 1);
    EXPECT_EQ(socialReady, 1);
    EXPECT_TRUE(Progression::instance().isInitialized());
    SocialSdk::instance().activateApp();
    // Three more frames show that the callback fires once and is not repeated on each tick.
    engine.runFrames(3);
    EXPECT_EQ(progressionReady, 1);

    std::vector<std::string> kinds;
    for (const Json& line : fileLines()) {
        kinds.push_back(line["sdk"].get<std::string>() + "." + line["kind"].get<std::string>());
    }
    // Four lines, in call order. The progression event sent before the tick is present, while the
    // three refused calls from the start left no trace.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"progressionAnalytics.initialize", "social.init",
                                        "progressionAnalytics.progression", "social.activateApp"}));
}

TEST_F(SdkAnalyticsTest, AnUnwritableFileIsLoggedOnceAndEventsStillReachListeners) {
    // The temporary stream closes at the end of this statement, so a regular file exists at that
    // path and no directory can be created beneath it.
    std::ofstream(dir_ + "/blocker") << "a file where the data directory should be";
    setenv("GLINTMOOR_DATA_DIR", (dir_ + "/blocker/data").c_str(), 1);
    int heard = 0;
    AnalyticsLog::instance().addListener([&](const AnalyticsLog::Entry&) { ++heard; });
    // Drops anything logged earlier, so the count below covers just the two events.
    logLines.clear();
    AppAnalyticsSdk::instance().logEvent("event_1");
    AppAnalyticsSdk::instance().logEvent("event_2");
    EXPECT_EQ(heard, 2);
    int complaints = 0;
    for (const auto& l : logLines) {
        // The comparison binds tighter than the assignment, so each matching line adds 1 and any
        // other adds 0.
        complaints += l.find("analytics: cannot write") != std::string::npos;
    }
    EXPECT_EQ(complaints, 1);
    EXPECT_EQ(AnalyticsLog::instance().entries().size(), 2u);
}

TEST_F(SdkAnalyticsTest, ALongSessionKeepsABoundedWindowInMemoryAndEveryLineInTheFile) {
    AnalyticsLog& log = AnalyticsLog::instance();
    // Going 300 past the window pushes out e0 to e299, leaving e300 as the oldest entry in memory,
    // while the file still starts at e0.
    const std::size_t total = AnalyticsLog::kWindow + 300;
    for (std::size_t i = 0; i < total; ++i) {
        log.append("test", "event", "e" + std::to_string(i));
    }
    // Fatal, because front and back on an empty container are undefined.
    ASSERT_EQ(log.entries().size(), AnalyticsLog::kWindow);
    EXPECT_EQ(log.entries().front().name, "e300");
    EXPECT_EQ(log.entries().back().name, "e" + std::to_string(total - 1));
    std::vector<Json> lines = fileLines();
    ASSERT_EQ(lines.size(), total);
    EXPECT_EQ(lines.front()["name"], "e0");
    EXPECT_EQ(lines.back()["name"], "e" + std::to_string(total - 1));
}

}  // namespace
}  // namespace glintmoor
