#pragma once
// What the renderer draws: cameras, renderers, materials. Placeholder until render models land.
namespace vantrell {
class Engine;
class RenderWorld {
public:
    explicit RenderWorld(Engine& engine) : engine_(engine) {}
    Engine& engine() { return engine_; }

private:
    Engine& engine_;
};
}  // namespace vantrell
