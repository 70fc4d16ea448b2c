#pragma once

namespace glintmoor {

// Flags of Rigidbody::constraints: the axes along which a body may not move or about which it may
// not turn, in world space. The values are the ones content authors write.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
        // The play plane: moves in x and y, turns about z only.
        PlayPlane = FreezePositionZ | FreezeRotationX | FreezeRotationY,
    };
};

}  // namespace glintmoor
