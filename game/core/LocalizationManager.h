#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ListenerList.h"

namespace glintmoor {

// Hands out the texts and pictures of the current language by key: the text table
// "Localization/Text/" + language id (one "key|value" a line, "^" in a value for a line break)
// and the pictures "Localization/Image/" + language id + "/" + key. Starts in the saved
// language, else the device's; cycles through the languages on request and tells every
// localized element to refresh.
class LocalizationManager {
public:
    static constexpr const char* tablePrefix = "Localization/Text/";
    static constexpr const char* imagePrefix = "Localization/Image/";
    static constexpr const char* english = "English";
    static constexpr const char* chinese = "Chinese";
    static constexpr const char* chineseName = "中文";

    // The session's, created on first use.
    static LocalizationManager& Instance();
    LocalizationManager();

    // After the language has changed and its table is loaded.
    ListenerList<> onLanguageChanged;
    std::map<std::string, std::string> textLanguage;
    // Picture paths by key for the current language; "" where there is none. Cleared on load.
    std::map<std::string, std::string> spriteLanguage;
    std::string currentLan;
    // Language ids and their display names, in the order of cycling.
    std::vector<std::pair<std::string, std::string>> languageName;

    // Does nothing; calling it only brings the manager into existence.
    void init() {}
    // The key's text, or "" when the table lacks it.
    std::string getLocalizeString(const std::string& key) const;
    // The key's text with {0}, {1}, {2} replaced by the values; "" when the key is missing.
    std::string getLocalizeStringFormat(const std::string& key,
                                        const std::vector<std::string>& values) const;
    template <typename... Values>
    std::string getLocalizeStringFormat(const std::string& key, const Values&... values) const {
        return getLocalizeStringFormat(key, std::vector<std::string>{toText(values)...});
    }
    // The path of the key's picture in the current language, "" when there is none.
    std::string getLocalizeSprite(const std::string& key);
    std::string getLanguageName() const;
    void changeLanguage();
    void setLanguage(const std::string& lan);
    void loadLanguage();

    // The device's language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, the
    // first that is set), as the platform names it ("Chinese", "ChineseSimplified",
    // "English"...), mapped to an id of the table: simplified or generic Chinese is Chinese,
    // everything else English.
    std::string getDefaultLan() const;
    // The platform's name of a POSIX locale such as "zh_CN.UTF-8" ("ChineseSimplified").
    static std::string systemLanguageOf(const std::string& locale);

    // The table in `text`: lines split at carriage returns and line feeds, empty ones skipped,
    // the key before the first "|", the value up to the second. A line without "|" or a key
    // given twice refuses the whole table: nullopt, with `error` naming the line.
    static std::optional<std::map<std::string, std::string>> parseTable(const std::string& text,
                                                                        std::string& error);

private:
    static std::string toText(const std::string& value) { return value; }
    static std::string toText(const char* value) { return value; }
    template <typename Number>
    static std::string toText(Number value) {
        return std::to_string(value);
    }
};

}  // namespace glintmoor
