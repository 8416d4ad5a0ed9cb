#pragma once
// Running tweens, advanced by game time after the timed routines. Placeholder until tweens land.
namespace vantrell {
class Engine;
class TweenManager {
public:
    explicit TweenManager(Engine& engine) : engine_(engine) {}
    void Advance(float dt);

private:
    Engine& engine_;
};
}  // namespace vantrell
