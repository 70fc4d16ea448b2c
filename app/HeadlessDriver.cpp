#include "app/HeadlessDriver.h"

#include <cmath>
#include <ostream>

#include "app/EventPrinter.h"
#include "app/GameLaunch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebClient.h"
#include "engine/render/Camera.h"
#include "engine/sdk/LocalNotifications.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"

namespace glintmoor {

HeadlessDriver::HeadlessDriver(const CommandLine& options, std::optional<TouchScript> script,
                               std::ostream& out, FramePresenter* presenter)
    : options_(options), script_(std::move(script)), out_(out), presenter_(presenter) {}

std::optional<glm::vec2> HeadlessDriver::screenPoint(const TouchScript::Event& event) const {
    if (!event.target.empty()) {
        GameObject* object = GameObject::find(event.target);
        if (object == nullptr) {
            return std::nullopt;
        }
        if (RectTransform::of(*object) != nullptr) {
            const glm::vec4 rect = RectTransform::of(*object)->screenRect();
            return glm::vec2((rect.x + rect.z) * 0.5f, (rect.y + rect.w) * 0.5f);
        }
        Camera* camera = Camera::main();
        if (camera == nullptr) {
            return std::nullopt;
        }
        return glm::vec2(camera->worldToScreenPoint(object->transform().position()));
    }
    if (event.space == TouchScript::Space::Screen) {
        return event.point;
    }
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        Log::error("headless: no main camera to see the plane point (" +
                   std::to_string(event.point.x) + ", " + std::to_string(event.point.y) +
                   ") through; the touch lands at the origin");
        return glm::vec2(0.0f);
    }
    return glm::vec2(camera->worldToScreenPoint(glm::vec3(event.point, 0.0f)));
}

bool HeadlessDriver::queueTouches() {
    for (; nextEvent_ < events_.size() && events_[nextEvent_].frame <= frame_; ++nextEvent_) {
        const TouchScript::Event& event = events_[nextEvent_];
        std::optional<glm::vec2> point = screenPoint(event);
        if (!point) {
            failure_ = "the script taps \"" + event.target + "\", which is not on screen";
            return false;
        }
        Input::queuePointerEvent({event.kind, *point});
        lastActivity_ = frame_;
    }
    advanceScript();
    return true;
}

void HeadlessDriver::advanceScript() {
    while (script_ && !waiting_ && nextEvent_ >= events_.size() &&
           segment_ + 1 < script_->segments.size()) {
        ++segment_;
        if (script_->segments[segment_].await) {
            waiting_ = true;
            return;
        }
        events_ = TouchScript::expand(script_->segments[segment_], frameTime_, frame_);
        nextEvent_ = 0;
    }
}

void HeadlessDriver::onLine(const nlohmann::ordered_json& line) {
    if (line.value("event", std::string()) != "log") {
        lastActivity_ = frame_;
    }
    if (waiting_ && script_->segments[segment_].await->matches(line)) {
        waiting_ = false;
        events_ = TouchScript::expand(script_->segments[segment_], frameTime_, frame_);
        nextEvent_ = 0;
    }
}

bool HeadlessDriver::scriptDone() const {
    return !script_ ||
           (!waiting_ && nextEvent_ >= events_.size() && segment_ + 1 >= script_->segments.size());
}

int HeadlessDriver::run() {
    Settings& settings = Settings::instance();
    const int fps = settings.getInt("headless.fps", 60);
    frameTime_ = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
    // A fixed start keeps the days and seconds the game stores the same from run to run.
    Clock::useVirtual(static_cast<double>(settings.getInt("headless.clockStartUtc", 0)),
                      settings.getInt("headless.clockUtcOffset", 0));
    Random::seed(options_.seed);

    EventPrinter printer(out_, frame_);
    printer.onLine = [this](const nlohmann::ordered_json& line) { onLine(line); };
    if (script_) {
        events_ = TouchScript::expand(script_->segments.front(), frameTime_, 0);
    }
    advanceScript();
    const auto afterEnd = static_cast<std::uint64_t>(std::lround(kSecondsAfterEnd / frameTime_));
    const auto idleFrames = static_cast<std::uint64_t>(std::lround(kIdleSeconds / frameTime_));

    int exitCode = 0;
    {
        Engine engine;
        printer.attach(engine);
        engine.service<InputRouter>();
        if (presenter_ != nullptr && !presenter_->begin(engine)) {
            exitCode = 1;
        }
        if (exitCode == 0 && !GameLaunch::start(engine, options_)) {
            exitCode = 1;
        }
        const bool longRun = options_.untilIdle || (script_ && script_->hasAwaits());
        int frames = options_.frames >= 0 ? options_.frames
                     : longRun            ? kDefaultUntilIdleFrames
                     : options_.untilEnd  ? kDefaultUntilEndFrames
                                          : kDefaultFrames;
        for (int i = 0; exitCode == 0 && i < frames; ++i) {
            frame_ = engine.frameCount() + 1;
            if (!queueTouches()) {
                Log::error("headless: " + failure_);
                exitCode = 1;
                break;
            }
            Clock::advanceVirtual(frameTime_);
            engine.tick(frameTime_);
            // Requests on the wire are waited for in wall time, so a real server's answer lands
            // in the frame after the request however long it took (up to its own limit).
            if (WebClient* web = engine.findService<WebClient>()) {
                web->awaitTransfers();
            }
            if (presenter_ != nullptr && !presenter_->frameDone(engine, frame_, printer)) {
                exitCode = 1;
                break;
            }
            if (options_.untilEnd && printer.levelEndFrame() &&
                frame_ >= *printer.levelEndFrame() + afterEnd) {
                break;
            }
            if (options_.untilIdle && scriptDone() && frame_ >= lastActivity_ + idleFrames) {
                break;
            }
        }
        if (exitCode == 0 && waiting_) {
            Log::error("headless: the run ended while the script still waited for " +
                       script_->segments[segment_].await->describe());
            exitCode = 1;
        }
        if (exitCode == 0 && presenter_ != nullptr &&
            !presenter_->finish(engine, frame_, printer)) {
            exitCode = 1;
        }
        for (const LocalNotifications::Notification& n : LocalNotifications::pending()) {
            printer.emit("notificationPending", {{"id", n.id}, {"fireAtMs", n.fireAtMs}});
        }
        printer.emit("end", {{"scene", engine.scenes().activeScene().name()},
                             {"objects", engine.objectCount()}});
        printer.onLine = nullptr;
        printer.detach();
    }
    out_.flush();
    return exitCode;
}

}  // namespace glintmoor
