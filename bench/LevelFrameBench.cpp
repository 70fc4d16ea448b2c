#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <string>
#include <utility>

#include "bench/BusiestLevel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMatrices.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/UiPainter.h"
#include "game/core/LevelManager.h"
#include "game/setup/GameSetup.h"
#include "sdk/AnalyticsLog.h"

namespace glintmoor {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The quiet, seeded start of a benchmark of the busiest level (before its engine is made, so the
// seed holds in it); null, with the benchmark skipped, when no level loads.
const BusiestLevel::Choice* prepareBusiest(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Clock::useVirtual(1798761600.0, 0);
    Random::seed(1);
    const BusiestLevel::Choice& busiest = BusiestLevel::find();
    if (busiest.scene.empty()) {
        state.SkipWithError("no level scene could be loaded");
        return nullptr;
    }
    return &busiest;
}

// The level loaded in `engine` with the fire hand and played ten frames, the man behind his
// lock and every hazard watching.
void settleBusiest(Engine& engine, const BusiestLevel::Choice& busiest) {
    GameSetup::init();
    LevelManager::Instance().handType = HandType::FIRE;
    engine.scenes().loadSceneNow(busiest.scene);
    engine.runFrames(10, kFrame);
}

// One headless frame (touch routing, timers, updates, physics steps, destruction) of the busiest
// level, with the man standing behind his lock and every hazard watching.
void BM_BusiestLevelFrame(benchmark::State& state) {
    const BusiestLevel::Choice* busiest = prepareBusiest(state);
    if (busiest == nullptr) {
        return;
    }
    Engine engine;
    settleBusiest(engine, *busiest);
    for (auto _ : state) {
        Clock::advanceVirtual(kFrame);
        engine.tick(kFrame);
    }
    state.SetLabel(busiest->scene + ", " + std::to_string(engine.objectCount()) + " objects");
    // How many of the components each per-frame pass visits: only those that override it.
    std::size_t components = 0;
    engine.forEachComponent([&components](const Component&) { ++components; });
    state.counters["components"] = static_cast<double>(components);
    state.counters["update"] = static_cast<double>(engine.frameListSize(FrameHook::Update));
    state.counters["fixedUpdate"] =
        static_cast<double>(engine.frameListSize(FrameHook::FixedUpdate));
    state.counters["lateUpdate"] = static_cast<double>(engine.frameListSize(FrameHook::LateUpdate));
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond);

// What a drawn frame of the busiest level does on the CPU before it calls GL: the interface
// walked and painted into the flat batch, and the scene's renderers gathered into the draw list.
void BM_BusiestLevelPaintAndCollect(benchmark::State& state) {
    const BusiestLevel::Choice* busiest = prepareBusiest(state);
    if (busiest == nullptr) {
        return;
    }
    Engine engine;
    settleBusiest(engine, *busiest);
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        state.SkipWithError("the level has no main camera");
        return;
    }
    const CameraMatrices view = CameraMatrices::of(*camera, 450.0f / 800.0f);
    SpriteBatch batch;
    SceneCollector collector;
    DrawList list;
    for (auto _ : state) {
        UiPainter::paint(batch);
        collector.collect(view, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["drawItems"] = static_cast<double>(list.items.size());
    state.SetLabel(busiest->scene);
}
BENCHMARK(BM_BusiestLevelPaintAndCollect)->Unit(benchmark::kMicrosecond);

// A long session: the first level replayed (loaded and played for two seconds) 400 times after
// 600 to settle. The heap must stay flat: what a replay leaves behind (analytics, caches, saved
// keys) is reported as heapGrowthPerReplay, in bytes. The histories that tests and the headless
// driver read (the analytics window, the mixer's events) keep a bounded number of entries, and
// a replay adds about one to each: the settling replays fill them (audioHistory and
// analyticsWindow say how full they were when the measure began), so that what remains is
// growth without a bound.
void BM_ReplaysLeaveTheHeapFlat(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Clock::useVirtual(1798761600.0, 0);
    Random::seed(1);
    constexpr int kSettle = 600;
    constexpr int kReplays = 400;
    double growth = 0.0;
    for (auto _ : state) {
        Engine engine;
        GameSetup::init();
        LevelManager::Instance().handType = HandType::ICE;
        auto replay = [&engine] {
            engine.scenes().loadSceneNow("ALevel1");
            engine.runFrames(120, kFrame);
        };
        for (int i = 0; i < kSettle; ++i) {
            replay();
        }
        state.counters["audioHistory"] =
            static_cast<double>(engine.service<AudioMixer>().events().size());
        state.counters["analyticsWindow"] =
            static_cast<double>(AnalyticsLog::instance().entries().size());
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < kReplays; ++i) {
            replay();
        }
        const std::size_t after = mallinfo2().uordblks;
        growth = (static_cast<double>(after) - static_cast<double>(before)) / kReplays;
    }
    state.counters["heapGrowthPerReplay"] = growth;
    state.SetLabel("ALevel1, " + std::to_string(kReplays) + " replays");
}
BENCHMARK(BM_ReplaysLeaveTheHeapFlat)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace glintmoor
