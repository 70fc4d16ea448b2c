#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/Recorder.h"

namespace glintmoor {

// A fresh engine per test, and a journal that Recorder components write their hooks into.
// Frames default to 1/64 s, which float arithmetic adds up exactly, so "after 0.5 s" is a whole
// number of frames.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    // Declared before the engine so that destroy hooks run at teardown can still write to it.
    std::vector<std::string> journal;
    Engine engine;

    Recorder* record(GameObject* object, const std::string& label) {
        return object->addComponent<Recorder>(&journal, label);
    }
    std::vector<std::string> take() { return std::exchange(journal, {}); }
    void frames(int count) { engine.runFrames(count, kFrame); }
};

}  // namespace glintmoor
