#pragma once

namespace glintmoor {

// How Rigidbody::addForce reads its vector. Force and Acceleration act over the next physics
// step; Impulse and VelocityChange change the velocity at once. Acceleration and VelocityChange
// ignore the body's mass.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

}  // namespace glintmoor
