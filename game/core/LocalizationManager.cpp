/*
 * Picks the current language, loads its text table and answers lookups by key from memory. The
 * constructor takes the saved language or derives one from the environment, and setLanguage()
 * switches later. Both go through loadLanguage(), which empties the text and picture maps before
 * filling the texts through parseTable(). Picture paths are looked up on demand and remembered
 * until the next load.
 */
#include "game/core/LocalizationManager.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/core/GameSession.h"
#include "game/core/PrefManager.h"

namespace glintmoor {

LocalizationManager& LocalizationManager::Instance() {
    return GameSession::current().part<LocalizationManager>();
}

LocalizationManager::LocalizationManager() {
    // The order matters: changeLanguage() steps through this list and returns to its first entry
    // after the last.
    languageName = {{english, english}, {chinese, chineseName}};
    currentLan = PrefManager::getLocalizetion();
    // The device's language is only a default: it is not saved.
    if (currentLan.empty()) {
        currentLan = getDefaultLan();
    }
    // Loads directly instead of through setLanguage(), which would save the device's default and
    // notify listeners.
    loadLanguage();
}

std::string LocalizationManager::systemLanguageOf(const std::string& locale) {
    // "zh_CN.UTF-8@x" -> language "zh", territory "CN"; "C" and "POSIX" are no language.
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    // With no separator, find_first_of gives npos and substr keeps the whole string, so "en" is
    // its own language with an empty territory.
    const std::string language = base.substr(0, base.find_first_of("_-"));
    const std::string territory = base.find_first_of("_-") == std::string::npos
                                      ? ""
                                      : base.substr(base.find_first_of("_-") + 1);
    // Chinese is split by territory: "zh_TW" gives "ChineseTraditional", "zh_CN" gives
    // "ChineseSimplified" and a bare "zh" gives "Chinese".
    if (language == "zh") {
        if (territory == "TW" || territory == "HK" || territory == "MO" || territory == "Hant") {
            return "ChineseTraditional";
        }
        return territory.empty() ? "Chinese" : "ChineseSimplified";
    }
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"fr", "French"},  {"de", "German"},  {"ja", "Japanese"},
        {"ko", "Korean"},  {"es", "Spanish"}, {"it", "Italian"}, {"pt", "Portuguese"},
        {"ru", "Russian"}, {"ar", "Arabic"},  {"nl", "Dutch"},   {"tr", "Turkish"},
    };
    auto it = names.find(language);
    return it != names.end() ? it->second : "Unknown";
}

std::string LocalizationManager::getDefaultLan() const {
    std::string locale;
    // The order is the precedence, and a variable set to an empty string counts as unset. If none
    // has a value, the locale stays empty, its name becomes "Unknown" and the result is English.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // LANGUAGE may list several, "zh_CN:en"; the first is the one preferred.
    locale = locale.substr(0, locale.find(':'));
    std::string system = systemLanguageOf(locale);
    // The table's id is "Chinese", so the simplified name has to be folded into it before the
    // search. "ChineseTraditional" is left alone, matches no id and ends as English, as "French"
    // does.
    if (system == "ChineseSimplified") {
        system = chinese;
    }
    for (const auto& [id, name] : languageName) {
        if (id == system) {
            return id;
        }
    }
    return english;
}

std::string LocalizationManager::getLocalizeString(const std::string& key) const {
    auto it = textLanguage.find(key);
    return it != textLanguage.end() ? it->second : std::string();
}

