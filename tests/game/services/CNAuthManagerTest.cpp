/*
 * Drives the real-name check through its real screen template against a loopback verification
 * service, covering the consent window, the identity form, the region lookup, minors' playing
 * hours and the rules for identity numbers. A typical test sets the service's reply, opens a
 * screen and calls DoProgress2, whose callback counts into `told`. Progress between steps lives in
 * the shared KeyValueStore under privaceShowed, cnauth and cnauth_birth, so a test can start
 * midway by writing those keys before DoProgress2. Answers come from the server's own thread, so
 * tests that need one run frames until its effect appears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/services/realname/CNAuthManager.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace glintmoor {
namespace {

// 2027-01-01, a Friday, at midnight UTC; the tests' local clock is UTC.
constexpr double kFriday = 1798761600.0;
constexpr double kHour = 3600.0;
constexpr double kDay = 86400.0;

// The last digit is a checksum over the first 17: their weighted sum is 165, which leaves 0 modulo
// 11, and remainder 0 maps to check digit 1. Changing any digit here breaks the tests that expect
// it to pass.
const std::string kAdultNumber = "110105194912310011";  // born 1949-12-31
// The weighted sum is 211, which leaves 2 modulo 11, and remainder 2 is written as X. Its holder
// is 16 on the tests' Friday.
const std::string kMinorNumber = "31010120100715456X";  // born 2010-07-15
const std::string kName = "张三";

// Members are built in declaration order, so the service is listening before `host` publishes its
// address, and the variable is restored before the server stops. Opened pages are cleared up front
// and the quit request afterwards, because both are process-wide.
class CNAuthManagerTest : public LevelFixture {
protected:
    CNAuthManagerTest() { UrlOpener::clearOpened(); }
    ~CNAuthManagerTest() override { Application::reset(); }

    // The real screen, from its template.
    CNAuthManager& screen() {
        GameObject* object = Resources::instantiate("RealName/CNAuth");
        EXPECT_NE(object, nullptr) << log.joined();
        CNAuthManager* auth = object != nullptr ? object->getComponent<CNAuthManager>() : nullptr;
        EXPECT_NE(auth, nullptr);
        // The screen has ticked once before a test touches it; the age-rating badge is already set
        // by then.
        frames(1);
        return *auth;
    }
    static bool shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }
    // Answers the identity path with the sealed JSON and any other path with a 500, so a region
    // lookup would fail here. The JSON is captured by value because the handler runs later, on the
    // server's thread.
    void answerIdentity(const std::string& json) {
        service.reply = [json](const std::string& path, const std::string&) {
            return path == "/id/checktcp" ? VerificationServer::sealed(json)
                                          : VerificationServer::Reply{500, ""};
        };
    }
    void type(CNAuthManager& auth, const std::string& name, const std::string& number) {
        auth.pnameInputField->setText(name);
        auth.pcodeInputField->setText(number);
    }
    // Checks `done` before the first tick, so a condition that already holds costs no frame. The
    // result is false when the frames run out.
    bool until(const std::function<bool()>& done, int maxFrames = 300) {
        return runUntil(engine, done, maxFrames, kFrame);
    }
    // Joins the raw bytes of the files directly in the save folder, in whatever order the folder
    // lists them. That suits a search for text that must be absent, but not a comparison of
    // contents.
    std::string savedBytes() const {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(save.dir())) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            all += bytes.str();
        }
        return all;
    }

    // Friday 20:30 with no offset, which lies inside the hour open to minors, so tests that don't
    // set the time are not stopped by it.
    VirtualClock clock{kFriday + 20.5 * kHour, 0};
    VerificationServer service;
    ScopedEnv host{"GLINTMOOR_REALNAME_HOST", service.url()};
    LogCapture log;
    int told = 0;
};

// Walks the whole path once: consent, form, service, notice. The callback needs both a passed
// check and a closed notice, and must come exactly once.
TEST_F(CNAuthManagerTest, AFirstRunAgreesVerifiesAndIsLetInOnceTheNoticeIsClosed) {
    CNAuthManager& auth = screen();
    EXPECT_EQ(auth.cadpaImg->sprite, "RealName/cadpa16") << "TestAuth set the badge";
    answerIdentity(R"({"msg":"ok","code":200,"data":""})");
    auth.DoProgress2(true, {}, std::nullopt, [this] { ++told; });
    EXPECT_TRUE(shown(auth.privaceWindow));
    EXPECT_FALSE(shown(auth.authObj));

    auth.tongyi();
    EXPECT_EQ(KeyValueStore::shared().getInt("privaceShowed"), 1);
    EXPECT_FALSE(shown(auth.privaceWindow));
    // 0.25 s falls short of the 0.3 s delay, and the further 0.1 s brings the total to 0.35 s,
    // past it.
    seconds(0.25f);
    EXPECT_FALSE(shown(auth.authObj)) << "the checks run again 0.3 s of real time later";
    seconds(0.1f);
    ASSERT_TRUE(shown(auth.authObj));

    // The blanks around both values must be gone from the request that is checked below.
    type(auth, "  " + kName + " ", " " + kAdultNumber);
    auth.authBtn->click();
    EXPECT_TRUE(shown(auth.progressObj));
    ASSERT_TRUE(until([&] { return !shown(auth.authObj); }));
    EXPECT_FALSE(shown(auth.progressObj));
    EXPECT_EQ(KeyValueStore::shared().getInt("cnauth"), 1);
    EXPECT_EQ(KeyValueStore::shared().getString("cnauth_birth"), "19491231");
    EXPECT_EQ(service.requests.back().second.find("\"idCard\":\"" + kAdultNumber +
                                                  "\",\"name\":\"" + kName + "\""),
              service.requests.back().second.find("\"idCard\""))
        << "trimmed, in order: " << service.requests.back().second;

    frames(5);
    EXPECT_EQ(told, 0) << "the age-rating notice is still up";
    auth.closeCadpaWindow();
    frames(2);
    EXPECT_EQ(told, 1);
    // Further frames would expose a callback that fires on each update while its conditions hold.
    frames(5);
    EXPECT_EQ(told, 1);

    // What was typed went to the service and nowhere else.
    const std::string saved = savedBytes();
    // The birth date is saved on purpose and is part of the number, so the search is for all 18
    // characters.
    EXPECT_EQ(saved.find(kAdultNumber), std::string::npos);
    EXPECT_EQ(saved.find(kName), std::string::npos);
    EXPECT_FALSE(log.contains(kAdultNumber)) << log.joined();
    EXPECT_FALSE(log.contains(kName));

    // The next start goes straight through.
    CNAuthManager& again = screen();
    // The second screen shares the stored keys with the first, so consent and verification are
    // already on record. Here the notice is closed before DoProgress2, which shows that either
    // order works.
    again.closeCadpaWindow();
    again.DoProgress2(true, {}, std::nullopt, [this] { ++told; });
    frames(2);
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(shown(again.privaceWindow));
    EXPECT_FALSE(shown(again.authObj));
}

// One screen serves all the rows, so each refusal must also leave the form ready for the next
// attempt.
TEST_F(CNAuthManagerTest, TheFormRefusesWithTheRightToastAndStoresNoVerification) {
    struct Case {
        const char* name;
        std::string personName;
        std::string number;
        bool offline;
        std::string answer;  // the identity check's answer, unwrapped
        const char* toast;
    };
    // An empty answer marks a row that must be refused before anything is sent. Toasts are
    // compared exactly: the no-network text has an ASCII comma, the network-error text a
    // full-width one.
    const std::vector<Case> cases{
        {"blank name", "  ", kAdultNumber, false, "", "姓名不能为空"},
        {"blank number", kName, " ", false, "", "身份证号码不能为空"},
        {"no network", kName, kAdultNumber, true, "", "当前网络不可用,请稍后重试"},
        {"bad check digit", kName, "110105194912310012", false, "", "请输入正确的身份证号码"},
        {"rejected", kName, kAdultNumber, false, R"({"code":91001,"msg":"x"})",
         "请输入正确的身份证信息"},
        {"other code", kName, kAdultNumber, false, R"({"code":500})", "网络错误，请稍后重试"},
        {"code as text", kName, kAdultNumber, false, R"({"code":"200"})", "网络错误，请稍后重试"},
        {"not a record", kName, kAdultNumber, false, "[200]", "网络错误，请稍后重试"},
    };
    CNAuthManager& auth = screen();
    // With consent on record, DoProgress2 goes straight to the form.
    KeyValueStore::shared().setInt("privaceShowed", 1);
    auth.DoProgress2(true, {}, std::nullopt, [this] { ++told; });
    ASSERT_TRUE(shown(auth.authObj));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one row, so the network is back before the next one runs.
        std::optional<ScopedEnv> offline;
        if (c.offline) {
            offline.emplace("GLINTMOOR_NET_OFFLINE", "1");
        }
        answerIdentity(c.answer);
        // The wait below ends on a non-empty toast; text left by the previous row would end it at
        // once.
        auth.toastMsg->text.clear();
        const std::size_t asked = service.requests.size();
        type(auth, c.personName, c.number);
        auth.auth();
        until([&] { return !auth.toastMsg->text.empty(); });
        EXPECT_EQ(auth.toastMsg->text, c.toast);
        // Counting from `asked` shows that local refusals send nothing and the others send exactly
        // one request.
        EXPECT_EQ(service.requests.size(), asked + (c.answer.empty() ? 0 : 1));
        EXPECT_TRUE(shown(auth.authObj)) << "the form stays for another try";
        EXPECT_FALSE(shown(auth.progressObj));
        EXPECT_EQ(KeyValueStore::shared().getInt("cnauth"), 0);
    }
    EXPECT_EQ(told, 0);
}

// The list names the regions where an unforced run must verify. With "110000" listed, a player in
// 310000 is let in and one in 110000 gets the form.
TEST_F(CNAuthManagerTest, TheRegionDecidesWhetherAnUnforcedRunAsksAtAll) {
    KeyValueStore::shared().setInt("privaceShowed", 1);
    for (const std::string& city : std::vector<std::string>{"310000", "110000"}) {
        SCOPED_TRACE(city);
        service.reply = [city](const std::string&, const std::string&) {
            return VerificationServer::sealed(
                R"({"code":200,"msg":"ok","data":{"ip":"1.2.3.4","city":"某市","city_id":")" +
                city + "\"}}");
        };
        CNAuthManager& auth = screen();
        auth.closeCadpaWindow();
        told = 0;
        auth.DoProgress2(false, {}, std::vector<std::string>{"110000"}, [this] { ++told; });
        // Either outcome ends the wait, so a wrong decision fails the checks below instead of
        // using up the frames.
        until([&] { return told > 0 || shown(auth.authObj); });
        EXPECT_EQ(auth.currentCity, city);
        EXPECT_TRUE(log.contains("vrd: ip request=>某市 id:" + city));
        EXPECT_EQ(shown(auth.authObj), city == "110000");
        EXPECT_EQ(told, city == "110000" ? 0 : 1);
    }

    // A failed lookup leaves the region unknown (""), which the list does not name.
    service.reply = [](const std::string&, const std::string&) {
        return VerificationServer::Reply{500, ""};
    };
    CNAuthManager& auth = screen();
    auth.closeCadpaWindow();
    told = 0;
    auth.DoProgress2(false, {}, std::vector<std::string>{"110000"}, [this] { ++told; });
    until([&] { return told > 0; });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(auth.currentCity, "");
}

// The hour is half open, from 20:00:00 up to but not including 21:00:00, on Friday to Sunday and
// on listed holidays. A holiday opens another day but does not lengthen the hour.
TEST_F(CNAuthManagerTest, AVerifiedMinorPlaysOnlyInTheAllowedHour) {
    struct Case {
        const char* name;
        double at;
        std::vector<std::string> holidays;
        bool allowed;
    };
    // This is 2026-12-31, hence "20261231" in the holiday rows.
    const double thursday = kFriday - kDay;
    const std::vector<Case> cases{
        {"Friday 19:59:59", kFriday + 20 * kHour - 1, {}, false},
        {"Friday 20:00:00", kFriday + 20 * kHour, {}, true},
        {"Friday 20:59:59", kFriday + 21 * kHour - 1, {}, true},
        {"Friday 21:00:00", kFriday + 21 * kHour, {}, false},
        {"Saturday 20:30", kFriday + kDay + 20.5 * kHour, {}, true},
        {"Sunday 20:30", kFriday + 2 * kDay + 20.5 * kHour, {}, true},
        {"Monday 20:30", kFriday + 3 * kDay + 20.5 * kHour, {}, false},
        {"Thursday 20:30", thursday + 20.5 * kHour, {}, false},
        {"Thursday 20:30, a holiday", thursday + 20.5 * kHour, {"20261231"}, true},
        {"Thursday 21:00, a holiday", thursday + 21 * kHour, {"20261231"}, false},
    };
    KeyValueStore::shared().setInt("privaceShowed", 1);
    KeyValueStore::shared().setInt("cnauth", 1);
    KeyValueStore::shared().setString("cnauth_birth", "20100715");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time is set before the screen is made, so nothing in it has seen the previous row's
        // clock.
        Clock::useVirtual(c.at, 0);
        CNAuthManager& auth = screen();
        auth.closeCadpaWindow();
        told = 0;
        auth.DoProgress2(true, c.holidays, std::nullopt, [this] { ++told; });
        frames(2);
        EXPECT_EQ(auth.isChildValidTime(), c.allowed);
        EXPECT_EQ(shown(auth.closeObj), !c.allowed);
        EXPECT_EQ(told, c.allowed ? 1 : 0);
        if (!c.allowed) {
            auth.closeBtn->click();
            EXPECT_TRUE(Application::quitRequested());
            // The quit request would otherwise carry over and satisfy the next refused row.
            Application::reset();
        }
    }
}

// 6570 is 18 times 365 with leap days left out. For a birth on 2009-01-05 the limit falls on
// 2027-01-01, four days before the eighteenth birthday. The last second before it still counts as
// a child.
TEST_F(CNAuthManagerTest, AdulthoodBeginsAt6570DaysFromTheBirthMidnight) {
    const double birthMidnight = kFriday - 6570 * kDay;  // 2009-01-05
    KeyValueStore::shared().setString("cnauth_birth", "20090105");
    Clock::useVirtual(birthMidnight + 6570 * kDay - 1, 0);
    EXPECT_TRUE(CNAuthManager::isChild());
    Clock::useVirtual(birthMidnight + 6570 * kDay, 0);
    EXPECT_FALSE(CNAuthManager::isChild());
    KeyValueStore::shared().setString("cnauth_birth", "2009-01-");
    EXPECT_TRUE(CNAuthManager::isChild()) << "a date that does not read errs towards the rules";
}

// A valid number also has a side effect: isValidPcode stores characters 7 to 14 as cnauth_birth,
// so 110105194912310011 leaves "19491231". An invalid one must leave the key alone.
TEST_F(CNAuthManagerTest, IdentityNumbersFollowTheStandard) {
    struct Case {
        std::string number;
        bool valid;
        const char* why;
    };
    // The last three rows carry correct check characters, so each can fail just for its stated
    // reason. For 440304200702291237 the sum is 225, remainder 5, which maps to its final 7. In
    // the "one digit changed" row the sum rises from 165 to 172, remainder 7, so the final 1 no
    // longer fits.
    const std::vector<Case> cases{
        {kAdultNumber, true, "a check digit"},
        {kMinorNumber, true, "check character X"},
        {"31010120100715456x", true, "a lower-case x"},
        {"440304200802291234", true, "a leap day"},
        {"110105194912310012", false, "a wrong check digit"},
        {"310101201007154560", false, "0 where X belongs"},
        {"210105194912310011", false, "one digit changed"},
        {"11010519491231001", false, "17 characters"},
        {"1101051949123100110", false, "19 characters"},
        {"11010519491231A011", false, "a letter among the first 17"},
        {"11010519491231001Y", false, "another letter last"},
        {"991231194912310022", false, "no such province"},
        {"440304200702291237", false, "no 29 February in 2007"},
        {"11010520300101001X", false, "born after today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": " + c.number);
        // Cleared for each row, so a date left by an earlier valid number cannot be mistaken for
        // this row's.
        KeyValueStore::shared().setString("cnauth_birth", "");
        EXPECT_EQ(CNAuthManager::isValidPcode(c.number), c.valid);
        EXPECT_EQ(KeyValueStore::shared().getString("cnauth_birth"),
                  c.valid ? c.number.substr(6, 8) : "");
    }
}

// Reading either page does not count as consent: after both are opened, refusing still quits,
// stores no agreement and never runs the callback.
TEST_F(CNAuthManagerTest, RefusingQuitsWithoutConsentAndThePagesOpenInTheBrowser) {
    CNAuthManager& auth = screen();
    auth.DoProgress2(true, {}, std::nullopt, [this] { ++told; });
    auth.openXieyi();
    auth.openYinsi();
    EXPECT_EQ(UrlOpener::opened(),
              (std::vector<std::string>{"https://www.glintmoor.example/cn/tous.html",
                                        "https://www.glintmoor.example/cn/privacy.html"}));
    auth.jujue();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(KeyValueStore::shared().getInt("privaceShowed"), 0);
    EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace glintmoor
