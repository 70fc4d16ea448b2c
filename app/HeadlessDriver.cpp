/*
 * Plays the game on a virtual clock, one fixed step per turn of a loop, and prints what happens as
 * JSON lines. The clock, screen size and random seed are pinned before the engine is built, so its
 * start-up already runs under them. Each turn delivers the script's touches, ticks the engine,
 * then lets the presenter and the stats see the finished frame. Printed lines go back to the
 * script player through the printer's onLine hook, tagged with the current frame_.
 */
#include "app/HeadlessDriver.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <ostream>

#include "app/EventPrinter.h"
#include "app/GameLaunch.h"
#include "app/InputPrinter.h"
#include "app/PrefsDump.h"
#include "app/RunStats.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ticks.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/InputRouter.h"
#include "sdk/LocalNotifications.h"

namespace glintmoor {

HeadlessDriver::HeadlessDriver(const CommandLine& options, std::optional<TouchScript> script,
                               std::ostream& out, FramePresenter* presenter)
    : options_(options), script_(std::move(script)), out_(out), presenter_(presenter) {}

std::optional<std::string> HeadlessDriver::checkSettings(const CommandLine& options) {
    const Settings& settings = Settings::instance();
    if (settings.has("headless.fps")) {
        // Read as a number so that 1e9 or 2.5 in a file is refused here, not replaced by the
        // default with a line in the log.
        const float fps = settings.getFloat("headless.fps", std::nanf(""));
        // NaN fails both comparisons, so the negated range refuses it along with numbers out of
        // range; the floor test then refuses fractions such as 59.5.
        if (!(fps >= 1.0f && fps <= static_cast<float>(kMaxFps)) || fps != std::floor(fps)) {
            return "settings: headless.fps must be a whole number of frames a second from 1 to " +
                   std::to_string(kMaxFps) + ", not " + settings.getString("headless.fps");
        }
    }
    // run() replaces the screen size with a recorded one, so the window settings matter only
    // without it.
    if (!options.recordedScreen) {
        const int width = Screen::width();
        const int height = Screen::height();
        if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide) {
            return "settings: window.width and window.height must be from 1 to " +
                   std::to_string(kMaxScreenSide) + " pixels, not " + std::to_string(width) + "x" +
                   std::to_string(height);
        }
    }
    return std::nullopt;
}

