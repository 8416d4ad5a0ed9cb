#pragma once
// Rigid bodies and box colliders of the running world. Placeholder until the physics lands.
namespace vantrell {
class Engine;
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    // Runs the fixed steps due for a frame of `frameDt` seconds.
    void Simulate(float frameDt);

private:
    Engine& engine_;
};
}  // namespace vantrell
