#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>

#include "bench/BusiestLevel.h"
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

// One headless frame (touch routing, timers, updates, physics steps, destruction) of the busiest
// level, with the man standing behind his lock and every hazard watching.
void BM_BusiestLevelFrame(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Clock::useVirtual(1798761600.0, 0);
    Random::seed(1);
    const BusiestLevel::Choice& busiest = BusiestLevel::find();
    if (busiest.scene.empty()) {
        state.SkipWithError("no level scene could be loaded");
        return;
    }
    Engine engine;
    GameSetup::init();
    LevelManager::Instance().handType = HandType::FIRE;
    engine.scenes().loadSceneNow(busiest.scene);
    engine.runFrames(10, kFrame);
    for (auto _ : state) {
        Clock::advanceVirtual(kFrame);
        engine.tick(kFrame);
    }
    state.SetLabel(busiest.scene + ", " + std::to_string(engine.objectCount()) + " objects");
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glintmoor
