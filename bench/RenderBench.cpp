#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/BusiestLevel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/UiPainter.h"
#include "game/core/LevelManager.h"
#include "game/setup/GameSetup.h"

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

// What a drawn frame needs: a window with its context, the renderer, and an engine with the game
// set up and a scene loaded. Torn down in the reverse order, the context last.
class DrawnGame {
public:
    ~DrawnGame() {
        engine_.reset();
        renderer_.reset();
        window_.close();
        SDL_Quit();
    }

    // Empty when everything started; else why not. A run's hand is set in the new game before
    // the scene loads, as a run begins.
    std::string start(const std::string& scene, std::optional<HandType> hand = std::nullopt) {
        if (!window_.open({})) {
            return "no OpenGL ES context: " + window_.error();
        }
        renderer_.emplace();
        if (!renderer_->init()) {
            return "the renderer could not start";
        }
        engine_.emplace();
        engine_->service<InputRouter>();
        if (!GameSetup::init()) {
            return "the game could not be set up";
        }
        if (hand) {
            LevelManager::Instance().handType = *hand;
        }
        if (!engine_->scenes().loadSceneNow(scene)) {
            return "the scene " + scene + " could not load";
        }
        return "";
    }

    void frame() {
        Clock::advanceVirtual(kFrame);
        engine_->tick(kFrame);
        batch_.clear();
        UiPainter::paint(batch_);
        renderer_->renderFrame(window_.drawableWidth(), window_.drawableHeight(), batch_);
        // The GPU's share counts too.
        glFinish();
    }

    Engine& engine() { return *engine_; }
    std::string describe() const {
        return std::to_string(engine_->objectCount()) + " objects, " +
               std::to_string(renderer_->lastFrameStats().drawCalls) + " draw calls, " +
               std::to_string(window_.drawableWidth()) + "x" +
               std::to_string(window_.drawableHeight());
    }

private:
    Window window_;
    std::optional<GlRenderer> renderer_;
    std::optional<Engine> engine_;
    SpriteBatch batch_;
};

// One drawn frame of the busiest level: the engine's frame, the interface painted into the flat
// batch, the scene and the batch rendered.
void BM_BusiestLevelRenderedFrame(benchmark::State& state) {
    useOffscreenDrivers();
    Clock::useVirtual(1798761600.0, 0);
    Random::seed(1);
    const BusiestLevel::Choice& busiest = BusiestLevel::find();
    if (busiest.scene.empty()) {
        state.SkipWithError("no level scene could be loaded");
        return;
    }
    DrawnGame game;
    if (std::string error = game.start(busiest.scene, HandType::FIRE); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.engine().runFrames(10, kFrame);
    // The load's own frame (shaders, pictures, the warm-up) is BM_LevelWorstFrameAfterFirst's.
    game.frame();
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.frame();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // The goal is on the frame that only one in a hundred exceeds.
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        auto at = [&frameMs](double q) {
            return frameMs[std::min(
                frameMs.size() - 1,
                static_cast<std::size_t>(q * static_cast<double>(frameMs.size())))];
        };
        state.counters["p50Ms"] = at(0.5);
        state.counters["p99Ms"] = at(0.99);
    }
    state.SetLabel(busiest.scene + ", " + game.describe());
}
BENCHMARK(BM_BusiestLevelRenderedFrame)->Unit(benchmark::kMillisecond);

// The worst drawn frame of a level after its first, over its first seconds with a touch (a
// shot: the beam's first showing): what a player sees as a hitch. The level's first frame is
// the load's, behind the cover, and is left out. Reported as the iteration time, and the frame
// it happened on as a counter.
void BM_LevelWorstFrameAfterFirst(benchmark::State& state) {
    useOffscreenDrivers();
    Clock::useVirtual(1798761600.0, 0);
    const BusiestLevel::Choice& busiest = BusiestLevel::find();
    if (busiest.scene.empty()) {
        state.SkipWithError("no level scene could be loaded");
        return;
    }
    constexpr int kFrames = 120;
    double worstFrame = 0.0;
    for (auto _ : state) {
        Random::seed(1);
        DrawnGame game;
        if (std::string error = game.start(busiest.scene, HandType::FIRE); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        game.frame();
        const glm::vec2 middle(static_cast<float>(Screen::width()) * 0.5f,
                               static_cast<float>(Screen::height()) * 0.4f);
        double worst = 0.0;
        for (int frame = 2; frame <= kFrames; ++frame) {
            if (frame == 30) {
                Input::queuePointerDown(middle);
            } else if (frame == 45) {
                Input::queuePointerUp(middle);
            }
            const auto start = std::chrono::steady_clock::now();
            game.frame();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (took.count() > worst) {
                worst = took.count();
                worstFrame = frame;
            }
        }
        state.SetIterationTime(worst);
    }
    state.counters["worstFrame"] = worstFrame;
    state.SetLabel(busiest.scene + ", frames 2 to " + std::to_string(kFrames));
}
BENCHMARK(BM_LevelWorstFrameAfterFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// From nothing to the first picture on screen: the window and its context, the renderer's
// shaders, the game's set-up, the first scene (the splash) and its first drawn frame.
void BM_StartToFirstFrame(benchmark::State& state) {
    useOffscreenDrivers();
    Clock::useVirtual(1798761600.0, 0);
    const std::string first = Settings::instance().getString("game.firstScene", "Sandbox");
    for (auto _ : state) {
        Random::seed(1);
        {
            DrawnGame game;
            if (std::string error = game.start(first); !error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            game.frame();
            // Tearing down is not part of starting.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetLabel(first);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace glintmoor
