#pragma once
// What draws a frame of the RenderWorld. The null backend draws nothing and only counts frames,
// so a headless run keeps every value readable and pays nothing for pictures.
#include <cstdint>

namespace vantrell {

class RenderWorld;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const RenderWorld& world) = 0;
};

class NullRenderBackend final : public RenderBackend {
public:
    void Draw(const RenderWorld&) override { ++frames_; }
    std::uint64_t frames() const { return frames_; }

private:
    std::uint64_t frames_ = 0;
};

}  // namespace vantrell
