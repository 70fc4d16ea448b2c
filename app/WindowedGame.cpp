#include "app/WindowedGame.h"

#include <chrono>
#include <iostream>
#include <ostream>
#include <random>
#include <streambuf>
#include <thread>

#include "app/EventPrinter.h"
#include "app/GameLaunch.h"
#include "app/PlayRecorder.h"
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
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/UiPainter.h"
#include "game/core/RemoteConfig.h"

namespace glintmoor {
namespace {

// Sleeps until the next frame is due at `framesPerSecond`. A frame that ran late moves the
// schedule on instead of rushing the ones after it to catch up.
void holdFrameRate(int framesPerSecond, double& due) {
    const double period = 1.0 / static_cast<double>(framesPerSecond);
    due += period;
    const double now = Clock::wallMonotonicSeconds();
    if (due > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    } else if (now - due > period) {
        due = now;
    }
}

// Where nothing is printed: the recorder and the replay only need the lines' fields.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

}  // namespace

WindowedGame::WindowedGame(const CommandLine& options) : options_(options) {}

int WindowedGame::run(std::optional<TouchScript> replay) {
    // Tests of the window turn the pacing off in the settings and run as fast as frames come.
    paced = paced && Settings::instance().getBool("window.paced", true);
    // Recording and replaying run the frames the headless driver runs: fixed steps on a virtual
    // clock, so the same touches meet the same game.
    const bool fixedSteps = !options_.record.empty() || replay.has_value();
    const float fixedStep = 1.0f / static_cast<float>(kDefaultFrameRate);
    const std::int64_t fixedTicks = Ticks::kPerSecond / kDefaultFrameRate;
    if (!options_.seedGiven) {
        options_.seed = std::random_device{}();
        options_.seedGiven = true;
    }
    Random::seed(options_.seed);
    if (fixedSteps) {
        const double now = Clock::nowUtcSeconds();
        const auto clock =
            options_.recordedClock.value_or(std::make_pair(now, Clock::utcOffsetSeconds(now)));
        options_.recordedClock = clock;
        Clock::useVirtual(clock.first, clock.second);
    } else {
        Clock::useSystem();
    }

    Window window;
    Window::Options windowOptions;
    windowOptions.requireDisplay = true;
    if (options_.recordedScreen) {
        windowOptions.width = options_.recordedScreen->first;
        windowOptions.height = options_.recordedScreen->second;
    }
    if (!window.open(windowOptions)) {
        std::cerr << "glintmoor: cannot open the game's window (" << window.error()
                  << "); without a display, run it with --headless\n";
        return 1;
    }
    // From here on the log is echoed to the terminal as well; the window's own failure above is
    // the one line a player without a display needs to read.
    Log::setEchoToStderr(true);

    int exitCode = 0;
    {
        GlRenderer renderer;
        if (!renderer.init()) {
            std::cerr << "glintmoor: the renderer could not start (see the log)\n";
            return 1;
        }
        SpriteBatch batch;
        Engine engine;
        // A person closes the ads in the window (the environment can still choose otherwise):
        // a setting of this run, kept with its engine.
        Settings::instance().set("ads.sdk.autoCloseSeconds", -1);
        engine.service<InputRouter>();
        engine.service<AudioMixer>().setBackend(SdlAudioBackend::open());
        // The mixer is the engine's, so the listener finds it anew rather than holding it.
        const std::size_t focusListener = Application::addFocusListener([](bool focused) {
            if (Engine* running = Engine::currentOrNull()) {
                AudioMixer& mixer = running->service<AudioMixer>();
                focused ? mixer.resumeAll() : mixer.pauseAll();
            }
        });
        // The lines the headless driver would print, for the recorder and the replay.
        NullBuffer nowhere;
        std::ostream silent(&nowhere);
        std::uint64_t lineFrame = 0;
        EventPrinter printer(lines != nullptr ? *lines : silent, lineFrame);
        std::optional<PlayRecorder> recorder;
        if (!options_.record.empty()) {
            TouchScript::Options kept;
            if (!options_.scene.empty()) {
                kept.scene = options_.scene;
            }
            if (options_.hand) {
                kept.hand = HandTypeName(*options_.hand);
            }
            kept.seed = options_.seed;
            for (const CommandLine::Pref& pref : options_.prefs) {
                kept.prefs.emplace_back(pref.key, pref.value);
            }
            kept.clock = options_.recordedClock;
            kept.screen = std::make_pair(Screen::width(), Screen::height());
            // The run goes on the record it starts with, so that its replay sees the same.
            if (!options_.recordedRemote) {
                Settings::instance().set("net.offline", true);
                kept.remote = RemoteConfig::Instance()->toJson();
            }
            recorder.emplace(options_.record, std::move(kept), fixedStep);
        }
        ScriptPlayer player(std::move(replay), fixedStep);
        printer.onLine = [&](const nlohmann::ordered_json& line) {
            if (recorder) {
                recorder->onLine(line, lineFrame);
            }
            player.onLine(line, lineFrame);
        };
        if (fixedSteps || lines != nullptr) {
            printer.attach(engine);
        }
        player.start();
        if (options_.printPrefs) {
            std::cout << PrefsDump::line(KeyValueStore::shared()) << std::endl;
        }
        if (!GameLaunch::start(engine, options_)) {
            exitCode = 1;
        }

        // Each frame: the window's events go to Input, Application and Screen; the engine
        // runs one frame on the real time since the last (its own order is written above
        // Engine::tick); the interface paints its canvases into the flat batch; the renderer
        // draws the scene and the batch over it; the picture is shown; and the loop waits for
        // the display's refresh (vsync) or for the frame rate the game asked for.
        double last = Clock::wallMonotonicSeconds();
        double due = last;
        float delta = fixedStep;
        std::int64_t deltaTicks = fixedTicks;
        int quickFrames = 0;
        for (int frame = 0; exitCode == 0 && (options_.frames < 0 || frame < options_.frames);
             ++frame) {
            lineFrame = engine.frameCount() + 1;
            if (beforeFrame) {
                beforeFrame(lineFrame);
            }
            window.pumpEvents();
            if (Application::quitRequested()) {
                break;
            }
            if (!player.deliver(lineFrame)) {
                Log::error("replay: " + player.failure() + "; the rest is yours to play");
                player = ScriptPlayer(std::nullopt, fixedStep);
            }
            if (recorder) {
                recorder->captureInput(lineFrame);
            }
            if (fixedSteps) {
                deltaTicks = fixedTicks;
                Clock::advanceVirtualTicks(fixedTicks);
            }
            engine.tickFor(deltaTicks);
            if (recorder) {
                recorder->afterFrame();
            }
            if (Application::quitRequested()) {
                break;
            }
            if (window.drawableWidth() > 0 && window.drawableHeight() > 0) {
                batch.clear();
                UiPainter::paint(batch);
                renderer.renderFrame(window.drawableWidth(), window.drawableHeight(), batch);
                window.swap();
            }
            // With vsync the swap already waited; holding a rate as well only helps one below
            // the display's, and costs missed refreshes otherwise.
            const int asked = Application::targetFrameRate();
            if (!paced) {
                due = Clock::wallMonotonicSeconds();
            } else if (!window.vsync()) {
                holdFrameRate(asked > 0 ? asked : kDefaultFrameRate, due);
            } else if (asked > 0 && asked < window.refreshRate()) {
                holdFrameRate(asked, due);
            } else {
                due = Clock::wallMonotonicSeconds();
            }
            const double now = Clock::wallMonotonicSeconds();
            delta = static_cast<float>(now - last);
            // The difference of the two readings' tick counts, so the rounding of one frame is
            // taken back by the next instead of adding up over a session.
            deltaTicks = Ticks::fromSeconds(now) - Ticks::fromSeconds(last);
            last = now;
            if (window.vsync()) {
                // A second of frames far shorter than a refresh: the swap does not wait.
                quickFrames =
                    delta < 0.5f / static_cast<float>(window.refreshRate()) ? quickFrames + 1 : 0;
                if (quickFrames > window.refreshRate()) {
                    window.noVsync();
                }
            }
        }
        Application::removeFocusListener(focusListener);
        if (recorder && !recorder->flush()) {
            exitCode = 1;
        }
        printer.onLine = nullptr;
        printer.detach();
    }
    window.close();
    return exitCode;
}

}  // namespace glintmoor
