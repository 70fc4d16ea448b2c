#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FramePresenter.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteBatch.h"

namespace glintmoor {

// The screenshot mode's presenter: an offscreen window and the real renderer draw every frame
// of a headless run, and the frames asked for are written as PNG files, each announced by a
// "screenshot" line. Sound goes to the audio device backend, which SDL's dummy driver keeps
// silent.
class ScreenshotRecorder : public FramePresenter {
public:
    explicit ScreenshotRecorder(const CommandLine& options);

    // Points SDL at its offscreen video and dummy audio drivers unless the environment already
    // chose; before any window opens.
    static void useOffscreenDrivers();

    bool begin(Engine& engine) override;
    bool frameDone(Engine& engine, std::uint64_t frame, EventPrinter& printer) override;
    bool finish(Engine& engine, std::uint64_t frame, EventPrinter& printer) override;

private:
    void draw();
    bool write(const std::string& file, EventPrinter& printer);

    // The renderer's GL objects go before the context that holds them.
    Window window_;
    GlRenderer renderer_;
    SpriteBatch batch_;
    std::vector<CommandLine::Shot> shots_;
    std::string lastShot_;
    bool drawn_ = false;
};

}  // namespace glintmoor
