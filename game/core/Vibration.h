#pragma once

namespace glintmoor {

// The game's two vibrations, made only while the saved vibrate switch is on; the switch is read
// at every request.
class Vibration {
public:
    static constexpr int shortMilliseconds = 10;
    static constexpr int shortStrongMilliseconds = 20;

    static void vibrateShort();
    static void vibrateShortStrong();
};

}  // namespace glintmoor
