/*
 * Renders a run's frames to an offscreen surface and saves chosen ones as PNG files. begin comes
 * first and opens the window whose context the renderer needs; frameDone draws and writes the
 * shots listed for its frame; finish writes the closing picture from what the last draw left in
 * the buffer. When one of these returns false, the reason is already on stderr.
 */
#include "app/ScreenshotRecorder.h"

#include <cstdlib>
#include <iostream>

#include "app/EventPrinter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiPainter.h"

namespace glintmoor {

ScreenshotRecorder::ScreenshotRecorder(const CommandLine& options)
    : shots_(options.screenshotsAt), lastShot_(options.screenshot) {}

void ScreenshotRecorder::useOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

bool ScreenshotRecorder::begin(Engine& engine) {
    // The order matters: the renderer starts in the GL context this window makes.
    if (!window_.open({})) {
        std::cerr << "glintmoor: cannot make an offscreen OpenGL ES 3.0 context for the "
                     "screenshot: "
                  << window_.error() << "\n";
        return false;
    }
    if (!renderer_.init()) {
        std::cerr << "glintmoor: the renderer could not start in the offscreen context (see the "
                     "log)\n";
        return false;
    }
    engine.service<AudioMixer>().setBackend(SdlAudioBackend::open());
    return true;
}

void ScreenshotRecorder::draw() {
    // The batch is reused from frame to frame, so without this the previous frame's UI would be
    // painted again under the new one.
    batch_.clear();
    UiPainter::paint(batch_);
    renderer_.renderFrame(window_.drawableWidth(), window_.drawableHeight(), batch_);
    drawn_ = true;
}

bool ScreenshotRecorder::write(const std::string& file, EventPrinter& printer) {
    // Reads back whatever was drawn last, so a draw must come before it and no swap in between.
    ImageData picture = renderer_.readPixels(window_.drawableWidth(), window_.drawableHeight());
    std::string error;
    if (!picture.writePng(file, error)) {
        Log::error("screenshot: " + error);
        std::cerr << "glintmoor: cannot write the screenshot " << file << ": " << error << "\n";
        return false;
    }
    printer.emit("screenshot", {{"file", file}});
    return true;
}

bool ScreenshotRecorder::frameDone(Engine&, std::uint64_t frame, EventPrinter& printer) {
    // Nothing comes from the platform: the touches are the script's.
    window_.discardEvents();
    draw();
    for (const CommandLine::Shot& shot : shots_) {
        // The list is not assumed to be sorted, and several files may ask for the same frame.
        if (static_cast<std::uint64_t>(shot.frame) == frame && !write(shot.file, printer)) {
            return false;
        }
    }
    // No swap: nobody sees this surface, and the last frame stays in the buffer for finish().
    // Without a swap nothing waits for the GPU, and the driver keeps every frame queued (2 GB
    // in 600 frames at 1080x1920): wait for each frame instead.
    renderer_.finish();
    return true;
}

bool ScreenshotRecorder::finish(Engine&, std::uint64_t frame, EventPrinter& printer) {
    // A shot whose frame never came makes the run fail: one asked of frame 50 in a run that ended
    // at 40 is reported here, and the closing picture is then not written.
    for (const CommandLine::Shot& shot : shots_) {
        if (static_cast<std::uint64_t>(shot.frame) > frame) {
            std::cerr << "glintmoor: the run ended at frame " << frame << ", before the screenshot "
                      << shot.file << " of frame " << shot.frame << "\n";
            return false;
        }
    }
    if (lastShot_.empty()) {
        return true;
    }
    // A run that ended without a single frame has nothing in the buffer yet.
    if (!drawn_) {
        draw();
    }
    return write(lastShot_, printer);
}

}  // namespace glintmoor
