#include "app/HeadlessDriver.h"

#include <cmath>
#include <ostream>

#include "app/EventPrinter.h"
#include "app/GameLaunch.h"
#include "app/RunStats.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputRouter.h"

namespace glintmoor {

HeadlessDriver::HeadlessDriver(const CommandLine& options, std::optional<TouchScript> script,
                               std::ostream& out, FramePresenter* presenter)
    : options_(options), script_(std::move(script)), out_(out), presenter_(presenter) {}

glm::vec2 HeadlessDriver::toScreen(glm::vec2 point) const {
    if (!script_ || script_->space == TouchScript::Space::Screen) {
        return point;
    }
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        Log::error("headless: no main camera to see the plane point (" + std::to_string(point.x) +
                   ", " + std::to_string(point.y) + ") through; the touch lands at the origin");
        return glm::vec2(0.0f);
    }
    return glm::vec2(camera->worldToScreenPoint(glm::vec3(point, 0.0f)));
}

void HeadlessDriver::queueTouches(const std::vector<TouchScript::Event>& events,
                                  std::size_t& next) {
    for (; next < events.size() && events[next].frame <= frame_; ++next) {
        Input::queuePointerEvent(
            {events[next].kind, Input::onScreen(toScreen(events[next].point))});
    }
}

int HeadlessDriver::run() {
    Settings& settings = Settings::instance();
    const int fps = settings.getInt("headless.fps", 60);
    const float frameTime = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
    // A fixed start keeps the days and seconds the game stores the same from run to run.
    Clock::useVirtual(static_cast<double>(settings.getInt("headless.clockStartUtc", 0)),
                      settings.getInt("headless.clockUtcOffset", 0));
    Random::seed(options_.seed);

    EventPrinter printer(out_, frame_);
    const std::vector<TouchScript::Event> touches =
        script_ ? script_->expand(frameTime) : std::vector<TouchScript::Event>{};
    std::size_t nextTouch = 0;
    const auto afterEnd = static_cast<std::uint64_t>(std::lround(kSecondsAfterEnd / frameTime));

    int exitCode = 0;
    {
        Engine engine;
        printer.attach(engine);
        engine.service<InputRouter>();
        RunStats stats;
        std::size_t statsListener = 0;
        if (options_.stats) {
            statsListener = engine.scenes().addSceneLoadedListener(
                [&stats](const std::string& name) { stats.sceneLoaded(name); });
        }
        stats.beginFrame();
        if (presenter_ != nullptr && !presenter_->begin(engine)) {
            exitCode = 1;
        }
        if (exitCode == 0 && !GameLaunch::start(engine, options_)) {
            exitCode = 1;
        }
        stats.endStartup();
        int frames = options_.frames >= 0 ? options_.frames
                     : options_.untilEnd  ? kDefaultUntilEndFrames
                                          : kDefaultFrames;
        for (int i = 0; exitCode == 0 && i < frames; ++i) {
            frame_ = engine.frameCount() + 1;
            stats.beginFrame();
            queueTouches(touches, nextTouch);
            Clock::advanceVirtual(frameTime);
            engine.tick(frameTime);
            if (presenter_ != nullptr && !presenter_->frameDone(engine, frame_, printer)) {
                exitCode = 1;
                break;
            }
            stats.endFrame();
            if (options_.untilEnd && printer.levelEndFrame() &&
                frame_ >= *printer.levelEndFrame() + afterEnd) {
                break;
            }
        }
        if (exitCode == 0 && presenter_ != nullptr &&
            !presenter_->finish(engine, frame_, printer)) {
            exitCode = 1;
        }
        printer.emit("end", {{"scene", engine.scenes().activeScene().name()},
                             {"objects", engine.objectCount()}});
        if (options_.stats) {
            engine.scenes().removeSceneLoadedListener(statsListener);
            printer.emit("stats", stats.toJson());
        }
        printer.detach();
    }
    out_.flush();
    return exitCode;
}

}  // namespace glintmoor
