// The level list: one JSON entry a line, a "==" line before the bonus levels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "game/core/LevelManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    // The lists are arranged by the remote record's orders, which the game session holds.
    static Engine* engine = new Engine();
    (void)engine;
    LevelManager levels;
    (void)levels.init(std::string(reinterpret_cast<const char*>(data), size));
    (void)levels.isBonusLevel();
    return 0;
}
