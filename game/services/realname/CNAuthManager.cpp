/*
 * Leads a player through the privacy window, the identity check and the hours open to minors
 * before calling back. DoProgress2 takes the settings, looks up the city unless the check is
 * forced, and hands over to DoProgress, which stops at the first gate not yet passed. Buttons move
 * it on: tongyi re-enters DoProgress, while auth leads through check1 to onCheckSuccess. The
 * callback waits in _onAuthFinish meanwhile. Passed gates and the birth date are kept in the
 * key-value store, so later starts skip what is done.
 */
#include "game/services/realname/CNAuthManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/services/realname/WebRequestUtil.h"

namespace glintmoor {
namespace {

using Json = nlohmann::json;

constexpr const char* kToastNameEmpty = "姓名不能为空";
constexpr const char* kToastNumberEmpty = "身份证号码不能为空";
constexpr const char* kToastOffline = "当前网络不可用,请稍后重试";
constexpr const char* kToastBadNumber = "请输入正确的身份证号码";
constexpr const char* kToastRejected = "请输入正确的身份证信息";
constexpr const char* kToastNetworkError = "网络错误，请稍后重试";

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // at the end of a year. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
    // 135080, so 584388 + 135080 - 719468 gives 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    // Division truncates toward zero, so a negative day number is shifted first to land in the
    // earlier 400-year era.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March: 0 to 9 become March to December, 10 and 11 become January and
    // February, for which the return line adds the year back.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2 ? 1 : 0), m, d};
}

// "yyyyMMdd" of a real calendar date, as days since 1970; nullopt for anything else.
std::optional<std::int64_t> parseDate(const std::string& text) {
    // With eight digits assured, the std::stoi calls below cannot throw or overflow.
    if (text.size() != 8 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int year = std::stoi(text.substr(0, 4));
    const auto month = static_cast<unsigned>(std::stoi(text.substr(4, 2)));
    const auto day = static_cast<unsigned>(std::stoi(text.substr(6, 2)));
    if (month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    const std::int64_t days = daysFromCivil(year, month, day);
    // The round trip catches days the month does not have: "20230230" converts to the day number
    // of 2 March, so the month comes back as 3 and the text is refused.
    const Civil back = civilFromDays(days);
    if (back.month != month || back.day != day) {
        return std::nullopt;
    }
    return days;
}

// Writes the same form parseDate reads, with zero padding: day 0 gives "19700101".
// isChildValidTime compares this text with the entries of fangjia, so those must use the same
// form.
std::string formatDate(std::int64_t days) {
    const Civil c = civilFromDays(days);
    char text[16];
    std::snprintf(text, sizeof text, "%04lld%02u%02u", static_cast<long long>(c.year), c.month,
                  c.day);
    return text;
}

// A member of another type counts as missing: a number under this name gives the fallback, not its
// digits.
std::string stringMember(const Json& object, const char* member, const std::string& fallback) {
    auto it = object.find(member);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Keeps a missing member apart from an empty string; loadIpData relies on that to tell whether a
// city id came at all.
std::optional<std::string> optionalMember(const Json& object, const char* member) {
    auto it = object.find(member);
    if (it != object.end() && it->is_string()) {
        return it->get<std::string>();
    }
    return std::nullopt;
}

// A JSON object, or nullopt for anything else; never throws.
std::optional<Json> parseObject(const std::string& text) {
    std::string error;
    try {
        std::optional<Json> document = Resources::parseJson(text, error);
        if (document && document->is_object()) {
            return document;
        }
    } catch (const Json::exception&) {
    }
    return std::nullopt;
}

// A missing code counts as 0, while one that is not an integer, such as "0" in quotes, makes the
// whole reply unusable.
std::optional<int> codeOf(const Json& object) {
    auto it = object.find("code");
    if (it == object.end()) {
        return 0;
    }
    if (!it->is_number_integer()) {
        return std::nullopt;
    }
    const auto value = it->get<std::int64_t>();
    // Checked in 64 bits before narrowing: 3000000000 is refused instead of turning into a
    // negative int.
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string serviceUrl(const char* path) {
    // An unset host yields an empty URL, not a bare path.
    std::string host = Settings::instance().getString("realname.host", "");
    if (host.empty()) {
        return "";
    }
    while (host.back() == '/') {
        host.pop_back();
    }
    return host + path;
}

// What every answer of the verification service starts with: an object with its code and
// message. Null when the answer is not one.
struct Reply {
    Json object;
    int code = 0;
    std::string msg;
};

std::optional<Reply> parseReply(const std::string& text) {
    std::optional<Json> object = parseObject(text);
    if (!object) {
        return std::nullopt;
    }
    std::optional<int> code = codeOf(*object);
    if (!code) {
        return std::nullopt;
    }
    std::string msg = stringMember(*object, "msg", "");
    return Reply{std::move(*object), *code, std::move(msg)};
}

}  // namespace

std::optional<CNAuthManager::checkResult> CNAuthManager::checkResult::parse(
    const std::string& text) {
    std::optional<Reply> reply = parseReply(text);
    if (!reply) {
        return std::nullopt;
    }
    checkResult result;
    result.code = reply->code;
    result.msg = reply->msg;
    result.data = stringMember(reply->object, "data", "");
    return result;
}

std::optional<CNAuthManager::checkResult1> CNAuthManager::checkResult1::parse(
    const std::string& text) {
    std::optional<Reply> reply = parseReply(text);
    if (!reply) {
        return std::nullopt;
    }
    checkResult1 result;
    result.code = reply->code;
    result.msg = reply->msg;
    auto data = reply->object.find("data");
    // Without a data object the answer still parses, with its info fields left at their defaults;
    // callers have to look at the fields they need.
    if (data != reply->object.end() && data->is_object()) {
        ResponseIPInfo& info = result.data;
        info.ip = stringMember(*data, "ip", "");
        info.long_ip = stringMember(*data, "long_ip", "");
        info.isp = stringMember(*data, "isp", "");
        info.area = optionalMember(*data, "area");
        info.region_id = optionalMember(*data, "region_id");
        info.region = stringMember(*data, "region", "");
        info.city_id = optionalMember(*data, "city_id");
        info.city = optionalMember(*data, "city");
        info.country_id = optionalMember(*data, "country_id");
        info.country = optionalMember(*data, "country");
    }
    return result;
}

void CNAuthManager::start() {
    // The listeners capture a Ref, so a click arriving after the manager is gone does nothing.
    Ref<CNAuthManager> self(this);
    if (Button* button = authBtn.get()) {
        button->onClick.addListener([self] {
            if (self) {
                self->auth();
            }
        });
    }
    if (Button* button = closeBtn.get()) {
        button->onClick.addListener([self] {
            if (self) {
                self->quitGame();
            }
        });
    }
}

void CNAuthManager::show(const Ref<GameObject>& object, bool visible) {
    if (GameObject* o = object.get()) {
        o->setActive(visible);
    }
}

void CNAuthManager::DoProgress2(bool isForceShiming, const std::vector<std::string>& fangjiaDates,
                                const std::optional<std::vector<std::string>>& shimingCity,
                                std::function<void()> onFinsh) {
    // Dates are added to those already held, whereas setFangjia replaces them.
    if (!fangjiaDates.empty()) {
        appendFangjia(fangjiaDates);
    }
    Ref<CNAuthManager> self(this);
    // Runs once the gates are passed. The caller's callback is still held back until the cadpa
    // window is closed.
    auto finishing = [self, onFinsh] {
        if (CNAuthManager* manager = self.get()) {
            manager->startRoutine("waitForCadpaClosed", waitForCadpaClosed(manager, onFinsh));
        }
    };
    // Forcing makes the city irrelevant, so the lookup and the city list are both skipped. The
    // flag stays set on the manager, so the re-entry from tongyi still sees it.
    if (isForceShiming) {
        setForceShiming(true);
        DoProgress(finishing);
        return;
    }
    loadIpData([self, shimingCity, finishing] {
        if (CNAuthManager* manager = self.get()) {
            // Without a list from the caller, one set earlier through setShimingCity stays in
            // force.
            if (shimingCity) {
                manager->_shimingCity = shimingCity;
            }
            manager->DoProgress(finishing);
        }
    });
}

Routine CNAuthManager::waitForCadpaClosed(CNAuthManager* self, std::function<void()> onFinsh) {
    // Checks once per frame; a missing window counts as closed, so the callback then runs without
    // waiting.
    while (self->isCadapWindowOpen()) {
        co_await Routine::nextFrame();
    }
    if (onFinsh) {
        onFinsh();
    }
}

void CNAuthManager::DoProgress(std::function<void()> onAuthFinish) {
    // Stored because the walk may stop at a window and resume from a button. tongyi passes
    // nullptr, which keeps the callback given first.
    if (onAuthFinish) {
        _onAuthFinish = std::move(onAuthFinish);
    }
    if (!isPrivaceShowed()) {
        show(privaceWindow, true);
        return;
    }
    // Outside the listed cities the identity and age gates are both skipped, so the hours for
    // minors are not checked there either.
    if (forceShiming || isNeedShiming()) {
        if (!hasAuthed()) {
            show(authObj, true);
            return;
        }
        // The age is judged only after verification, since isChild reads the birth date stored
        // while the number was being checked.
        if (isChild() && !isChildValidTime()) {
            show(closeObj, true);
            return;
        }
    }
    if (_onAuthFinish) {
        _onAuthFinish();
    }
}

void CNAuthManager::setFangjia(const std::vector<std::string>& dates) {
    fangjia = dates;
}

void CNAuthManager::appendFangjia(const std::vector<std::string>& dates) {
    fangjia.insert(fangjia.end(), dates.begin(), dates.end());
}

void CNAuthManager::setShimingCity(const std::optional<std::vector<std::string>>& cities) {
    _shimingCity = cities;
}

void CNAuthManager::setForceShiming(bool force) {
    forceShiming = force;
}

void CNAuthManager::loadIpData(std::function<void()> onComplete) {
    Ref<CNAuthManager> self(this);
    Vantor::WebRequestUtil::PostIP(
        serviceUrl("/ip/checktcp"),
        [self, onComplete](bool sent, const std::optional<std::string>& result) {
            CNAuthManager* manager = self.get();
            // A failed lookup, an unreadable answer or one without a city id leaves currentCity as
            // it was.
            if (manager != nullptr && sent && result) {
                std::optional<checkResult1> answer = checkResult1::parse(*result);
                if (answer && answer->code == kCodeSuccess && answer->data.city_id) {
                    Log::error("vrd: ip request=>" + answer->data.city.value_or("") +
                               " id:" + *answer->data.city_id);
                    manager->currentCity = *answer->data.city_id;
                }
            }
            // Called on failure as well, so a player whose lookup fails still moves on to
            // DoProgress.
            if (onComplete) {
                onComplete();
            }
        });
}

bool CNAuthManager::isNeedShiming() const {
    // No list means the check applies everywhere; an empty list means it applies nowhere, because
    // the search below finds no match.
    if (!_shimingCity) {
        return true;
    }
    return std::find(_shimingCity->begin(), _shimingCity->end(), currentCity) !=
           _shimingCity->end();
}

void CNAuthManager::tongyi() {
    // Recorded before the timer starts, because DoProgress would otherwise open the same window
    // again.
    setPrivaceShowed();
    show(privaceWindow, false);
    Ref<CNAuthManager> self(this);
    attachTimer(
        0.3f,
        [self] {
            if (self) {
                self->DoProgress(nullptr);
            }
        },
        nullptr, false, /*useRealTime=*/true);
}

void CNAuthManager::jujue() {
    Application::quit();
}

void CNAuthManager::openXieyi() {
    UrlOpener::open(Settings::instance().getString("realname.siteHost", "") + "/cn/tous.html");
}

void CNAuthManager::openYinsi() {
    UrlOpener::open(Settings::instance().getString("realname.siteHost", "") + "/cn/privacy.html");
}

void CNAuthManager::setCADPA(CADPA rating) {
    Image* image = cadpaImg.get();
    if (image == nullptr) {
        return;
    }
    switch (rating) {
        case CADPA::eight:
            image->setSprite(img8);
            break;
        case CADPA::twelve:
            image->setSprite(img12);
            break;
        case CADPA::sixteen:
            image->setSprite(img16);
            break;
    }
}

void CNAuthManager::openCadpaWindow() {
    show(cadpaWindow, true);
}

void CNAuthManager::closeCadpaWindow() {
    show(cadpaWindow, false);
}

bool CNAuthManager::isCadapWindowOpen() const {
    GameObject* window = cadpaWindow.get();
    return window != nullptr && window->activeSelf();
}

void CNAuthManager::auth() {
    // An input field that is not set reads as empty and ends in the matching toast.
    const std::string name = pnameInputField ? pnameInputField->text() : std::string();
    const std::string number = pcodeInputField ? pcodeInputField->text() : std::string();
    if (Util::trimmed(name).empty()) {
        showToast(kToastNameEmpty);
        return;
    }
    if (Util::trimmed(number).empty()) {
        showToast(kToastNumberEmpty);
        return;
    }
    if (!Reachability::isReachable()) {
        showToast(kToastOffline);
        return;
    }
    // More than a test: on success it also stores the birth date found in the number, which
    // isChild needs once the service has answered.
    if (isValidPcode(number)) {
        check1();
    } else {
        showToast(kToastBadNumber);
    }
}

void CNAuthManager::quitGame() {
    Application::quit();
}

void CNAuthManager::showToast(const std::string& msg) {
    if (Text* text = toastMsg.get()) {
        text->text = msg;
    }
    if (Animator* animator = toastAnim.get()) {
        animator->setTrigger("show");
    }
}

bool CNAuthManager::isPrivaceShowed() {
    return KeyValueStore::shared().getInt(privaceShowedKey, 0) == 1;
}

void CNAuthManager::setPrivaceShowed() {
    KeyValueStore::shared().setInt(privaceShowedKey, 1);
}

bool CNAuthManager::hasAuthed() {
    return KeyValueStore::shared().getInt(cnauthKey, 0) == 1;
}

void CNAuthManager::setAuthed() {
    KeyValueStore::shared().setInt(cnauthKey, 1);
}

std::string CNAuthManager::getCacheBirth() {
    return KeyValueStore::shared().getString(cnauthBirthKey, "");
}

void CNAuthManager::setCacheBirth(const std::string& birth) {
    KeyValueStore::shared().setString(cnauthBirthKey, birth);
}

bool CNAuthManager::isChild() {
    std::optional<std::int64_t> birthDay = parseDate(getCacheBirth());
    // A missing date, stored as empty text, lands here too, so an unknown age gets the stricter
    // rule.
    if (!birthDay) {
        Log::error(
            "vrd the stored birth date does not read as a date; the player counts as a minor");
        return true;
    }
    // Both sides are local time in days: with a birth date of "19700101" and local seconds of
    // 864000, the age is 10 days.
    const double ageDays =
        (Clock::nowLocalSeconds() - static_cast<double>(*birthDay) * 86400.0) / 86400.0;
    return ageDays < kAdultDays;
}

bool CNAuthManager::isChildValidTime() const {
    const double local = Clock::nowLocalSeconds();
    // floor keeps the day right before 1970 too, where a plain cast would round up toward zero.
    const auto today = static_cast<std::int64_t>(std::floor(local / 86400.0));
    // 1970-01-01 was a Thursday; Sunday is 0.
    const std::int64_t weekday = ((today % 7) + 7 + 4) % 7;
    // Friday counts as weekend here: day 1, 1970-01-02, gives (1 + 7 + 4) % 7 = 5.
    const bool weekend = weekday == 0 || weekday == 5 || weekday == 6;
    if (!weekend && std::find(fangjia.begin(), fangjia.end(), formatDate(today)) == fangjia.end()) {
        return false;
    }
    const auto secondOfDay = static_cast<std::int64_t>(std::floor(local)) - today * 86400;
    // True from 20:00:00 to 20:59:59 local time: second 72000 divides to 20, second 75600 to 21.
    return secondOfDay / 3600 == 20;
}

bool CNAuthManager::isValidPcode(const std::string& pcode) {
    if (pcode.size() != 18) {
        return false;
    }
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) {
        const char c = pcode[i];
        if (c < '0' || c > '9') {
            return false;
        }
        // The first 17 digits build a weighted sum; its remainder by 11 picks the value the last
        // character must have.
        sum += (c - '0') * pcodeFactor[i];
    }
    const char last = pcode[17];
    int check = 0;
    if (last >= '0' && last <= '9') {
        check = last - '0';
    } else if (last == 'X' || last == 'x') {
        // The remainder has eleven possible values, so a letter stands in for the two-digit 10;
        // either case is accepted.
        check = 10;
    } else {
        return false;
    }
    if (jungleFactor[static_cast<std::size_t>(sum % 11)] != check) {
        return false;
    }
    // The check character alone lets one number in eleven through; a province that does not
    // exist or a birth date that is no day (or lies ahead) cannot be a resident's number, and a
    // stored birth date must read back for the age rule.
    static constexpr std::array<int, 35> provinces{11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34,
                                                   35, 36, 37, 41, 42, 43, 44, 45, 46, 50, 51, 52,
                                                   53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 83};
    // The first two digits as a number: '4' and '4' give 44, which is in the list.
    const int province = (pcode[0] - '0') * 10 + (pcode[1] - '0');
    if (std::find(provinces.begin(), provinces.end(), province) == provinces.end()) {
        return false;
    }
    // Eight characters from index 6 hold the birth date as yyyyMMdd, the form parseDate takes.
    const std::string birth = pcode.substr(6, 8);
    std::optional<std::int64_t> birthDay = parseDate(birth);
    const auto today = static_cast<std::int64_t>(std::floor(Clock::nowLocalSeconds() / 86400.0));
    // A birth date of today passes, and so does 1 January 1900; the day before that does not.
    if (!birthDay || *birthDay > today || *birthDay < daysFromCivil(1900, 1, 1)) {
        return false;
    }
    // Written only after the checks above have passed, so a mistyped number does not replace a
    // date stored earlier. The service has not confirmed it yet; DoProgress therefore asks
    // hasAuthed first.
    setCacheBirth(birth);
    return true;
}

void CNAuthManager::check1() {
    show(progressObj, true);
    Ref<CNAuthManager> self(this);
    Vantor::WebRequestUtil::PostShiming(
        serviceUrl("/id/checktcp"), Util::trimmed(pcodeInputField ? pcodeInputField->text() : ""),
        Util::trimmed(pnameInputField ? pnameInputField->text() : ""),
        [self](bool sent, const std::optional<std::string>& result) {
            CNAuthManager* manager = self.get();
            if (manager == nullptr) {
                return;
            }
            // Hidden before the answer is examined, so the progress display goes away on each of
            // the outcomes below.
            show(manager->progressObj, false);
            // A request that was not sent, an empty result and an unreadable answer all become
            // nullopt and end in the network toast, as does an answer with another code.
            std::optional<checkResult> answer =
                sent && result ? checkResult::parse(*result) : std::nullopt;
            if (answer && answer->code == kCodeSuccess) {
                manager->onCheckSuccess();
            } else if (answer && answer->code == kCodeRejected) {
                manager->showToast(kToastRejected);
            } else {
                manager->showToast(kToastNetworkError);
            }
        });
}

void CNAuthManager::onCheckSuccess() {
    show(authObj, false);
    // Saved before the hour is checked, so a minor turned away now does not have to enter the
    // details again on the next start.
    setAuthed();
    // What was typed has served its purpose: nothing of it stays on the screen.
    if (pcodeInputField) {
        pcodeInputField->setText("");
    }
    if (pnameInputField) {
        pnameInputField->setText("");
    }
    // Repeats the last steps of DoProgress without re-entering it; a change to the rule for minors
    // has to be made in both places.
    if (isChild() && !isChildValidTime()) {
        show(closeObj, true);
        return;
    }
    if (_onAuthFinish) {
        _onAuthFinish();
    }
}

}  // namespace glintmoor
