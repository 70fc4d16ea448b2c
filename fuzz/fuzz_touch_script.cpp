// A --script file, read and expanded into the finger events of a whole run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    std::string error;
    auto script = TouchScript::parse(std::string(reinterpret_cast<const char*>(data), size),
                                     "fuzz.json", error);
    if (script) {
        // The length limit bounds each segment: an hour of frames, plus a few events an item.
        for (const TouchScript::Segment& segment : script->segments) {
            auto events = TouchScript::expand(segment, 1.0 / 60.0);
            if (events.size() > 216000 * 2 + 4 * segment.steps.size() + 8) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