int HeadlessDriver::run() {
    Settings& settings = Settings::instance();
    // Checked before the clock, screen or engine is touched, so a bad setting leaves nothing on
    // out_.
    if (std::optional<std::string> bad = checkSettings(options_)) {
        Log::error("headless: " + *bad);
        std::cerr << "glintmoor: " << *bad << "\n";
        return 2;
    }
    // checkSettings has refused 0 by now, so the divisions below hold.
    const int fps = settings.getInt("headless.fps", 60);
    const float frameTime = 1.0f / static_cast<float>(fps);
    // Exact for every rate that divides a second's ticks (60, 50, 120, 30...); others round once,
    // here, not every frame.
    const std::int64_t frameTicks = Ticks::fromSeconds(1.0 / static_cast<double>(fps));
    // A fixed start keeps the days and seconds the game stores the same from run to run; a
    // recording starts where the player's clock stood.
    if (options_.recordedClock) {
        Clock::useVirtual(options_.recordedClock->first, options_.recordedClock->second);
    } else {
        Clock::useVirtual(static_cast<double>(settings.getInt("headless.clockStartUtc", 0)),
                          settings.getInt("headless.clockUtcOffset", 0));
    }
    if (options_.recordedScreen) {
        Screen::setSize(options_.recordedScreen->first, options_.recordedScreen->second);
    }
    // Seeded ahead of the engine, so numbers drawn while the game starts already follow from the
    // seed.
    Random::seed(options_.seed);

    ScriptPlayer player(std::move(script_), frameTime);
    EventPrinter printer(out_, frame_);
    printer.onLine = [&](const nlohmann::ordered_json& line) { player.onLine(line, frame_); };
    player.start();
    InputPrinter input(printer);
    // Seconds become frames at the run's own rate: 3 s is 180 frames at 60 a second and 90 at 30.
    const auto afterEnd = static_cast<std::uint64_t>(std::lround(kSecondsAfterEnd / frameTime));
    const auto idleFrames = static_cast<std::uint64_t>(std::lround(kIdleSeconds / frameTime));

    int exitCode = 0;
    {
        Engine engine;
        printer.attach(engine);
        engine.service<InputRouter>();
        // Only asked for: it keeps every frame's time (8 bytes a frame, 16 MB over a run of two
        // million frames).
        std::optional<RunStats> stats;
        std::size_t statsListener = 0;
        if (options_.stats) {
            stats.emplace();
            // stats is declared after engine and so destroyed before it; the listener refers to
            // stats and has to be removed before this scope ends.
            statsListener = engine.scenes().addSceneLoadedListener(
                [&stats](const std::string& name) { stats->sceneLoaded(name); });
            // Opens the span that endStartup() closes; the presenter's begin and the prefs line
            // count towards it too.
            stats->beginFrame();
        }
        // A failure here or at the game's start only sets exitCode: the loop and the presenter's
        // finish are skipped, but the closing lines are still printed and the listener is still
        // removed.
        if (presenter_ != nullptr && !presenter_->begin(engine)) {
            exitCode = 1;
        }
        // Printed before GameLaunch::start writes the --pref keys, so the line shows the save
        // without them.
        if (options_.printPrefs) {
            out_ << PrefsDump::line(KeyValueStore::shared()) << '\n';
        }
        if (exitCode == 0 && !GameLaunch::start(engine, options_)) {
            exitCode = 1;
        }
        if (stats) {
            stats->endStartup();
        }
        const bool longRun = options_.untilIdle || player.hasAwaits();
        // A given --frames wins, even 0, which runs no frame; a negative count leaves the choice
        // to the defaults. The longest wait comes first: with both --until-idle and --until-end
        // the cap is 36000 frames, ten minutes of game time at 60 a second.
        int frames = options_.frames >= 0 ? options_.frames
                     : longRun            ? kDefaultUntilIdleFrames
                     : options_.untilEnd  ? kDefaultUntilEndFrames
                                          : kDefaultFrames;
        for (int i = 0; exitCode == 0 && i < frames; ++i) {
            // Set before the script delivers, so that touches and lines belonging to the coming
            // tick carry its number.
            frame_ = engine.frameCount() + 1;
            if (stats) {
                stats->beginFrame();
            }
            if (!player.deliver(frame_)) {
                Log::error("headless: " + player.failure());
                exitCode = 1;
                break;
            }
            // The touches must be printed between delivery and the tick: before it they are not
            // queued yet, after it the engine has taken them.
            if (options_.printTouches) {
                input.print();
            }
            // The clock and the engine advance by the same whole number of ticks, which keeps the
            // two in step over a long run.
            Clock::advanceVirtualTicks(frameTicks);
            engine.tickFor(frameTicks);
            if (options_.printTouches) {
                input.afterFrame();
            }
            // Requests on the wire are waited for in wall time, so a real server's answer lands
            // in the frame after the request however long it took (up to its own limit).
            if (WebClient* web = engine.findService<WebClient>()) {
                web->awaitTransfers();
            }
            if (presenter_ != nullptr && !presenter_->frameDone(engine, frame_, printer)) {
                exitCode = 1;
                break;
            }
            // The time covers the wait for transfers and the presenter's work. A frame in which
            // the script or the presenter fails leaves the loop earlier and is not counted.
            if (stats) {
                stats->endFrame();
            }
            // At 60 frames a second, a level that ended in frame 500 stops the run after frame
            // 680.
            if (options_.untilEnd && printer.levelEndFrame() &&
                frame_ >= *printer.levelEndFrame() + afterEnd) {
                break;
            }
            // Quiet alone is not enough, since the script may still have touches to come. Once it
            // is done, a last activity in frame 1000 ends the run after frame 1180 at 60 a second.
            if (options_.untilIdle && player.done() &&
                frame_ >= player.lastActivity() + idleFrames) {
                break;
            }
        }
        // A run that used up its frames with an await still open has failed; an earlier error
        // keeps its own message.
        if (exitCode == 0 && player.waitingFor()) {
            Log::error("headless: the run ended while the script still waited for " +
                       *player.waitingFor());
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
        if (stats) {
            engine.scenes().removeSceneLoadedListener(statsListener);
            printer.emit("stats", stats->toJson());
        }
        // Unhooked while the engine is still alive: it is destroyed at the closing brace, and its
        // teardown must not reach the script player or the printer.
        printer.onLine = nullptr;
        printer.detach();
    }
    out_.flush();
    return exitCode;
}

}  // namespace glintmoor
