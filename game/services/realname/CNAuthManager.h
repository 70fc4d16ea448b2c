#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class InputField;
class Text;

// Before play in the China build: consent to the agreement and the privacy policy, real-name
// verification through the verification service, and the minors' hours (Friday to Sunday and
// listed holidays, 20:00 to 20:59). One screen with its windows; the host hears once play may
// begin. The name and the identity number typed are sent to the service and nowhere else: only
// the consent, the verified flag and the birth date are kept.
class CNAuthManager : public Component {
public:
    enum class CADPA { eight = 0, twelve = 1, sixteen = 2 };

    struct ResponseIPInfo {
        std::string ip;
        std::string long_ip;
        std::string isp;
        std::optional<std::string> area;
        std::optional<std::string> region_id;
        std::string region;
        std::optional<std::string> city_id;
        std::optional<std::string> city;
        std::optional<std::string> country_id;
        std::optional<std::string> country;
    };
    // The identity check's answer.
    struct checkResult {
        std::string msg;
        int code = 0;
        std::string data;
        static std::optional<checkResult> parse(const std::string& text);
    };
    // The region lookup's answer.
    struct checkResult1 {
        std::string msg;
        int code = 0;
        ResponseIPInfo data;
        static std::optional<checkResult1> parse(const std::string& text);
    };

    static constexpr const char* privaceShowedKey = "privaceShowed";
    static constexpr const char* cnauthKey = "cnauth";
    static constexpr const char* cnauthBirthKey = "cnauth_birth";
    static constexpr int kCodeSuccess = 200;
    static constexpr int kCodeRejected = 91001;
    // 18 years of 365 days.
    static constexpr double kAdultDays = 6570.0;

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> authObj;
    Ref<GameObject> closeObj;
    Ref<GameObject> progressObj;
    Ref<InputField> pcodeInputField;
    Ref<InputField> pnameInputField;
    Ref<Button> authBtn;
    Ref<Button> closeBtn;
    Ref<Animator> toastAnim;
    Ref<Text> toastMsg;
    Ref<Image> cadpaImg;
    std::string img8;
    std::string img12;
    std::string img16;
    Ref<GameObject> privaceWindow;
    Ref<GameObject> cadpaWindow;
    std::function<void()> _onAuthFinish;
    std::vector<std::string> fangjia;
    bool forceShiming = false;
    std::string currentCity;
    std::optional<std::vector<std::string>> _shimingCity;
    static constexpr std::array<int, 17> pcodeFactor{7, 9, 10, 5,  8, 4, 2, 1, 6,
                                                     3, 7, 9,  10, 5, 8, 4, 2};
    static constexpr std::array<int, 11> jungleFactor{1, 0, 10, 9, 8, 7, 6, 5, 4, 3, 2};

    // The host's entry: policy values (from the remote settings) and who to tell once the
    // player may play, after the age-rating notice has been closed.
    void DoProgress2(bool isForceShiming, const std::vector<std::string>& fangjiaDates,
                     const std::optional<std::vector<std::string>>& shimingCity,
                     std::function<void()> onFinsh);
    // Runs the checks; a set callback replaces the earlier one, an empty one keeps it.
    void DoProgress(std::function<void()> onAuthFinish);

    // Replaces the holiday list.
    void setFangjia(const std::vector<std::string>& dates);
    // Adds to the holiday list.
    void appendFangjia(const std::vector<std::string>& dates);
    void setShimingCity(const std::optional<std::vector<std::string>>& cities);
    void setForceShiming(bool force);

    void loadIpData(std::function<void()> onComplete);
    bool isNeedShiming() const;

    // The consent window's buttons.
    void tongyi();
    void jujue();
    void openXieyi();
    void openYinsi();

    void setCADPA(CADPA rating);
    void openCadpaWindow();
    void closeCadpaWindow();
    bool isCadapWindowOpen() const;

    // The form's confirm button.
    void auth();
    void quitGame();
    void showToast(const std::string& msg);

    static bool isPrivaceShowed();
    static void setPrivaceShowed();
    static bool hasAuthed();
    static void setAuthed();
    static std::string getCacheBirth();
    static void setCacheBirth(const std::string& birth);
    // A stored birth date that does not read as a calendar date counts as a minor's: the rules
    // then err on the side the law asks for.
    static bool isChild();
    bool isChildValidTime() const;
    // GB 11643-1999: 17 digits and the ISO 7064 MOD 11-2 check character ("X" or "x" for 10),
    // a province of GB/T 2260 and a birth date that is a real day between 1900 and today.
    // Stores the birth date of a number that passes.
    static bool isValidPcode(const std::string& pcode);

    void check1();
    void onCheckSuccess();

    void start() override;

private:
    static Routine waitForCadpaClosed(CNAuthManager* self, std::function<void()> onFinsh);
    static void show(const Ref<GameObject>& object, bool visible);
};

}  // namespace glintmoor
