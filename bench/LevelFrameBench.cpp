#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "game/core/GameSetup.h"
#include "game/core/LevelManager.h"

namespace glintmoor {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads every shipped level scene once and keeps the one with the most objects: the frame cost
// that matters is the busiest level's.
std::pair<std::string, std::size_t> busiestLevel() {
    std::pair<std::string, std::size_t> busiest{"", 0};
    std::filesystem::path scenes = std::filesystem::path(Paths::contentDir()) / "scenes";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scenes, ec)) {
        std::string name = entry.path().stem().string();
        if (!name.starts_with("ALevel") && !name.starts_with("ABonus")) {
            continue;
        }
        Engine engine;
        GameSetup::init();
        if (!engine.scenes().loadSceneNow(name)) {
            continue;
        }
        engine.runFrames(2, kFrame);
        if (engine.objectCount() > busiest.second) {
            busiest = {name, engine.objectCount()};
        }
    }
    return busiest;
}

// One headless frame (touch routing, timers, updates, physics steps, destruction) of the busiest
// level, with the man standing behind his lock and every hazard watching.
void BM_BusiestLevelFrame(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Clock::useVirtual(1798761600.0, 0);
    Random::seed(1);
    static const auto busiest = busiestLevel();
    if (busiest.first.empty()) {
        state.SkipWithError("no level scene could be loaded");
        return;
    }
    Engine engine;
    GameSetup::init();
    LevelManager::Instance().handType = HandType::FIRE;
    engine.scenes().loadSceneNow(busiest.first);
    engine.runFrames(10, kFrame);
    for (auto _ : state) {
        Clock::advanceVirtual(kFrame);
        engine.tick(kFrame);
    }
    state.SetLabel(busiest.first + ", " + std::to_string(engine.objectCount()) + " objects");
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glintmoor
