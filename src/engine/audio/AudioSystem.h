#pragma once
// Audio sources and their backend. Placeholder until audio lands.
namespace vantrell {
class Engine;
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine) : engine_(engine) {}
    void Advance(float dt);

private:
    Engine& engine_;
};
}  // namespace vantrell
