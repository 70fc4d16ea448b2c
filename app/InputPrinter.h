#pragma once

#include <cstddef>
#include <string>

namespace glintmoor {

class EventPrinter;

// Prints what the platform queued for a frame's input step as the driver's lines: each touch
// where it lands in screen pixels ("touch", with "kind" down, move or up and "x", "y"), typed
// text ("text"), editing keys ("key") and the back key ("back"). A script names objects and
// points of the play plane, which only the game can place on screen; these lines say where its
// touches went, so a harness can play the same run with real touch events (the browser tests).
class InputPrinter {
public:
    explicit InputPrinter(EventPrinter& printer) : printer_(printer) {}

    // Before the frame's input step takes the queue.
    void print();
    // After the frame: typing that no field took stays queued, and is printed once.
    void afterFrame();

private:
    EventPrinter& printer_;
    std::string textLeft_;
    std::size_t keysLeft_ = 0;
};

}  // namespace glintmoor
