#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glintmoor {

// The program's options. Unknown options and bad values are errors with a message, never
// silently ignored.
class CommandLine {
public:
    bool headless = false;
    int frames = -1;  // -1: until the program ends by itself (headless: a default length)
    std::string scene;
    std::uint32_t seed = 0;
    bool help = false;

    // nullopt and `error` set when the arguments are malformed.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* usage();
};

}  // namespace glintmoor
