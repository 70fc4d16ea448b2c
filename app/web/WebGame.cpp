#include "app/web/WebGame.h"

#include <cmath>
#include <ostream>
#include <random>
#include <utility>

#include "app/EventPrinter.h"
#include "app/GameLaunch.h"
#include "app/HeadlessDriver.h"
#include "app/InputPrinter.h"
#include "app/PrefsDump.h"
#include "app/ScriptPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ticks.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebClient.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/UiPainter.h"
#include "sdk/LocalNotifications.h"

namespace glintmoor {
namespace {

// Each line written to it is one console message, as the driver's lines are one a line.
class ConsoleBuffer : public std::streambuf {
protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) {
            return 0;
        }
        if (c == '\n') {
            BrowserPage::print(line_);
            line_.clear();
        } else {
            line_ += static_cast<char>(c);
        }
        return c;
    }

private:
    std::string line_;
};

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

}  // namespace

WebGame::WebGame(PageOptions page, std::optional<TouchScript> script)
    : page_(std::move(page)), options_(page_.options), script_(std::move(script)) {}

WebGame::~WebGame() {
    if (focusListener_ != 0) {
        Application::removeFocusListener(focusListener_);
    }
    if (printer_) {
        printer_->onLine = nullptr;
        printer_->detach();
    }
    engine_.reset();
}

bool WebGame::start() {
    Settings& settings = Settings::instance();
    fixedSteps_ = page_.testMode;
    const int fps = settings.getInt("headless.fps", 60);
    frameTime_ = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
    frameTicks_ = Ticks::fromSeconds(1.0 / static_cast<double>(fps > 0 ? fps : 60));
    if (fixedSteps_) {
        // The driver's clock, so a level run here meets the days and seconds it meets there.
        Clock::useVirtual(static_cast<double>(settings.getInt("headless.clockStartUtc", 0)),
                          settings.getInt("headless.clockUtcOffset", 0));
    } else {
        Clock::useSystem();
        // A person closes the ads.
        settings.set("ads.sdk.autoCloseSeconds", -1);
    }
    if (!options_.seedGiven) {
        options_.seed = page_.testMode ? 0u : std::random_device{}();
        options_.seedGiven = true;
    }
    Random::seed(options_.seed);

    // With log=json the log comes as the driver's "log" lines; otherwise it goes to the console
    // as the desktop's goes to the terminal.
    if (page_.logJson) {
        lineBuffer_ = std::make_unique<ConsoleBuffer>();
    } else {
        lineBuffer_ = std::make_unique<NullBuffer>();
    }
    Log::setEchoToStderr(!page_.logJson);
    lines_ = std::make_unique<std::ostream>(lineBuffer_.get());

    window_ = std::make_unique<Window>();
    if (!window_->open(Window::Options{})) {
        Log::error("page: no WebGL 2 context (" + window_->error() + ")");
        return false;
    }
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->init()) {
        Log::error("page: the renderer could not start");
        return false;
    }
    batch_ = std::make_unique<SpriteBatch>();
    player_ = std::make_unique<ScriptPlayer>(std::move(script_), frameTime_);
    printer_ = std::make_unique<EventPrinter>(*lines_, lineFrame_);
    printer_->onLine = [this](const nlohmann::ordered_json& line) {
        player_->onLine(line, lineFrame_);
    };
    player_->start();
    input_ = std::make_unique<InputPrinter>(*printer_);

    engine_ = std::make_unique<Engine>();
    printer_->attach(*engine_);
    engine_->service<InputRouter>();
    if (!page_.fixedClock) {
        engine_->service<AudioMixer>().setBackend(SdlAudioBackend::open());
    }
    focusListener_ = Application::addFocusListener([this](bool focused) {
        if (Engine* running = Engine::currentOrNull()) {
            AudioMixer& mixer = running->service<AudioMixer>();
            focused ? mixer.resumeAll() : mixer.pauseAll();
        }
        // A hidden tab gets no animation frames at all: the next one must not count the time
        // away as one long frame.
        refocused_ = refocused_ || focused;
    });
    if (options_.printPrefs) {
        BrowserPage::print(PrefsDump::line(KeyValueStore::shared()));
    }
    if (!GameLaunch::start(*engine_, options_)) {
        end(true);
        return false;
    }

    const bool longRun = options_.untilIdle || (options_.untilEnd && player_->hasAwaits());
    frames_ = options_.frames >= 0 ? options_.frames
              : longRun            ? HeadlessDriver::kDefaultUntilIdleFrames
              : options_.untilEnd  ? HeadlessDriver::kDefaultUntilEndFrames
                                   : -1;
    afterEnd_ =
        static_cast<std::uint64_t>(std::lround(HeadlessDriver::kSecondsAfterEnd / frameTime_));
    idleFrames_ =
        static_cast<std::uint64_t>(std::lround(HeadlessDriver::kIdleSeconds / frameTime_));
    last_ = Clock::wallMonotonicSeconds();
    if (frames_ == 0) {
        end(false);
    }
    return true;
}

