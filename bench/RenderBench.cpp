#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "bench/BusiestLevel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/UiPainter.h"
#include "game/core/GameSetup.h"
#include "game/core/LevelManager.h"

namespace glintmoor {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Drawn frames need a context; SDL's offscreen driver gives one without a display, as the
// screenshot runs do, at the settings' 450x800.
void useOffscreenDrivers() {
    Log::setEchoToStderr(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// One drawn frame of the busiest level: the engine's frame, the interface painted into the flat
// batch, the scene and the batch rendered, and glFinish so the GPU's share is counted too.
void BM_BusiestLevelRenderedFrame(benchmark::State& state) {
    useOffscreenDrivers();
    Clock::useVirtual(1798761600.0, 0);
    Random::seed(1);
    const BusiestLevel::Choice& busiest = BusiestLevel::find();
    if (busiest.scene.empty()) {
        state.SkipWithError("no level scene could be loaded");
        return;
    }
    Window window;
    if (!window.open({})) {
        state.SkipWithError(("no OpenGL ES context: " + window.error()).c_str());
        return;
    }
    {
        GlRenderer renderer;
        if (!renderer.init()) {
            state.SkipWithError("the renderer could not start");
            return;
        }
        SpriteBatch batch;
        Engine engine;
        engine.service<InputRouter>();
        GameSetup::init();
        LevelManager::Instance().handType = HandType::FIRE;
        engine.scenes().loadSceneNow(busiest.scene);
        engine.runFrames(10, kFrame);
        const int width = window.drawableWidth();
        const int height = window.drawableHeight();
        for (auto _ : state) {
            Clock::advanceVirtual(kFrame);
            engine.tick(kFrame);
            batch.clear();
            UiPainter::paint(batch);
            renderer.renderFrame(width, height, batch);
            glFinish();
        }
        const GlRenderer::Stats& stats = renderer.lastFrameStats();
        state.SetLabel(busiest.scene + ", " + std::to_string(engine.objectCount()) + " objects, " +
                       std::to_string(stats.drawCalls) + " draw calls, " + std::to_string(width) +
                       "x" + std::to_string(height));
    }
    window.close();
    SDL_Quit();
}
BENCHMARK(BM_BusiestLevelRenderedFrame)->Unit(benchmark::kMillisecond);

// From nothing to the first picture on screen: the window and its context, the renderer's
// shaders, the game's set-up, the first scene (the splash) and its first drawn frame.
void BM_StartToFirstFrame(benchmark::State& state) {
    useOffscreenDrivers();
    Clock::useVirtual(1798761600.0, 0);
    const std::string first = Settings::instance().getString("game.firstScene", "Sandbox");
    for (auto _ : state) {
        Random::seed(1);
        Window window;
        if (!window.open({})) {
            state.SkipWithError(("no OpenGL ES context: " + window.error()).c_str());
            return;
        }
        {
            GlRenderer renderer;
            if (!renderer.init()) {
                state.SkipWithError("the renderer could not start");
                return;
            }
            SpriteBatch batch;
            Engine engine;
            engine.service<InputRouter>();
            if (!GameSetup::init() || !engine.scenes().loadSceneNow(first)) {
                state.SkipWithError(("the first scene " + first + " could not load").c_str());
                return;
            }
            Clock::advanceVirtual(kFrame);
            engine.tick(kFrame);
            UiPainter::paint(batch);
            renderer.renderFrame(window.drawableWidth(), window.drawableHeight(), batch);
            glFinish();
            // Tearing down is not part of starting.
            state.PauseTiming();
        }
        window.close();
        SDL_Quit();
        state.ResumeTiming();
    }
    state.SetLabel(first);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace glintmoor
