#pragma once
// How Rigidbody::AddForce reads its vector.
namespace vantrell {

enum class ForceMode {
    Force,           // newtons: changes the velocity by force / mass over the step
    Impulse,         // newton-seconds: changes the velocity by impulse / mass at once
    VelocityChange,  // units per second added at once, whatever the mass
    Acceleration,    // units per second squared over the step, whatever the mass
};

}  // namespace vantrell
