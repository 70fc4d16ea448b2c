#include "app/HeadlessDriver.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Settings.h"
#include "game/core/GameSetup.h"

namespace glintmoor {

HeadlessDriver::HeadlessDriver(const CommandLine& options, std::ostream& out)
    : options_(options), out_(out) {}

void HeadlessDriver::emit(const std::string& jsonLine) { out_ << jsonLine << '\n'; }

int HeadlessDriver::run() {
    Settings& settings = Settings::instance();
    const int fps = settings.getInt("headless.fps", 60);
    const float frameTime = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
    // A fixed start keeps the days and seconds the game stores the same from run to run.
    Clock::useVirtual(static_cast<double>(settings.getInt("headless.clockStartUtc", 0)),
                      settings.getInt("headless.clockUtcOffset", 0));
    Random::seed(options_.seed);

    std::size_t logListener = Log::addListener([this](Log::Level level, std::string_view text) {
        const char* name = level == Log::Level::Error     ? "error"
                           : level == Log::Level::Warning ? "warning"
                                                          : "info";
        emit(nlohmann::ordered_json{{"frame", frame_}, {"event", "log"}, {"level", name},
                            {"message", std::string(text)}}
                 .dump());
    });
    std::size_t storeListener = KeyValueStore::shared().addWriteListener(
        [this](const std::string& key) {
            emit(nlohmann::ordered_json{{"frame", frame_}, {"event", "saved"}, {"key", key}}.dump());
        });

    int exitCode = 0;
    {
        Engine engine;
        engine.scenes().addSceneLoadedListener([this](const std::string& name) {
            emit(nlohmann::ordered_json{{"frame", frame_}, {"event", "sceneLoaded"}, {"scene", name}}
                     .dump());
        });
        if (!GameSetup::init()) {
            exitCode = 1;
        }
        std::string first =
            options_.scene.empty() ? settings.getString("game.firstScene", "Sandbox") : options_.scene;
        if (exitCode == 0 && !engine.scenes().loadSceneNow(first)) {
            exitCode = 1;
        }
        int frames = options_.frames >= 0 ? options_.frames : kDefaultFrames;
        for (int i = 0; exitCode == 0 && i < frames; ++i) {
            frame_ = engine.frameCount() + 1;
            Clock::advanceVirtual(frameTime);
            engine.tick(frameTime);
        }
        emit(nlohmann::ordered_json{{"frame", frame_},
                            {"event", "end"},
                            {"scene", engine.scenes().activeScene().name()},
                            {"objects", engine.objectCount()}}
                 .dump());
    }
    KeyValueStore::shared().removeWriteListener(storeListener);
    Log::removeListener(logListener);
    out_.flush();
    return exitCode;
}

}  // namespace glintmoor
