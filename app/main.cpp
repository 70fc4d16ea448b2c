#include "engine/core/Engine.h"

int main() {
    glintmoor::Engine engine;
    engine.runFrames(1);
    return 0;
}
