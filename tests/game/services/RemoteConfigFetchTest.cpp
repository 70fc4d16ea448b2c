/*
 * Fetches the remote settings over real HTTP from a server on this machine and checks the three
 * places a fetch can touch: the current RemoteConfig record, the cache file and the log. An
 * environment variable points the loader at the server, which must be running first because its
 * port is known only then. The tests then run frames on a virtual clock until the completion
 * callback has been called. Failures of several kinds must leave the old record in place and still
 * complete, since the start-up waits for that callback. The last test follows the same download
 * through the loading scene.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/FileHelper.h"
#include "game/core/PathHelper.h"
#include "game/core/RemoteConfig.h"
#include "game/scenes/LoadingController.h"
#include "game/services/remote/RemoteConfigLoader.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace glintmoor {
namespace {

// The handlers are registered on exactly this path, so a loader that asked for another would get
// the server's 404 instead of the document.
const char* kPath = "/glintmoor/remote/1_0_0/android/remoteconfig.json";

// A fresh install whose settings host is a loopback server.
class RemoteConfigFetchTest : public ::testing::Test {
protected:
    // Serves `body` with `status` after `delay` seconds, and records the seeds asked for.
    void serve(std::string body, int status = 200, double delay = 0.0) {
        // The handler runs on the server's thread after serve() has returned, so it holds its own
        // copies of the arguments.
        server.server().Get(kPath, [this, body, status, delay](const httplib::Request& req,
                                                               httplib::Response& res) {
            // "none" stands for a request without a seed and fails the digits check in
            // EachRequestDrawsItsOwnSeed.
            seeds.push_back(req.has_param("seed") ? req.get_param_value("seed") : "none");
            if (delay > 0) {
                server.holdFor(delay);
            }
            res.status = status;
            res.set_content(
                body, status == 200 && body.starts_with("<") ? "text/html" : "application/json");
        });
        // The handler has to be in place before the start, and url() has the real port only after
        // it, so the variable is set last.
        server.start();
        host_.emplace("GLINTMOOR_REMOTE_HOST", server.url());
    }

    // Runs one refresh to its end; the number of completions it reported.
    int refresh(int maxFrames = 600) {
        // Shared with the callback, so that a completion arriving after this function has returned
        // would still find its counter.
        auto finished = std::make_shared<int>(0);
        RemoteConfigLoader::refresh([finished] { ++*finished; });
        runUntil(
            engine, [finished] { return *finished > 0; }, maxFrames);
        // Anything late would show by then: the time-out's timer, left running after a fast
        // answer, would report a second end at four seconds.
        runUntil(
            engine, [] { return false; }, (RemoteConfigLoader::kTimeoutSeconds + 1) * 60);
        // With the time-out at 4 the second wait is (4 + 1) * 60 = 300 frames, five seconds of
        // virtual time. A result of 1 therefore means exactly one completion, not merely a first
        // one.
        return *finished;
    }

    bool cacheExists() const {
        return std::filesystem::exists(PathHelper::CACHE_REMOTE_CONFIG_FILE());
    }

    // Members go in reverse order: the engine is still there when the server stops, and it lives
    // on the virtual clock from start to end.
    FreshSave save;
    VirtualClock clock;
    Engine engine;
    LoopbackServer server;
    LogCapture log;
    std::vector<std::string> seeds;

private:
    // Empty until serve() knows the address. Being declared last, it is the first to go, so the
    // variable is put back before the server stops.
    std::optional<ScopedEnv> host_;
};

TEST_F(RemoteConfigFetchTest, AParsedDocumentReplacesTheRecordWithNoMergeAndBecomesTheCache) {
    const std::string body = R"({"smallLevelCount": 3, "levelOrder": [5, 1, 7]})";
    serve(body);
    auto old = std::make_shared<RemoteConfig>();
    // Not the default and not in the served document: a merge would keep the 9, while a new record
    // shows the default of 2.
    old->interstitial_level_show = 9;
    RemoteConfig::setInstance(old);

    EXPECT_EQ(refresh(), 1);
    std::shared_ptr<RemoteConfig> now = RemoteConfig::Instance();
    EXPECT_NE(now, old);
    EXPECT_EQ(now->smallLevelCount, 3);
    EXPECT_EQ(now->getLevelOrder(), (std::vector<int>{5, 1, 7}));
    EXPECT_EQ(now->interstitial_level_show, 2) << "members the document leaves out are defaults";
    // The cache holds the text as served, not a record written out again.
    EXPECT_EQ(FileHelper::readAllText(PathHelper::CACHE_REMOTE_CONFIG_FILE()), body);
    EXPECT_TRUE(log.contains("vrd 云配地址:" + server.url() + kPath + "?seed=")) << log.joined();
    EXPECT_TRUE(log.contains("vrd 云端配置数据更新成功"));
}

TEST_F(RemoteConfigFetchTest, AnswersThatAreNoDocumentChangeNothing) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* logged;
    };
    // The first three answers have status 200 and fail on their content. The fourth has a usable
    // body, so only its status can turn it away.
    const std::vector<Case> cases{
        {"an HTML page", "<html><body>Welcome to nginx!</body></html>", 200, nullptr},
        {"a member of the wrong type", R"({"smallLevelCount": "3"})", 200, nullptr},
        {"a cut-off document", R"({"smallLevelCount": 3, "levelOr)", 200, nullptr},
        {"a server error", R"({"smallLevelCount": 3})", 500, "vrd 数据加载失败:url:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer one;
        one.server().Get(kPath, [&c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            // The same content type for the four cases, so they differ only in body and status.
            res.set_content(c.body, "text/html");
        });
        one.start();
        ScopedEnv host("GLINTMOOR_REMOTE_HOST", one.url());
        auto old = std::make_shared<RemoteConfig>();
        RemoteConfig::setInstance(old);
        log.lines.clear();

        EXPECT_EQ(refresh(), 1) << "the start-up still goes on";
        // Compares the pointers: even an equal but newly made record would fail.
        EXPECT_EQ(RemoteConfig::Instance(), old);
        EXPECT_FALSE(cacheExists());
        EXPECT_FALSE(log.contains("vrd 云端配置数据更新成功"));
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged)) << log.joined();
        }
    }
}

TEST_F(RemoteConfigFetchTest, AHostSlowerThanFourSecondsTimesOutOnceAndItsLateAnswerIsDropped) {
    // The answer is held for five seconds, longer than the four the loader waits.
    serve(R"({"smallLevelCount": 3})", 200, 5.0);
    auto old = std::make_shared<RemoteConfig>();
    RemoteConfig::setInstance(old);
    const float started = engine.realtimeSinceStartup();
    auto finished = std::make_shared<int>(0);
    auto endedAt = std::make_shared<float>(0.0f);
    RemoteConfigLoader::refresh([this, finished, endedAt] {
        ++*finished;
        *endedAt = engine.realtimeSinceStartup();
    });
    runUntil(
        engine, [finished] { return *finished > 0; }, 600);
    // Lets the held handler answer now that the time-out has been reported. The 120 frames that
    // follow are two seconds in which the late answer could still do harm.
    server.release();
    runUntil(
        engine, [] { return false; }, 120);

    EXPECT_EQ(*finished, 1);
    // The tolerance of 0.05 s is three frames of 1/60 s.
    EXPECT_NEAR(*endedAt - started, 4.0f, 0.05f);
    EXPECT_TRUE(log.contains("vrd 数据加载超时:url:" + server.url() + kPath)) << log.joined();
    EXPECT_FALSE(log.contains("vrd 数据加载失败")) << "the timer decides, not the transfer";
    EXPECT_EQ(RemoteConfig::Instance(), old);
    EXPECT_FALSE(cacheExists());
}

TEST_F(RemoteConfigFetchTest, WithoutNetworkNothingIsAskedAndTheRefreshEndsAtOnce) {
    serve(R"({"smallLevelCount": 3})");
    ScopedEnv offline("GLINTMOOR_NET_OFFLINE", "1");
    int finished = 0;
    RemoteConfigLoader::refresh([&finished] { ++finished; });
    EXPECT_EQ(finished, 1) << "within the call";
    // The server is up and its address is set, so a request that slipped out would have ten frames
    // to leave its seed behind.
    runUntil(
        engine, [] { return false; }, 10);
    EXPECT_TRUE(seeds.empty());
    EXPECT_TRUE(log.contains("vrd 无网络,不加载云配"));
}

TEST_F(RemoteConfigFetchTest, EachRequestDrawsItsOwnSeed) {
    serve(R"({})");
    EXPECT_EQ(refresh(), 1);
    EXPECT_EQ(refresh(), 1);
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_NE(seeds[0], seeds[1]);
    for (const std::string& seed : seeds) {
        ASSERT_FALSE(seed.empty());
        // Checked before the conversion below: digits alone rule out a sign and the "none" marker.
        EXPECT_EQ(seed.find_first_not_of("0123456789"), std::string::npos) << seed;
        EXPECT_LE(std::stoll(seed), 9999999);
    }
}

TEST_F(RemoteConfigFetchTest, TheNextRunStartsFromTheCacheAndADamagedCacheFromTheDefaults) {
    serve(R"({"smallLevelCount": 4, "bonusOrder": [3, 2]})");
    EXPECT_EQ(refresh(), 1);

    // A new process without network: the record of the first read is the cached one.
    RemoteConfig::resetInstance();
    {
        ScopedEnv offline("GLINTMOOR_NET_OFFLINE", "1");
        // Offline, this changes nothing, so the values checked next can come only from the cache.
        // The 4 also differs from the default of 2.
        EXPECT_EQ(refresh(), 1);
        EXPECT_EQ(RemoteConfig::Instance()->smallLevelCount, 4);
        EXPECT_EQ(RemoteConfig::Instance()->getBonusOrder(), (std::vector<int>{3, 2}));
    }

    // The stream is a temporary that closes at the end of the statement, so the cut-off text is on
    // disk before the record is read again.
    std::ofstream(PathHelper::CACHE_REMOTE_CONFIG_FILE(), std::ios::trunc) << "{\"smallLev";
    RemoteConfig::resetInstance();
    EXPECT_EQ(RemoteConfig::Instance()->smallLevelCount, 2);
    EXPECT_TRUE(log.contains("vrd RemoteConfig: the cached document is damaged"));
}

TEST_F(RemoteConfigFetchTest, AFailedCacheWriteIsLoggedAndTheNewRecordStillServes) {
    serve(R"({"smallLevelCount": 5})");
    // A folder where the cache file should be: the write cannot replace it.
    std::filesystem::create_directories(PathHelper::CACHE_REMOTE_CONFIG_FILE() + "/blocked");
    // The child keeps the folder in the way from being empty, so even a plain remove of that path
    // would fail.
    EXPECT_EQ(refresh(), 1);
    EXPECT_EQ(RemoteConfig::Instance()->smallLevelCount, 5);
    EXPECT_TRUE(log.contains("FileWrite:")) << log.joined();
}

// The cache folder, the cache file or its temporary name linked out of the data folder: nothing
// is read or written through the link, and the fetched record still serves.
TEST_F(RemoteConfigFetchTest, ACacheLinkedOutOfTheDataFolderIsNeitherReadNorWritten) {
    namespace fs = std::filesystem;
    const std::string outside = fs::path(PathHelper::CACHE_ROOT_DIRECTORY()).string() + "-outside";
    // Three different numbers tell the sources apart: 9 is the planted file, 5 the served document
    // and 2 the default.
    const std::string planted = R"({"smallLevelCount": 9})";
    const std::string& cache = PathHelper::CACHE_REMOTE_CONFIG_FILE();
    // Each entry puts one link in place and expects its name to be free at that moment.
    const std::vector<std::pair<const char*, std::function<void()>>> links = {
        {"the folder",
         [&] { fs::create_directory_symlink(outside, fs::path(cache).parent_path()); }},
        {"the file", [&] { fs::create_symlink(outside + "/remote.data", cache); }},
        {"the temporary", [&] { fs::create_symlink(outside + "/remote.data", cache + ".tmp"); }},
    };
    serve(R"({"smallLevelCount": 5})");
    for (const auto& [name, link] : links) {
        SCOPED_TRACE(name);
        std::error_code ec;
        // Clears what the previous pass left. remove_all deletes a link itself and does not follow
        // it, so the outside folder needs its own call.
        fs::remove_all(fs::path(cache).parent_path(), ec);
        fs::remove_all(outside, ec);
        fs::create_directories(outside);
        std::ofstream(outside + "/remote.data") << planted;
        fs::create_directories(fs::path(cache).parent_path(), ec);
        // The folder made just above has to give up its name to the link.
        if (std::string(name) == "the folder") {
            fs::remove(fs::path(cache).parent_path(), ec);
        }
        link();
        // With only the temporary name linked, the cache path holds no link whose reading could be
        // refused.
        if (std::string(name) != "the temporary") {
            EXPECT_EQ(FileHelper::readAllText(cache), std::nullopt);
        }
        EXPECT_EQ(refresh(), 1);
        EXPECT_EQ(RemoteConfig::Instance()->smallLevelCount, 5);
        std::ifstream in(outside + "/remote.data");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A write that followed the link would have replaced this text with the served document.
        EXPECT_EQ(text, planted);
    }
    std::error_code ec;
    // Lies beside the data folder and not in it, so the test removes it itself.
    fs::remove_all(outside, ec);
}

// The loading screen waits for the download, and the level lists built afterwards follow the
// served order.
class LoadingDownloadTest : public LevelFixture {};

TEST_F(LoadingDownloadTest, TheLoadingScreenWaitsForTheDownloadAndTheMinimumWait) {
    VirtualClock clock;
    LoopbackServer server;
    server.server().Get(kPath, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"levelOrder": [7, 1, 15]})", "application/json");
    });
    server.start();
    ScopedEnv host("GLINTMOOR_REMOTE_HOST", server.url());
    // A record kept from an earlier test could already hold a level order and end the first wait
    // too soon.
    RemoteConfig::resetInstance();

    ASSERT_TRUE(engine.scenes().loadSceneNow("Loading"));
    // The order is an optional that the served document fills, so its presence marks the end of
    // the download.
    runUntil(
        engine, [] { return RemoteConfig::Instance()->levelOrder.has_value(); }, 30, kFrame);
    EXPECT_EQ(RemoteConfig::Instance()->getLevelOrder(), (std::vector<int>{7, 1, 15}));
    EXPECT_EQ(engine.scenes().activeScene().name(), "Loading") << "the minimum wait still holds";
    runUntil(
        engine, [this] { return engine.scenes().activeScene().name() == "Compose"; }, 70, kFrame);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Compose");
}

}  // namespace
}  // namespace glintmoor
