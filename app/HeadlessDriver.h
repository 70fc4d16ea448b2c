#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"

namespace glintmoor {

// Runs the game without window or audio on a virtual clock at a fixed 60 frames a second, as
// fast as the machine allows, and prints what happens as JSON lines: scenes loaded, log lines,
// saved keys written. The same options give the same lines.
class HeadlessDriver {
public:
    static constexpr int kDefaultFrames = 600;

    HeadlessDriver(const CommandLine& options, std::ostream& out);
    // The process exit code: 0 when the run went through, 1 when it could not start.
    int run();

private:
    void emit(const std::string& jsonLine);

    CommandLine options_;
    std::ostream& out_;
    std::uint64_t frame_ = 0;
};

}  // namespace glintmoor
