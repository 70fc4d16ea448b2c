#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/core/LevelManager.h"
#include "game/core/SceneQuery.h"
#include "game/hands/DrawObj.h"
#include "game/hands/HandDraw.h"
#include "game/scenes/GameController.h"
#include "game/setup/GameSetup.h"

namespace glintmoor {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPoints = 500;

// The draw hand's level framework on the test scene: floor top at y = 0, nothing in the air.
class StrokeLevel {
public:
    StrokeLevel() {
        Log::setEchoToStderr(false);
        Clock::useVirtual(1798761600.0, 0);
        Random::seed(1);
        GameSetup::init();
        LevelManager::Instance().handType = HandType::DRAW;
        LevelManager::Instance().finishSmallLevelCount = 0;
        ok = engine.scenes().loadSceneNow("TestHands");
        frames(5);
        ok = ok && dynamic_cast<HandDraw*>(GameController::current()->hand.get()) != nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Clock::advanceVirtual(kFrame);
            engine.tick(kFrame);
        }
    }

    static glm::vec2 screen(const glm::vec3& world) {
        return glm::vec2(Camera::main()->worldToScreenPoint(world));
    }

    // Point i of a wave across the screen in the air, crossing itself on the way back: a
    // 500-point stroke drawn over about eight seconds.
    static glm::vec3 point(int i) {
        float t = static_cast<float>(i) / static_cast<float>(kPoints - 1);
        float x = 2.4f * std::sin(t * 6.2832f * 1.5f);
        float y = 2.0f + 2.5f * t + 0.4f * std::sin(t * 6.2832f * 9.0f);
        return glm::vec3(x, y, 0.0f);
    }

    void pressAndDraw() {
        Input::queuePointerDown(screen(point(0)));
        frames(1);
        for (int i = 1; i < kPoints; ++i) {
            Input::queuePointerMove(screen(point(i)));
            frames(1);
        }
    }
    void release() {
        Input::queuePointerUp(Input::pointerPosition());
        frames(1);
    }
    void clearStrokes() {
        engine.forEachComponent([](const Component& c) {
            if (auto* stroke = dynamic_cast<const DrawObj*>(&c)) {
                Object::destroy(&const_cast<DrawObj*>(stroke)->gameObject());
            }
        });
        frames(1);
    }

    Engine engine;
    bool ok = false;
};

// One frame of drawing, averaged over a whole 500-point stroke: the touch routing, the stroke
// ray, a new bar and joint, and the physics step with every open piece in the world.
void BM_StrokeDrawFrame(benchmark::State& state) {
    StrokeLevel level;
    if (!level.ok) {
        state.SkipWithError("the draw hand's test level did not start");
        return;
    }
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        level.pressAndDraw();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count() / kPoints);
        state.PauseTiming();
        level.release();
        level.clearStrokes();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StrokeDrawFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The frame in which the finger is lifted: the 500-point stroke becomes one compound body.
void BM_StrokeCloseFrame(benchmark::State& state) {
    StrokeLevel level;
    if (!level.ok) {
        state.SkipWithError("the draw hand's test level did not start");
        return;
    }
    for (auto _ : state) {
        level.pressAndDraw();
        auto begin = std::chrono::steady_clock::now();
        level.release();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        level.clearStrokes();
    }
}
BENCHMARK(BM_StrokeCloseFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame with the closed 500-point stroke falling and coming to rest on the floor.
void BM_StrokeSimulateFrame(benchmark::State& state) {
    StrokeLevel level;
    if (!level.ok) {
        state.SkipWithError("the draw hand's test level did not start");
        return;
    }
    level.pressAndDraw();
    level.release();
    for (auto _ : state) {
        level.frames(1);
    }
    DrawObj* stroke = SceneQuery::findObjectOfType<DrawObj>();
    state.SetLabel(std::to_string(stroke != nullptr ? stroke->transform().childCount() : 0) +
                   " pieces");
}
BENCHMARK(BM_StrokeSimulateFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace glintmoor
