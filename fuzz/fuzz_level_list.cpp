// The level list: one JSON entry a line, a "==" line before the bonus levels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/LevelManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    LevelManager levels;
    (void)levels.init(std::string(reinterpret_cast<const char*>(data), size));
    (void)levels.isBonusLevel();
    return 0;
}
