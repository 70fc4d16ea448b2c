/*
 * Sends real HTTP and HTTPS requests to a server on the loopback interface and checks what
 * WebClient reports back. A request returns an id at once, and its callback runs later, while the
 * engine steps through frames. The fixture's callback stores the response in a member, and the
 * tests run frames until that member is filled. A test that sends a second request must empty the
 * member first, or the old response would pass for the new one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/WebClient.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace glintmoor {
namespace {

class WebClientTest : public ::testing::Test {
protected:
    VirtualClock clock;
    Engine engine;
    std::optional<WebResponse> answer;

    // The callback holds a pointer to the fixture, so it must not run after the fixture is gone.
    WebClient::Callback keep() {
        return [this](const WebResponse& response) { answer = response; };
    }
    // Gives false if the limit of 600 is reached first, so a lost answer fails the test instead of
    // hanging it.
    bool answered() {
        return runUntil(
            engine, [this] { return answer.has_value(); }, 600);
    }
};

TEST_F(WebClientTest, GetAndRawPostReachTheServerAndAnswerOnALaterFrame) {
    LoopbackServer server;
    std::string seenBody;
    std::string seenHeaders;
    server.server().Get("/doc", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"a\":1}", "application/json");
    });
    server.server().Post("/raw", [&](const httplib::Request& req, httplib::Response& res) {
        seenBody = req.body;
        // Both header checks end up in one string, so a single comparison with "" covers them;
        // with both headers present it would read "type expect".
        seenHeaders = std::string(req.has_header("Content-Type") ? "type " : "") +
                      (req.has_header("Expect") ? "expect" : "");
        res.set_content("ok", "text/plain");
    });
    server.start();

    // An id of 0 means that no request was started.
    ASSERT_NE(WebClient::instance().get(server.url() + "/doc", 4.0f, keep()), 0u);
    // Waits for the transfer itself without running a frame. The answer is then ready but
    // undelivered, which makes the next check meaningful instead of a matter of timing.
    WebClient::instance().awaitTransfers();
    EXPECT_FALSE(answer) << "never inside the call, always through a frame";
    ASSERT_TRUE(answered());
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "{\"a\":1}");

    answer.reset();
    ASSERT_NE(WebClient::instance().post(server.url() + "/raw", "bm90IGpzb24=", 4.0f, keep()), 0u);
    ASSERT_TRUE(answered());
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(seenBody, "bm90IGpzb24=");
    EXPECT_EQ(seenHeaders, "") << "neither a content type nor a 100-continue handshake";
    EXPECT_EQ(WebClient::instance().pending(), 0u);
}

TEST_F(WebClientTest, ErrorStatusesAndRefusedConnectionsAreFailuresWithAReason) {
    LoopbackServer server;
    server.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    server.start();
    WebClient::instance().get(server.url() + "/broken", 4.0f, keep());
    ASSERT_TRUE(answered());
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, 500);
    EXPECT_EQ(answer->error, "HTTP 500");
    // A failed status still hands over the body the server sent.
    EXPECT_EQ(answer->body, "oops");

    // The address is taken while the server is up; after stop() nothing listens there, so the
    // connection is refused and there is no HTTP status to report.
    const std::string closed = server.url();
    server.stop();
    answer.reset();
    WebClient::instance().get(closed + "/broken", 4.0f, keep());
    ASSERT_TRUE(answered());
    EXPECT_FALSE(answer->ok);
    EXPECT_FALSE(answer->timedOut);
    EXPECT_FALSE(answer->error.empty());

    EXPECT_EQ(WebClient::instance().get("", 4.0f, keep()), 0u) << "nothing to send";
}

TEST_F(WebClientTest, ServerCertificatesAreCheckedAndAnExtraCaIsTrustedBesideTheSystems) {
    TestCertificate certificate;
    LoopbackServer server(certificate.cert(), certificate.key());
    server.server().Get("/doc", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    server.start();

    WebClient::instance().get(server.url("https") + "/doc", 4.0f, keep());
    ASSERT_TRUE(answered());
    EXPECT_FALSE(answer->ok) << "a certificate nobody vouches for is refused";
    // The handshake fails before any content is exchanged, so nothing of the reply may show up
    // here.
    EXPECT_EQ(answer->body, "");

    // Set between two requests in the same process: the client has to pick up the extra
    // certificate for the next request without a restart.
    ScopedEnv ca("GLINTMOOR_NET_CAFILE", certificate.cert());
    answer.reset();
    WebClient::instance().get(server.url("https") + "/doc", 4.0f, keep());
    ASSERT_TRUE(answered());
    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->body, "secret");
}

TEST_F(WebClientTest, ACancelledRequestNeverAnswers) {
    LoopbackServer server;
    server.server().Get("/doc", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("late", "text/plain");
    });
    server.start();
    const WebClient::RequestId id = WebClient::instance().get(server.url() + "/doc", 4.0f, keep());
    // Letting the transfer finish first tests the latest moment for a cancel: the response has
    // arrived and only its delivery is left to stop.
    WebClient::instance().awaitTransfers();
    WebClient::instance().cancel(id);
    // The condition is never true, so the full limit of 10 is used, giving a wrongly kept callback
    // its chance to run.
    runUntil(
        engine, [] { return false; }, 10);
    EXPECT_FALSE(answer);
    EXPECT_EQ(WebClient::instance().pending(), 0u);
}

TEST_F(WebClientTest, TheOfflineSettingForcesReachabilityOff) {
    ScopedEnv offline("GLINTMOOR_NET_OFFLINE", "1");
    EXPECT_FALSE(Reachability::isReachable());
}

}  // namespace
}  // namespace glintmoor
