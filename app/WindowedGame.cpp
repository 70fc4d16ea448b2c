#include "app/WindowedGame.h"

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "app/GameLaunch.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/UiPainter.h"

namespace glintmoor {
namespace {

// Sleeps until the next frame is due at `framesPerSecond`. A frame that ran late moves the
// schedule on instead of rushing the ones after it to catch up.
void holdFrameRate(int framesPerSecond, double& due) {
    const double period = 1.0 / static_cast<double>(framesPerSecond);
    due += period;
    const double now = Clock::monotonicSeconds();
    if (due > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    } else if (now - due > period) {
        due = now;
    }
}

}  // namespace

WindowedGame::WindowedGame(const CommandLine& options) : options_(options) {}

int WindowedGame::run() {
    Clock::useSystem();
    Random::seed(options_.seedGiven ? options_.seed : std::random_device{}());

    Window window;
    Window::Options windowOptions;
    windowOptions.requireDisplay = true;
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
        engine.service<InputRouter>();
        engine.service<AudioMixer>().setBackend(SdlAudioBackend::open());
        // The mixer is the engine's, so the listener finds it anew rather than holding it.
        const std::size_t focusListener = Application::addFocusListener([](bool focused) {
            if (Engine* running = Engine::currentOrNull()) {
                AudioMixer& mixer = running->service<AudioMixer>();
                focused ? mixer.resumeAll() : mixer.pauseAll();
            }
        });
        if (!GameLaunch::start(engine, options_)) {
            exitCode = 1;
        }

        // Each frame: the window's events go to Input, Application and Screen; the engine
        // runs one frame on the real time since the last (its own order is written above
        // Engine::tick); the interface paints its canvases into the flat batch; the renderer
        // draws the scene and the batch over it; the picture is shown; and the loop waits for
        // the display's refresh (vsync) or for the frame rate the game asked for.
        double last = Clock::monotonicSeconds();
        double due = last;
        float delta = 1.0f / static_cast<float>(kDefaultFrameRate);
        int quickFrames = 0;
        for (int frame = 0; exitCode == 0 && (options_.frames < 0 || frame < options_.frames);
             ++frame) {
            window.pumpEvents();
            if (Application::quitRequested()) {
                break;
            }
            engine.tick(delta);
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
            if (!window.vsync()) {
                holdFrameRate(asked > 0 ? asked : kDefaultFrameRate, due);
            } else if (asked > 0 && asked < window.refreshRate()) {
                holdFrameRate(asked, due);
            } else {
                due = Clock::monotonicSeconds();
            }
            const double now = Clock::monotonicSeconds();
            delta = static_cast<float>(now - last);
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
    }
    window.close();
    return exitCode;
}

}  // namespace glintmoor
