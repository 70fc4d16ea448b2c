/*
 * Checks the encrypted envelope of the verification service and the two requests that use it. The
 * envelope is compared with the openssl command line in both directions, so an error made alike in
 * wrapping and unwrapping cannot hide. The request tests run frames against a local server that
 * unwraps what it receives and answers through a function set by the test. Their completion
 * callback stores its two values in the fixture, which has to be cleared before a further request.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "game/services/realname/AesUtil.h"
#include "game/services/realname/WebRequestUtil.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace glintmoor {
namespace {

using ThirdInnerSdk::AesUtil;

// Two digits a byte, leading zero included: 10 gives "0a". Without the zero the key and IV passed
// to openssl would be short and shifted.
std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char two[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// What the openssl command line makes of `input` with the envelope's key and IV.
std::string opensslEnc(const std::string& input, bool decrypt) {
    // One file a process: the temporary folder is shared with every other test run on the
    // machine.
    const std::string file =
        testing::TempDir() + "/envelope-input-" + std::to_string(static_cast<long>(getpid()));
    // The temporary stream closes at the end of the statement, so openssl finds the whole input.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input;
    // The key is the MD5 of the key text, 16 bytes or 32 hex digits as AES-128 needs. The IV is
    // used as it stands, byte for byte.
    const std::string key = hex(*AesUtil::MD5Byte(AesUtil::KEY()));
    const std::string iv = AesUtil::IV();
    // -A keeps the Base64 on one line; openssl would otherwise break it up, and the comparison
    // would fail on the line ends.
    const std::string command = std::string("openssl enc -aes-128-cbc ") + (decrypt ? "-d " : "") +
                                "-base64 -A -K " + key + " -iv " +
                                hex(std::vector<std::uint8_t>(iv.begin(), iv.end())) + " -in '" +
                                file + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> chunk{};
        std::size_t n = 0;
        while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
            out.append(chunk.data(), n);
        }
        // The error output is thrown away, so the exit status is the only sign that openssl
        // failed.
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    std::remove(file.c_str());
    return out;
}

TEST(AesUtilTest, TheEnvelopeMatchesTheOpensslCommandLineBothWays) {
    // The second text fills a 16-byte block exactly, so the padding adds a whole block: 32 bytes,
    // or 44 characters of Base64. The third has characters of several bytes, which must be counted
    // as bytes.
    for (const std::string& text :
         {std::string(R"({"pkg":"com.glintmoor.game","channel":"vantor","version":1})"),
          std::string("exactly sixteen!"), std::string("实名认证 ✓")}) {
        SCOPED_TRACE(text);
        const std::string sealed = AesUtil::encryptWithAES(text);
        EXPECT_EQ(sealed, opensslEnc(text, false));
        EXPECT_EQ(sealed.find('\n'), std::string::npos);
        EXPECT_EQ(opensslEnc(sealed, true), text);
        EXPECT_EQ(AesUtil::decryptWithAES(sealed), text);
    }
    // The key text may have any length because it is hashed first; the IV must be one AES block of
    // 16.
    EXPECT_EQ(AesUtil::KEY().size(), 19u);
    EXPECT_EQ(AesUtil::IV().size(), 16u);
}

TEST(AesUtilTest, InputsThatDoNotUnwrapComeBackAsTheyAre) {
    LogCapture log;
    const std::string sealed = AesUtil::encryptWithAES("secret 110105194912310011");
    // "QUJD" and "QUJDRA==" are valid Base64 but give 3 and 4 bytes, not whole blocks. The sealed
    // text has 25 bytes, padded to 32 and written as 44 characters; without the last four it
    // decodes to 30 bytes, again no whole number of blocks.
    for (const std::string& text :
         {std::string("not base64!"), std::string("QUJD"), std::string("QUJDRA=="),
          std::string("QU=D"), sealed.substr(0, sealed.size() - 4), std::string("")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AesUtil::decryptWithAES(text), text);
    }
    EXPECT_EQ(AesUtil::encryptWithAES("   "), "   ") << "blank text is not wrapped";
    // The failed attempts above must not leave the key or the plain text in the log.
    EXPECT_FALSE(log.contains(AesUtil::KEY()));
    EXPECT_FALSE(log.contains("110105194912310011"));
    EXPECT_FALSE(AesUtil::MD5Byte(""));
}

TEST(AesUtilTest, StrictBase64RejectsWhatEvpWouldSwallow) {
    // Four characters carry three bytes, and each padding sign takes one away.
    EXPECT_EQ(AesUtil::base64Decode("QUJD"), (std::vector<std::uint8_t>{'A', 'B', 'C'}));
    EXPECT_EQ(AesUtil::base64Decode("QUI="), (std::vector<std::uint8_t>{'A', 'B'}));
    EXPECT_EQ(AesUtil::base64Decode("QQ=="), (std::vector<std::uint8_t>{'A'}));
    // In turn: a length that is no multiple of four, padding inside, too much padding, a line end,
    // a character of the URL alphabet, and padding in front.
    for (const char* bad : {"QUJ", "QU=D", "Q===", "QUJD\n", "QUJ-", "=QUJ"}) {
        EXPECT_FALSE(AesUtil::base64Decode(bad)) << bad;
    }
}

class WebRequestUtilTest : public ::testing::Test {
protected:
    VirtualClock clock;
    FreshSave save;
    Engine engine;
    VerificationServer service;
    // The outer optional is empty until the callback has run; the inner one is empty when it ran
    // without a result.
    std::optional<std::pair<bool, std::optional<std::string>>> finished;

    Vantor::WebRequestUtil::OnFinish keep() {
        return [this](bool sent, const std::optional<std::string>& result) {
            finished.emplace(sent, result);
        };
    }
    // Returns at once if `finished` still holds an earlier answer, so it has to be reset before a
    // second request. The limit of 600 frames is ten seconds of virtual time.
    bool run() {
        return runUntil(
            engine, [this] { return finished.has_value(); }, 600);
    }
};

TEST_F(WebRequestUtilTest, TheIdentityCheckSendsItsRecordInTheEnvelopeAndUnwrapsEachKindOfAnswer) {
    struct Case {
        const char* name;
        VerificationServer::Reply reply;
        std::string result;
    };
    const std::string ok = R"({"msg":"ok","code":200,"data":""})";
    const std::string rejected = R"({"msg":"no match","code":91001,"data":""})";
    // The outer quotes are optional and are taken off even when the rest cannot be unwrapped; that
    // rest is then the result. A rejection or a 500 still counts as sent, so callers have to look
    // at the result and not at the flag.
    const std::vector<Case> cases{
        {"200, quoted", VerificationServer::sealed(ok), ok},
        {"200, bare", {200, AesUtil::encryptWithAES(ok)}, ok},
        {"91001", VerificationServer::sealed(rejected), rejected},
        {"garbage that is Base64", {200, "\"QUJDRA==\""}, "QUJDRA=="},
        {"not Base64", {200, "\"<html>busy</html>\""}, "<html>busy</html>"},
        {"a 500 with no body", {500, ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set while no request is under way, because the server's thread is the one that calls it.
        service.reply = [&c](const std::string&, const std::string&) { return c.reply; };
        finished.reset();
        // The blanks around both values are there on purpose: the record checked at the end has
        // them trimmed.
        Vantor::WebRequestUtil::PostShiming(service.url() + "/id/checktcp", " 110105194912310011 ",
                                            " 张三 ", keep());
        ASSERT_TRUE(run());
        EXPECT_TRUE(finished->first) << "sent and completed";
        EXPECT_EQ(finished->second, c.result);
    }
    // back() on an empty list is undefined, so the test stops here if nothing arrived.
    ASSERT_FALSE(service.requests.empty());
    EXPECT_EQ(service.requests.back().first, "/id/checktcp");
    EXPECT_EQ(service.requests.back().second,
              R"({"pkg":"com.glintmoor.game","channel":"vantor","version":1,)"
              R"("idCard":"110105194912310011","name":"张三"})");
}

TEST_F(WebRequestUtilTest, TheRegionLookupSendsOnlyTheApplication) {
    service.reply = [](const std::string&, const std::string&) {
        return VerificationServer::sealed(R"({"code":200})");
    };
    Vantor::WebRequestUtil::PostIP(service.url() + "/ip/checktcp", keep());
    ASSERT_TRUE(run());
    ASSERT_EQ(service.requests.size(), 1u);
    // The same three leading members as in the identity check, with no person's data after them.
    EXPECT_EQ(service.requests[0].second,
              R"({"pkg":"com.glintmoor.game","channel":"vantor","version":1})");
}

TEST_F(WebRequestUtilTest, NothingToSendAndUnreachableHostsBothEnd) {
    Vantor::WebRequestUtil::PostIP("", keep());
    // Checked without running a frame: an empty address completes within the call, as not sent and
    // with no result.
    ASSERT_TRUE(finished);
    EXPECT_FALSE(finished->first);
    EXPECT_FALSE(finished->second);

    // An address that routes nowhere: the request's own limit ends it.
    finished.reset();
    const float started = engine.realtimeSinceStartup();
    Vantor::WebRequestUtil::PostIP("https://10.255.255.1:9/ip/checktcp", keep());
    ASSERT_TRUE(run());
    EXPECT_TRUE(finished->first);
    EXPECT_EQ(finished->second, "");
    // Only an upper bound, since the network may report the failure before the limit.
    EXPECT_LE(engine.realtimeSinceStartup() - started,
              Vantor::WebRequestUtil::kTimeoutSeconds + 0.1f);

    // A service that takes the request and never answers: the same end at the limit.
    LoopbackServer silent;
    // The hold also ends at release(), which the server's destructor calls through stop(), so the
    // test need not sit out the ten seconds.
    silent.server().Post("/id/checktcp", [&silent](const httplib::Request&, httplib::Response&) {
        silent.holdFor(10.0);
    });
    silent.start();
    finished.reset();
    const float asked = engine.realtimeSinceStartup();
    Vantor::WebRequestUtil::PostShiming(silent.url() + "/id/checktcp", "x", "y", keep());
    ASSERT_TRUE(run());
    EXPECT_TRUE(finished->first);
    EXPECT_EQ(finished->second, "");
    // The connection is accepted here, so nothing but the limit can end the request, and the time
    // is checked from both sides.
    EXPECT_NEAR(engine.realtimeSinceStartup() - asked, Vantor::WebRequestUtil::kTimeoutSeconds,
                0.1f);
}

}  // namespace
}  // namespace glintmoor
