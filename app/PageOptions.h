#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace glintmoor {

// The browser page's test mode: its query string ("?scene=ALevel5&hand=FIRE&until=end") read as
// the headless driver's options, through the same parser, so the page and the command line keep
// one set of rules. Each key stands for one option: scene, hand, script, seed and frames for
// their --options, until=end|idle for --until-end / --until-idle, pref=KEY:VALUE (repeatable)
// for --pref KEY=VALUE, prefs=dump for --print-prefs, touches=print for --print-touches; three
// keys are the page's own: clock=fixed (the driver's 1/60 s steps on the virtual clock, as fast
// as the browser runs them), log=json (the driver's lines on the console) and hold=N (the run
// stops after frame N until whoever drives the page lets it go on, WebGame).
class PageOptions {
public:
    CommandLine options;
    bool fixedClock = false;
    bool logJson = false;
    // The frame the run first waits after (hold=N); none: it never waits.
    std::optional<std::uint64_t> hold;
    // False for a page opened without a query: the player's game on the real clock.
    bool testMode = false;

    // The arguments the query stands for, starting with --headless (the page runs the driver,
    // drawing each frame it shows); nullopt with `error` for an unknown key or a bad value.
    static std::optional<std::vector<std::string>> arguments(const std::string& query,
                                                             PageOptions& page, std::string& error);
    static std::optional<PageOptions> parse(const std::string& query, std::string& error);

    // "a%20b+c" -> "a b c"; a malformed escape stays as written.
    static std::string decode(const std::string& text);
};

}  // namespace glintmoor
