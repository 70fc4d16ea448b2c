#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

#include "app/PageOptions.h"
#include "app/TouchScript.h"
#include "engine/core/Ticks.h"

namespace glintmoor {

class Engine;
class EventPrinter;
class GlRenderer;
class InputPrinter;
class ScriptPlayer;
class SpriteBatch;
class Window;

// The game in a browser page, one animation frame at a time: the browser owns the loop and
// calls frame() before each repaint. A page opened without a query is the player's game on the
// real clock, with sound. A query is the headless driver's run drawn in the page (PageOptions):
// its script, seed, prefs and frame limits, on the virtual clock at 1/60 s a step, its lines on
// the console with log=json. It steps once an animation frame (the speed a person watches), or
// with clock=fixed as many steps as fit in kStepBudgetMs, showing only the last. With hold=N it
// runs no frame past the page's hold (BrowserPage::hold), N at first, and takes no input from
// the browser meanwhile, so that what a test dispatches while it is held reaches exactly the
// frame after.
class WebGame {
public:
    // How long the fast runs step before they give the browser its frame back.
    static constexpr double kStepBudgetMs = 25.0;

    WebGame(PageOptions page, std::optional<TouchScript> script);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Opens the canvas's context and starts the game; false, logged, when it cannot.
    bool start();
    // One animation frame; false once the run has ended (its end line printed).
    bool frame();

private:
    // One engine frame of the driven run; false when the run ends with it.
    bool step();
    // Whether the page's driver holds the run at the frame it has reached.
    bool held() const;
    // The page's text field follows the game's wish for the keyboard.
    void syncTyping();
    void draw();
    void end(bool failed);

    PageOptions page_;
    CommandLine& options_;
    std::optional<TouchScript> script_;
    bool fixedSteps_ = false;
    float frameTime_ = 1.0f / 60.0f;
    std::int64_t frameTicks_ = Ticks::kPerSecond / 60;
    int frames_ = -1;
    std::uint64_t afterEnd_ = 0;
    std::uint64_t idleFrames_ = 0;
    std::uint64_t lineFrame_ = 0;
    double last_ = 0.0;
    bool wasHidden_ = false;
    bool refocused_ = false;
    // Since when the fixed steps have waited for an answer on the wire (negative: not waiting),
    // and how long they have waited in all.
    double waitingSinceMs_ = -1.0;
    double waitedMs_ = 0.0;
    // The scene last told to the page (window.glintmoor.scene), in a player's run.
    std::string publishedScene_;
    bool ended_ = false;
    bool typing_ = false;
    std::size_t focusListener_ = 0;

    std::unique_ptr<std::streambuf> lineBuffer_;
    std::unique_ptr<std::ostream> lines_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SpriteBatch> batch_;
    std::unique_ptr<EventPrinter> printer_;
    std::unique_ptr<InputPrinter> input_;
    std::unique_ptr<ScriptPlayer> player_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace glintmoor
