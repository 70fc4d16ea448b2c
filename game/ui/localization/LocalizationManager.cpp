/*
 * Loads one language's text table into memory and answers lookups from it. The constructor settles
 * on a language and then loads its table, so the first call to Instance() does the file reading.
 * Loading runs the raw text through parseTable, which either yields a complete table or refuses
 * the text with a reason for the log.
 */
#include "game/ui/localization/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/core/PrefManager.h"

namespace glintmoor {

LocalizationManager& LocalizationManager::Instance() {
    static LocalizationManager instance;
    return instance;
}

LocalizationManager::LocalizationManager() {
    // Only English is authored so far; a saved choice of a language without a table falls back.
    currentLan = PrefManager::getLocalizetion();
    if (currentLan.empty() || !Resources::exists(tablePrefix + currentLan)) {
        currentLan = english;
    }
    loadLanguage();
}

std::string LocalizationManager::getLocalizeString(const std::string& key) const {
    auto it = textLanguage.find(key);
    return it != textLanguage.end() ? it->second : std::string();
}

// The old table goes first, so after a failed load lookups give "" rather than texts of the
// previous language.
void LocalizationManager::loadLanguage() {
    textLanguage.clear();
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
    // Reached only with a fully parsed table, so a broken file never leaves half its keys behind.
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
            // A last line without a line break runs to the end of the text; start then passes the
            // size and the loop ends.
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
        // A second bar ends the value: "play|Play^now|note" gives the key "play" and the value
        // "Play", line break, "now".
        if (const std::size_t second = value.find('|'); second != std::string::npos) {
            value.resize(second);
        }
        for (char& c : value) {
            if (c == '^') {
                c = '\n';
            }
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated key
        // shows up.
        if (!table.emplace(key, value).second) {
            error = "line " + std::to_string(lineNumber) + " repeats the key \"" + key + "\"";
            return std::nullopt;
        }
    }
    return table;
}

}  // namespace glintmoor