bool WebGame::step() {
    lineFrame_ = engine_->frameCount() + 1;
    if (!player_->deliver(lineFrame_)) {
        Log::error("headless: " + player_->failure());
        end(true);
        return false;
    }
    if (options_.printTouches) {
        input_->print();
    }
    Clock::advanceVirtualTicks(frameTicks_);
    engine_->tickFor(frameTicks_);
    if (options_.printTouches) {
        input_->afterFrame();
    }
    BrowserPage::publishFrame(engine_->frameCount(), engine_->realtimeSinceStartup());
    if (Application::quitRequested() ||
        (frames_ >= 0 && lineFrame_ >= static_cast<std::uint64_t>(frames_))) {
        end(false);
        return false;
    }
    if (options_.untilEnd && printer_->levelEndFrame() &&
        lineFrame_ >= *printer_->levelEndFrame() + afterEnd_) {
        end(false);
        return false;
    }
    if (options_.untilIdle && player_->done() &&
        lineFrame_ >= player_->lastActivity() + idleFrames_) {
        end(false);
        return false;
    }
    return true;
}

bool WebGame::frame() {
    if (ended_) {
        return false;
    }
    // A hidden tab is paused: nothing moves until the player looks again, and the time away is
    // not one long frame.
    if (BrowserPage::hidden()) {
        wasHidden_ = true;
        return true;
    }
    // Held, the browser's events wait in SDL's queue for the frame that takes them.
    if (held()) {
        return true;
    }
    if (wasHidden_ || refocused_) {
        wasHidden_ = false;
        refocused_ = false;
        last_ = Clock::wallMonotonicSeconds();
    }
    window_->pumpEvents();
    if (Application::quitRequested()) {
        end(false);
        return false;
    }
    if (!fixedSteps_) {
        const double now = Clock::wallMonotonicSeconds();
        // The difference of the two readings' tick counts, so no frame's rounding adds up.
        const std::int64_t delta = Ticks::fromSeconds(now) - Ticks::fromSeconds(last_);
        last_ = now;
        lineFrame_ = engine_->frameCount() + 1;
        engine_->tickFor(delta);
        BrowserPage::publishFrame(engine_->frameCount(), engine_->realtimeSinceStartup());
        const std::string& scene = engine_->scenes().activeScene().name();
        if (scene != publishedScene_) {
            publishedScene_ = scene;
            BrowserPage::publishScene(scene);
        }
        if (Application::quitRequested()) {
            end(false);
            return false;
        }
    } else {
        const double startedMs = Clock::wallMonotonicSeconds() * 1000.0;
        do {
            if (held()) {
                break;
            }
            // The driver waits for an answer on the wire before the next frame; a page cannot
            // wait, so it steps no further until the answer is in. The client is looked for at
            // each step: the first request of the run may make it in the middle of a frame.
            WebClient* web = engine_->findService<WebClient>();
            const double nowMs = Clock::wallMonotonicSeconds() * 1000.0;
            if (web != nullptr && web->transfersInFlight() > 0) {
                if (waitingSinceMs_ < 0.0) {
                    waitingSinceMs_ = nowMs;
                }
                break;
            }
            if (waitingSinceMs_ >= 0.0) {
                waitedMs_ += nowMs - waitingSinceMs_;
                waitingSinceMs_ = -1.0;
                BrowserPage::publishWaited(waitedMs_);
            }
            if (!step()) {
                syncTyping();
                draw();
                return false;
            }
        } while (page_.fixedClock &&
                 Clock::wallMonotonicSeconds() * 1000.0 - startedMs < kStepBudgetMs);
    }
    syncTyping();
    draw();
    return true;
}

bool WebGame::held() const {
    if (!page_.hold) {
        return false;
    }
    const std::optional<std::uint64_t> hold = BrowserPage::hold();
    return hold && engine_->frameCount() >= *hold;
}

void WebGame::syncTyping() {
    if (Input::textInputWanted() != typing_) {
        typing_ = Input::textInputWanted();
        BrowserPage::setTyping(typing_);
    }
}

void WebGame::draw() {
    if (window_->drawableWidth() > 0 && window_->drawableHeight() > 0) {
        batch_->clear();
        UiPainter::paint(*batch_);
        renderer_->renderFrame(window_->drawableWidth(), window_->drawableHeight(), *batch_);
        window_->swap();
    }
}

void WebGame::end(bool failed) {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (!failed && player_->waitingFor()) {
        Log::error("headless: the run ended while the script still waited for " +
                   *player_->waitingFor());
    }
    if (page_.testMode && engine_) {
        for (const LocalNotifications::Notification& n : LocalNotifications::pending()) {
            printer_->emit("notificationPending", {{"id", n.id}, {"fireAtMs", n.fireAtMs}});
        }
        // The run's last commits may still be on their way to IndexedDB; the end line comes
        // after their "saved" lines, so a page closed at its end line has lost nothing.
        nlohmann::ordered_json fields = {{"scene", engine_->scenes().activeScene().name()},
                                         {"objects", engine_->objectCount()}};
        BrowserStorage::afterFlushes(
            [this, fields = std::move(fields)] { printer_->emit("end", fields); });
    }
}

}  // namespace glintmoor
