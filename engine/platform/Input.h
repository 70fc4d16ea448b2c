#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace glintmoor {

// The one finger the game follows, and the back key. Positions are screen pixels with the origin
// at the bottom-left corner and y up. The platform (the window, the headless driver) queues what
// the finger did between frames; the engine's input routing takes the queue at the start of each
// frame and, as it delivers each event, moves the position and the down state on, so whoever is
// told of a touch reads the point of that touch. The game only reads.
class Input {
public:
    struct PointerEvent {
        enum class Kind { Down, Move, Up };
        Kind kind = Kind::Down;
        glm::vec2 position{0.0f};
    };

    static glm::vec2 pointerPosition();
    // The point pulled onto the screen. A real finger is always on it; a driver that makes
    // touches up (a script) pulls them on, so that nothing a touch aims reaches beyond what the
    // camera sees (a beam's particles grow with its length).
    static glm::vec2 onScreen(glm::vec2 screenPixels);
    static void setPointerPosition(glm::vec2 screenPixels);
    static bool isPointerDown();
    static void setPointerDown(bool down);
    // Touches that have gone down since start (or the last reset): a quick tap, down and up in
    // one frame, still counts.
    static std::uint64_t pointerDowns();

    // Platform side: what the finger did, in order.
    static void queuePointerEvent(PointerEvent event);
    static void queuePointerDown(glm::vec2 screenPixels);
    static void queuePointerMove(glm::vec2 screenPixels);
    static void queuePointerUp(glm::vec2 screenPixels);
    // Routing side: everything queued since the last call, oldest first.
    static std::vector<PointerEvent> takePointerEvents();
    static bool hasQueuedPointerEvents();

    // Platform side: the back key went down; the next frame's input step reports it.
    static void queueBackKey();
    // True during the one frame whose input step took a queued back key press.
    static bool backKeyPressed();
    // Sets this frame's back key flag; the input step calls it every frame with what was queued.
    static void setBackKeyPressed(bool pressed);
    // Takes a queued back key press, if any.
    static bool takeQueuedBackKey();

    // Typing, for the focused input field. The platform queues text the input method committed
    // (UTF-8), the editing keys, and the composition still being typed; the field takes them.
    enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter };
    static void queueText(const std::string& utf8);
    static std::string takeText();
    static void queueEditKey(EditKey key);
    static std::vector<EditKey> takeEditKeys();
    static void setComposition(const std::string& utf8);
    static const std::string& composition();
    // Whether a field has the keyboard; the window starts or stops the platform's text input
    // (the on-screen keyboard on a phone) to match.
    static void setTextInputWanted(bool wanted);
    static bool textInputWanted();

    // What is queued for the next input step, left in place: for a recorder that writes down
    // what the player did before the game takes it.
    static const std::vector<PointerEvent>& queuedPointerEvents();
    static bool hasQueuedBackKey();
    static const std::string& queuedText();
    static const std::vector<EditKey>& queuedEditKeys();

    // Finger up at the origin, nothing queued, no back key: how a new engine starts.
    static void reset();
};

}  // namespace glintmoor
