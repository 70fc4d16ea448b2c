/*
 * Turns a page's query string into command-line arguments and has CommandLine::parse judge them.
 * arguments() splits the query into pairs, decodes each, and either adds an option or sets one of
 * the page's own fields. The first bad pair ends the work with a message in error.
 */
#include "app/PageOptions.h"

#include <charconv>
#include <utility>

namespace glintmoor {
namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit, which is how decode() spots a
// malformed escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string PageOptions::decode(const std::string& text) {
    std::string out;
    // A single pass that never rereads its own output: "%2520" becomes "%20", not a space, and
    // "%2B" gives a plus sign that stays one.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // For "%2F" this is 2 * 16 + 15 = 47, the slash. An escape cut short by the end of the
            // text, such as "%4", is copied as written.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::vector<std::string>> PageOptions::arguments(const std::string& query,
                                                               PageOptions& page,
                                                               std::string& error) {
    std::vector<std::string> args{"--headless"};
    std::string rest = !query.empty() && query.front() == '?' ? query.substr(1) : query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string pair = rest.substr(0, amp);
        rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
        if (pair.empty()) {
            // Empty pairs, as in "a=1&&b=2", are passed over before testMode is set, so a lone "?"
            // still opens the player's game.
            continue;
        }
        // Split before decoding, so an escaped "=" or "&" inside a value is not taken for a
        // separator. A pair without "=" is all key, with an empty value.
        const std::size_t equals = pair.find('=');
        const std::string key = decode(pair.substr(0, equals));
        const std::string value =
            equals == std::string::npos ? "" : decode(pair.substr(equals + 1));
        page.testMode = true;
        if (key == "scene" || key == "hand" || key == "script" || key == "seed" ||
            key == "frames") {
            // The value goes on unchecked as an argument of its own; judging it is left to
            // CommandLine::parse.
            args.push_back("--" + key);
            args.push_back(value);
        } else if (key == "until") {
            if (value != "end" && value != "idle") {
                error = "until needs end or idle, not \"" + value + "\"";
                return std::nullopt;
            }
            args.push_back("--until-" + value);
        } else if (key == "pref") {
            // "=" separates the query's own pairs, so the page writes KEY:VALUE.
            const std::size_t colon = value.find(':');
            // A colon in front would leave the key empty. Only the first colon splits, so "a:b:c"
            // becomes "a=b:c".
            if (colon == std::string::npos || colon == 0) {
                error = "pref needs KEY:VALUE, not \"" + value + "\"";
                return std::nullopt;
            }
            args.push_back("--pref");
            args.push_back(value.substr(0, colon) + "=" + value.substr(colon + 1));
        } else if (key == "prefs") {
            if (value != "dump") {
                error = "prefs needs dump, not \"" + value + "\"";
                return std::nullopt;
            }
            args.push_back("--print-prefs");
        } else if (key == "touches") {
            if (value != "print") {
                error = "touches needs print, not \"" + value + "\"";
                return std::nullopt;
            }
            args.push_back("--print-touches");
        } else if (key == "hold") {
            std::uint64_t frame = 0;
            const char* end = value.data() + value.size();
            const auto [stop, failed] = std::from_chars(value.data(), end, frame);
            // from_chars stops at the first character it cannot use, so the whole value must have
            // been read: "12x" is refused, and so are "-1" and a number too large for 64 bits.
            if (value.empty() || failed != std::errc() || stop != end) {
                error = "hold needs a frame number, not \"" + value + "\"";
                return std::nullopt;
            }
            page.hold = frame;
        } else if (key == "clock") {
            if (value != "fixed") {
                error = "clock needs fixed, not \"" + value + "\"";
                return std::nullopt;
            }
            page.fixedClock = true;
        } else if (key == "log") {
            if (value != "json") {
                error = "log needs json, not \"" + value + "\"";
                return std::nullopt;
            }
            page.logJson = true;
        } else {
            error = "unknown query key \"" + key + "\"";
            return std::nullopt;
        }
    }
    return args;
}

std::optional<PageOptions> PageOptions::parse(const std::string& query, std::string& error) {
    PageOptions page;
    // The page's own fields are filled here, the options only after the second step; if either
    // fails, the half-filled page is dropped.
    std::optional<std::vector<std::string>> args = arguments(query, page, error);
    if (!args) {
        return std::nullopt;
    }
    std::optional<CommandLine> options = CommandLine::parse(*args, error);
    if (!options) {
        return std::nullopt;
    }
    page.options = std::move(*options);
    return page;
}

}  // namespace glintmoor
