/*
 * Turns the program's arguments into one CommandLine value and can then fill its gaps from a
 * recorded script. parse reads the arguments from left to right, checking values as it meets them,
 * and tests the options against each other once the whole list is read. takeRecorded works on such
 * a result: scene, hand and seed are taken where the command line left them unset, while the
 * saved-game keys of both sides are joined. Both functions stop at the first problem and describe
 * it in error, which they leave untouched on success. An empty scene, an empty hand, a false
 * seedGiven and frames at -1 stand for "not given".
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "app/DebugPrefs.h"

namespace glintmoor {
namespace {

// Accepts the text only if the number uses it up: from_chars stops at the first character it
// cannot use, so "12x" leaves end short of the text's end and fails. Empty text, a leading space
// or "+", and a value too large for T fail as well. T decides about the sign: "-1" reads as an int
// but not as an unsigned number.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Fields are taken one after another, so a false return can leave the scene or seed already
// changed. prefs, however, is replaced only after every recorded key has passed its check.
bool CommandLine::takeRecorded(const TouchScript::Options& recorded, std::string& error) {
    if (scene.empty() && recorded.scene) {
        scene = *recorded.scene;
    }
    // A hand from the command line skips this block, so the recorded name is not even looked at
    // then. Otherwise an unknown name leaves hand empty, which is what the inner test detects.
    if (!hand && recorded.hand) {
        hand = HandTypeFromName(*recorded.hand);
        if (!hand) {
            error = "options: \"hand\" must be ICE, DRAW, HIDE, FIRE or ZOOMIN, not \"" +
                    *recorded.hand + "\"";
            return false;
        }
    }
    // The flag is tested and not the number, because 0 is both the default and a seed one may ask
    // for: --seed 0 still wins over a recorded 7. Setting the flag makes the recorded seed count
    // as given from here on.
    if (!seedGiven && recorded.seed) {
        seed = *recorded.seed;
        seedGiven = true;
    }
    // Recorded keys go in first and the command line's after them. GameLaunch::writePrefs writes
    // the list in order, so a recorded coin=5 followed by --pref coin=9 is written as 5 and then
    // as 9. Duplicates are kept, as the order settles them.
    std::vector<Pref> merged;
    for (const auto& [key, value] : recorded.prefs) {
        std::string why;
        // Only the verdict is used here. The text is what gets stored in the list, and writePrefs
        // calls the same check again to obtain the typed value.
        if (!DebugPrefs::check(key, value, why)) {
            error = "options: prefs: " + why;
            return false;
        }
        merged.push_back({key, value});
    }
    merged.insert(merged.end(), prefs.begin(), prefs.end());
    prefs = std::move(merged);
    // These three have no command-line option to compete with, so they are copied without a test,
    // and a value the recording lacks ends up empty here too.
    recordedClock = recorded.clock;
    recordedScreen = recorded.screen;
    recordedRemote = recorded.remote;
    return true;
}

// Returns one string literal, which lives as long as the program and must not be freed. The
// compiler joins adjacent pieces without a separator, so a line of output ends only where a piece
// carries its own newline. The default lengths named in the text are not set by parse, which
// leaves frames at -1 when nothing fixes it. A change to an option in parse needs its counterpart
// here.
const char* CommandLine::usage() {
    return "usage: glintmoor [--headless | --screenshot FILE | --screenshot-at FRAME:FILE ...]\n"
           "                 [--scene NAME] [--hand TYPE] [--script FILE] [--until-end]\n"
           "                 [--until-idle] [--record FILE | --replay FILE]\n"
           "                 [--frames N] [--seed N] [--pref KEY=VALUE ...] [--stats]\n"
           "                 [--data-dir FOLDER] [--print-prefs] [--print-touches]\n"
           "Without --headless or a screenshot option the game opens its window.\n"
           "  --headless     run without window or audio on a virtual clock at 60 frames a\n"
           "                 second, printing what happens as JSON lines\n"
           "  --screenshot FILE\n"
           "                 run as --headless does, but draw every frame in an offscreen\n"
           "                 window, and write the last one to FILE (PNG)\n"
           "  --screenshot-at FRAME:FILE\n"
           "                 the same, writing the picture after frame FRAME (1 = the first)\n"
           "                 to FILE; may be repeated; without --frames the run stops at the\n"
           "                 last one\n"
           "  --scene NAME   start at this scene instead of the first one\n"
           "  --hand TYPE    start a run with this hand (ICE, DRAW, HIDE, FIRE, ZOOMIN) before\n"
           "                 the scene loads: no small level won yet, theme 1 or 2 at random\n"
           "  --script FILE  replay the timed touches of FILE\n"
           "  --until-end    stop 3 seconds after the level is won or failed\n"
           "  --until-idle   stop once the script has been played through and, for 3\n"
           "                 seconds after, nothing but log lines has happened (a script\n"
           "                 with awaits, or this option, runs up to 36000 frames)\n"
           "  --record FILE  the window: write what the player does (touches, the back key, "
           "typing)\n"
           "                 as a script that `--headless --script FILE` replays exactly\n"
           "  --replay FILE  the window: play a recording back at real speed\n"
           "  --frames N     stop after N frames (default 600, with --until-end 3600; the\n"
           "                 window: until it is closed)\n"
           "  --seed N       seed the game's random generator (default 0; the window: a\n"
           "                 seed of its own)\n"
           "  --pref KEY=VALUE\n"
           "                 write a saved-game key before the game starts (a whole number is\n"
           "                 stored as a number); may be repeated; smallLevel_ICE=2 starts\n"
           "                 past the tutorials; the game's own keys take only what the game\n"
           "                 keeps in them (coin a whole number from 0)\n"
           "  --data-dir FOLDER\n"
           "                 keep the saved game, settings and log in FOLDER (as\n"
           "                 GLINTMOOR_DATA_DIR does); without either, a script that sets\n"
           "                 prefs and every --replay play on a scratch copy of the saved game\n"
           "  --stats        end with a \"stats\" line: wall-clock frame times (p50, p99,\n"
           "                 maximum, the worst after the first), each scene's load time and\n"
           "                 the peak resident memory\n"
           "  --print-prefs  before the run, print every key of the saved game as it was\n"
           "                 opened, as one line {\"frame\": 0, \"event\": \"prefs\", ...}\n"
           "  --print-touches\n"
           "                 print each touch a frame takes where it lands, in screen pixels\n"
           "                 ({\"event\": \"touch\", \"kind\": \"down\", \"x\": ..., \"y\": ...}), "
           "and\n"
           "                 typed text, editing keys and the back key (\"text\", \"key\", "
           "\"back\")\n"
           "--script, --until-end, --until-idle, --stats and --print-touches need --headless or a "
           "screenshot option.\n"
           "\n"
           "A script is a JSON object:\n"
           "  {\"space\": \"plane\" | \"screen\",\n"
           "   \"touches\": [{\"time\": 0.5, \"down\": [x, y]},\n"
           "               {\"time\": 0.6, \"move\": [x, y]},\n"
           "               {\"time\": 0.7, \"up\": true},\n"
           "               {\"time\": 1.0, \"drag\": [[x0, y0], [x1, y1], ...], \"duration\": "
           "0.5},\n"
           "               {\"time\": 1.2, \"tap\": [x, y]}, {\"time\": 1.4, \"tap\": "
           "\"Panel/Next\"},\n"
           "               {\"await\": {\"event\": \"sceneLoaded\", \"scene\": \"ALevel1\"}},\n"
           "               {\"time\": 0, \"include\": \"LevelSolutions/ALevel1_ICE\"}]}\n"
           "Times are seconds from the start of the run, or from the moment the last await was\n"
           "met (a printed line with that event and fields), in order. \"plane\" (the default) "
           "places\n"
           "points at world x, y on the plane z = 0, seen through the main camera; \"screen\"\n"
           "takes pixels from the bottom-left corner, y up. A drag goes down at its first point,\n"
           "moves along its points once a frame for its duration, and goes up at the last.\n"
           "\n"
           "Each output line is one JSON object, \"frame\" first, then \"event\": sceneLoaded,\n"
           "levelStarted, levelWon, levelFailed, analytics, dialogShown, saved, saveDeferred,\n"
           "log, end;\n"
           "screenshot runs add one screenshot line (\"file\") for each picture written.\n";
}

// A single-value option given twice keeps its last value, while --pref and --screenshot-at collect
// theirs in order. Rules between options wait until after the loop, so the order of the arguments
// does not matter to them.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. Whatever follows is taken, even if it starts with dashes: "--scene
        // --headless" asks for a scene called "--headless". The pointer leads into args, and arg
        // stays bound to the option's own name although i has moved on.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Reading goes on after this flag, so a bad argument later in the list still makes the
            // parse fail.
            options.help = true;
        } else if (arg == "--scene") {
            const std::string* v = value("a scene name");
            if (v == nullptr) {
                return std::nullopt;
            }
            // An empty name would silently start at the first scene instead.
            if (v->empty()) {
                error = "--scene needs a scene name";
                return std::nullopt;
            }
            options.scene = *v;
        } else if (arg == "--frames") {
            const std::string* v = value("a number of frames");
            if (v == nullptr) {
                return std::nullopt;
            }
            // Negative counts are refused because -1 already means that no length was given. 0 is
            // a valid count.
            if (!parseNumber(*v, options.frames) || options.frames < 0) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const std::string* v = value("a seed");
            if (v == nullptr) {
                return std::nullopt;
            }
            // The seed is an unsigned 32-bit number, so 4294967295 is the largest one accepted,
            // and both "-1" and 4294967296 are errors.
            if (!parseNumber(*v, options.seed)) {
                error = "--seed needs a whole number, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.seedGiven = true;
        } else if (arg == "--hand") {
            const std::string* v = value("a hand type");
            if (v == nullptr) {
                return std::nullopt;
            }
            // The name goes straight into the optional, so an empty result serves as the error
            // test.
            options.hand = HandTypeFromName(*v);
            if (!options.hand) {
                error = "--hand needs ICE, DRAW, HIDE, FIRE or ZOOMIN, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--script") {
            const std::string* v = value("a script file");
            if (v == nullptr) {
                return std::nullopt;
            }
            options.script = *v;
        } else if (arg == "--pref") {
            const std::string* v = value("KEY=VALUE");
            if (v == nullptr) {
                return std::nullopt;
            }
            // The first "=" divides the text, so a value may contain more of them: "a=b=c" gives
            // the key "a" and the value "b=c". A missing "=" or an empty key is refused here. An
            // empty value gets through to DebugPrefs::check, which decides by the kind of key.
            const std::size_t equals = v->find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "--pref needs KEY=VALUE, not \"" + *v + "\"";
                return std::nullopt;
            }
            Pref pref{v->substr(0, equals), v->substr(equals + 1)};
            std::string why;
            // Checking now reports a bad pair as a usage error, before a game has been started
            // with it.
            if (!DebugPrefs::check(pref.key, pref.value, why)) {
                error = "--pref " + why;
                return std::nullopt;
            }
            options.prefs.push_back(std::move(pref));
        } else if (arg == "--data-dir") {
            const std::string* v = value("a folder");
            if (v == nullptr) {
                return std::nullopt;
            }
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            options.dataDir = *v;
        } else if (arg == "--until-end") {
            options.untilEnd = true;
        } else if (arg == "--until-idle") {
            options.untilIdle = true;
        } else if (arg == "--record" || arg == "--replay") {
            const std::string* v = value("a script file");
            if (v == nullptr) {
                return std::nullopt;
            }
            // An empty name would look the same as the option not being given, since the tests
            // after the loop ask only whether record and replay are empty.
            if (v->empty()) {
                error = arg + " needs a file name";
                return std::nullopt;
            }
            (arg == "--record" ? options.record : options.replay) = *v;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--print-prefs") {
            options.printPrefs = true;
        } else if (arg == "--print-touches") {
            options.printTouches = true;
        } else if (arg == "--screenshot") {
            const std::string* v = value("a picture file");
            if (v == nullptr) {
                return std::nullopt;
            }
            if (v->empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            options.screenshot = *v;
        } else if (arg == "--screenshot-at") {
            const std::string* v = value("FRAME:FILE");
            if (v == nullptr) {
                return std::nullopt;
            }
            // The first colon ends the frame number, so the file name may contain colons:
            // "12:C:/a.png" means frame 12 and the file "C:/a.png". The test for a missing colon
            // has to come first, since the later terms do arithmetic with its position. Frame 0 is
            // refused because frames count from 1, and "12:" because no file name follows.
            std::size_t colon = v->find(':');
            Shot shot;
            if (colon == std::string::npos || !parseNumber(v->substr(0, colon), shot.frame) ||
                shot.frame < 1 || colon + 1 == v->size()) {
                error = "--screenshot-at needs FRAME:FILE with a frame from 1, not \"" + *v + "\"";
                return std::nullopt;
            }
            shot.file = v->substr(colon + 1);
            options.screenshotsAt.push_back(std::move(shot));
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // The remaining checks run in order and the first that fails gives the message. This one
    // precedes the test for --headless with a screenshot, so a command line that breaks both rules
    // hears about recording.
    if ((!options.record.empty() || !options.replay.empty()) &&
        (options.headless || options.screenshotMode())) {
        error = "--record and --replay are for the window; a headless run replays with --script";
        return std::nullopt;
    }
    if (!options.record.empty() && !options.replay.empty()) {
        error = "--record and --replay cannot be given together";
        return std::nullopt;
    }
    // Both options name a source of touches, and a run has only one.
    if (!options.replay.empty() && !options.script.empty()) {
        error = "--replay plays its own file; it takes no --script";
        return std::nullopt;
    }
    // screenshotMode() already stands for a run without the normal window, so --headless would add
    // nothing but a contradiction.
    if (options.headless && options.screenshotMode()) {
        error = "--headless draws nothing, so it cannot take a screenshot";
        return std::nullopt;
    }
    // With neither mode chosen the run is the windowed game. The options below are tested one at a
    // time so that the message can name the one at fault. --scene, --hand, --frames, --seed and
    // --pref are not tested here and apply to the window too.
    if (!options.headless && !options.screenshotMode()) {
        if (!options.script.empty()) {
            error = "--script needs --headless or a screenshot option";
            return std::nullopt;
        }
        if (options.untilEnd) {
            error = "--until-end needs --headless or a screenshot option";
            return std::nullopt;
        }
        if (options.untilIdle) {
            error = "--until-idle needs --headless or a screenshot option";
            return std::nullopt;
        }
        if (options.stats) {
            error = "--stats needs --headless or a screenshot option";
            return std::nullopt;
        }
        if (options.printTouches) {
            error = "--print-touches needs --headless or a screenshot option";
            return std::nullopt;
        }
    }
    // 0 can stand for "no picture asked for" because the loop above accepts shots only from frame
    // 1. The shots may come in any order, so the largest frame has to be searched for.
    int lastShot = 0;
    for (const Shot& shot : options.screenshotsAt) {
        lastShot = std::max(lastShot, shot.frame);
    }
    // Only a length given with --frames is compared. With --frames 90 a shot at 90 is still taken,
    // as it follows the last frame, but one at 91 would not be reached. --frames 0 leaves no room
    // for a shot at all.
    if (options.frames >= 0 && lastShot > options.frames) {
        error = "--screenshot-at " + std::to_string(lastShot) + " comes after the last frame, " +
                std::to_string(options.frames);
        return std::nullopt;
    }
    // Shots at 30 and 90 with nothing else to set the length give a run of 90 frames. --screenshot
    // wants the picture after the run's own last frame, and the two --until options end the run by
    // what happens in it, so with those frames stays at -1. This must follow the comparison above,
    // which relies on frames still being what the user gave.
    if (options.frames < 0 && lastShot > 0 && options.screenshot.empty() && !options.untilEnd &&
        !options.untilIdle) {
        options.frames = lastShot;
    }
    return options;
}

}  // namespace glintmoor
