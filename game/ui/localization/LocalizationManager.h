#pragma once

#include <map>
#include <optional>
#include <string>

namespace glintmoor {

// Hands out the texts of the current language by key, from the language's text table
// "Localization/Text/" + language id: one "key|value" a line, "^" in a value for a line break.
class LocalizationManager {
public:
    static constexpr const char* tablePrefix = "Localization/Text/";
    static constexpr const char* english = "English";

    // Created on first use, with the saved language's table (English until one is chosen).
    static LocalizationManager& Instance();

    std::map<std::string, std::string> textLanguage;
    std::string currentLan;

    // Does nothing; calling it only brings the manager into existence.
    void init() {}
    // The key's text, or "" when the table lacks it.
    std::string getLocalizeString(const std::string& key) const;
    void loadLanguage();

    // The table in `text`: lines split at carriage returns and line feeds, empty ones skipped,
    // the key before the first "|", the value up to the second. A line without "|" or a key
    // given twice refuses the whole table: nullopt, with `error` naming the line.
    static std::optional<std::map<std::string, std::string>> parseTable(const std::string& text,
                                                                        std::string& error);

private:
    LocalizationManager();
};

}  // namespace glintmoor
