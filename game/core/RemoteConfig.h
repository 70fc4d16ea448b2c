#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glintmoor {

// The in-memory copy of the remote settings document: ad pacing, run length, level orders and a
// few analytics and real-name values. Every field has a built-in default, and each field's name
// is also its member name in the document. Readers fetch Instance() at the moment of use.
class RemoteConfig {
public:
    int is_interstitial_open = 1;
    int is_rewardvideo_open = 1;
    int interstitial_level_interval = 2;
    int interstitial_level_show = 2;
    float interstitial_time_interval = 30.0f;
    int is_banner_open = 1;
    int banner_show_level = 2;
    int is_native_open = 0;
    int ads_show_event_count = 3;
    int ads_show_event2_count = 5;
    int smallLevelCount = 2;
    int zhuce_level_count = 3;
    int source_dialog = 1;
    // Absent (or empty) orders give way to the built-in ones in the getters below.
    std::optional<std::vector<int>> levelOrder;
    std::optional<std::vector<int>> bonusOrder;
    // The real-name values are carried for the verification code; nothing reads them yet.
    std::optional<std::vector<std::string>> fangjia;
    std::optional<std::vector<std::string>> shimingCity = std::vector<std::string>{"110000"};
    int isForceShiming = 1;

    // The record every reader uses. The first call makes it with init(); the start-up screen
    // replaces it when a fresh document has arrived.
    static std::shared_ptr<RemoteConfig> Instance();
    static void setInstance(std::shared_ptr<RemoteConfig> config);
    // A new record from the cached document of an earlier run, or with the defaults when there
    // is no cache or the cache does not read as a document (it only ever holds text that parsed,
    // so that takes outside damage); it becomes Instance().
    static void init();
    // Forgets the record, so the next Instance() reads the cache again (tests; a new process).
    static void resetInstance();

    // A record from a remote settings document: absent members keep their defaults, unknown ones
    // are ignored. A text that is not a JSON object, or a known member of the wrong type (a
    // string for an int, a fraction in an int array, a number beyond 32 bits), rejects the
    // whole document: nullopt, with the member and the reason logged.
    static std::optional<RemoteConfig> parse(const std::string& text);

    // The document of this record; parse(toJson()) gives the same record back.
    std::string toJson() const;

    // levelOrder when it holds a number; otherwise the built-in order, kept from then on.
    const std::vector<int>& getLevelOrder();
    // The same for bonusOrder.
    const std::vector<int>& getBonusOrder();

    static const std::vector<int>& defaultLevelOrder();
    static const std::vector<int>& defaultBonusOrder();
};

}  // namespace glintmoor
