#pragma once

#include <cstdint>

namespace glintmoor {

class Engine;
class EventPrinter;

// What a driven run does besides playing: the screenshot mode draws each frame and writes
// pictures. The headless driver calls it at fixed points; any false ends the run with exit
// code 1.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;

    // Once the engine exists, before the game starts (the window and its context are made here,
    // so the first scene already sees the real screen).
    virtual bool begin(Engine& engine) = 0;
    // After each frame's tick; `frame` is the frame just run (1 = the first).
    virtual bool frameDone(Engine& engine, std::uint64_t frame, EventPrinter& printer) = 0;
    // After the last frame (`frame` is its number, 0 when none ran), before the end line.
    virtual bool finish(Engine& engine, std::uint64_t frame, EventPrinter& printer) = 0;
};

}  // namespace glintmoor
