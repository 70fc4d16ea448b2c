#include "app/CommandLine.h"

#include <charconv>

namespace glintmoor {
namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* CommandLine::usage() {
    return "usage: glintmoor [--headless] [--scene NAME] [--frames N] [--seed N]\n"
           "  --headless     run without window or audio on a virtual clock at 60 frames a\n"
           "                 second, printing what happens as JSON lines\n"
           "  --scene NAME   start at this scene instead of the first one\n"
           "  --frames N     stop after N frames\n"
           "  --seed N       seed the game's random generator (default 0)\n";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
            options.help = true;
        } else if (arg == "--scene") {
            const std::string* v = value("a scene name");
            if (v == nullptr) {
                return std::nullopt;
            }
            options.scene = *v;
        } else if (arg == "--frames") {
            const std::string* v = value("a number of frames");
            if (v == nullptr) {
                return std::nullopt;
            }
            if (!parseNumber(*v, options.frames) || options.frames < 0) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const std::string* v = value("a seed");
            if (v == nullptr) {
                return std::nullopt;
            }
            if (!parseNumber(*v, options.seed)) {
                error = "--seed needs a whole number, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace glintmoor