std::string LocalizationManager::getLocalizeStringFormat(
    const std::string& key, const std::vector<std::string>& values) const {
    auto it = textLanguage.find(key);
    if (it == textLanguage.end()) {
        return std::string();
    }
    const std::string& format = it->second;
    std::string out;
    // "{0}/{1}" with the values "3" and "10" gives "3/10". The result is built apart from the
    // format, so braces inside an inserted value are not expanded again. A place is one digit,
    // which limits it to {0} through {9}.
    for (std::size_t i = 0; i < format.size(); ++i) {
        // {N} takes the Nth value; anything else, unknown places included, stays as written.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            format[i + 1] >= '0' && format[i + 1] <= '9' &&
            static_cast<std::size_t>(format[i + 1] - '0') < values.size()) {
            out += values[static_cast<std::size_t>(format[i + 1] - '0')];
            // Together with the loop's own step this passes the three characters of the place.
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string LocalizationManager::getLocalizeSprite(const std::string& key) {
    auto it = spriteLanguage.find(key);
    if (it != spriteLanguage.end()) {
        return it->second;
    }
    const std::string path = imagePrefix + currentLan + "/" + key;
    std::string found = Resources::exists(path) ? path : std::string();
    // A miss is stored too, as "", so a key without a picture asks the resources once per language
    // load.
    spriteLanguage.emplace(key, found);
    return found;
}

std::string LocalizationManager::getLanguageName() const {
    for (const auto& [id, name] : languageName) {
        if (id == currentLan) {
            return name;
        }
    }
    return currentLan;
}

void LocalizationManager::changeLanguage() {
    // The first language is the fallback. The loop leaves out the last entry, so from Chinese
    // nothing matches and the cycle wraps to English; an id outside the list lands there too.
    std::string next = languageName.front().first;
    for (std::size_t i = 0; i + 1 < languageName.size(); ++i) {
        if (languageName[i].first == currentLan) {
            next = languageName[i + 1].first;
        }
    }
    setLanguage(next);
}

void LocalizationManager::setLanguage(const std::string& lan) {
    // Saved even when the language is already current, so choosing the device's default makes it
    // the saved language.
    PrefManager::setLocalization(lan);
    if (lan != currentLan) {
        currentLan = lan;
        loadLanguage();
        // Must come after loadLanguage(), since listeners that fetch their texts again would
        // otherwise read the old table.
        onLanguageChanged.notify();
    }
}

void LocalizationManager::loadLanguage() {
    // Cleared before anything can fail: after a missing or refused table, lookups give "" instead
    // of the previous language's texts.
    textLanguage.clear();
    // The cache is keyed by picture key alone, so paths of the old language would otherwise still
    // be returned.
    spriteLanguage.clear();
    const std::string path = tablePrefix + currentLan;
    std::optional<std::string> text = Resources::loadText(path);
    if (!text) {
        Log::error("vrd LocalizationManager: no text table \"" + path + "\"");
        return;
    }
    std::string error;
    std::optional<std::map<std::string, std::string>> table = parseTable(*text, error);
    if (!table) {
        const std::string file = Resources::resolve(path).value_or(path);
        Log::error("vrd " + file + ": " + error + "; the table is not loaded");
        return;
    }
    textLanguage = std::move(*table);
}

std::optional<std::map<std::string, std::string>> LocalizationManager::parseTable(
    const std::string& text, std::string& error) {
    // "\r\n", "\r" and "\n" each end one line.
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            lines.push_back(text[i]);
        }
    }
    std::map<std::string, std::string> table;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos) {
            end = lines.size();
        }
        const std::string line = lines.substr(start, end - start);
        // Counted before empty lines are skipped, so the number in an error matches the line in
        // the file.
        ++lineNumber;
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos) {
            error = "line " + std::to_string(lineNumber) + " has no \"|\"";
            return std::nullopt;
        }
        const std::string key = line.substr(0, bar);
        std::string value = line.substr(bar + 1);
        // For "title|Hello^there|note" the key is "title" and the value "Hello^there" at this
        // point; the rest is dropped, and the loop below turns "^" into a line break.
        if (const std::size_t second = value.find('|'); second != std::string::npos) {
            value.resize(second);
        }
        for (char& c : value) {
            if (c == '^') {
                c = '\n';
            }
        }
        // emplace() leaves an existing key untouched and reports it, which is how a repeat is
        // noticed.
        if (!table.emplace(key, value).second) {
            error = "line " + std::to_string(lineNumber) + " repeats the key \"" + key + "\"";
            return std::nullopt;
        }
    }
    return table;
}

}  // namespace glintmoor
