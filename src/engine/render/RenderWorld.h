#pragma once
// Everything a backend draws, as live lists: renderers, particle systems, cameras. Components
// join their list when enabled on an active object and leave it when disabled, deactivated or
// destroyed, so the lists hold exactly what is visible; templates never join. The lists keep the
// order in which their members went live.
//
// Each frame the engine advances the Animators and particle systems after the tweens, and the
// camera brains once the frame's LateUpdates are done, so the camera is placed last of all.
#include <memory>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteLibrary.h"

namespace vantrell {

class Engine;
class Renderer;
class ParticleSystem;
class Camera;
class VirtualCamera;
class CameraBrain;
class Animator;
class UIRoot;

class RenderWorld {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    Engine& engine() { return engine_; }

    // Animators and particle systems, for a frame of `dt` seconds.
    void Advance(float dt);
    // Camera brains; run by the engine at the end of the frame.
    void LateAdvance(float dt);
    // Hands the world to the backend (the null one unless another is set).
    void Render();
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }

    const std::vector<Renderer*>& renderers() const;
    const std::vector<ParticleSystem*>& particleSystems() const;
    const std::vector<Camera*>& cameras() const;
    const std::vector<VirtualCamera*>& virtualCameras() const;
    const std::vector<Animator*>& animators() const;
    // Canvases whose widgets are drawn over the world, in the order they went live.
    const std::vector<UIRoot*>& uiRoots() const;
    // The pictures sprites and interface sprites are drawn with, by name.
    SpriteLibrary& sprites() { return sprites_; }
    const SpriteLibrary& sprites() const { return sprites_; }

    // The first live camera tagged "MainCamera", else the first live camera, else none.
    Camera* mainCamera() const;
    // The live virtual camera of highest priority (the latest to go live among equals), or none.
    VirtualCamera* liveVirtualCamera() const;

    // Membership, called by the components' OnEnable / OnDisable.
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(VirtualCamera* v);
    void Remove(VirtualCamera* v);
    void Add(CameraBrain* b);
    void Remove(CameraBrain* b);
    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(UIRoot* r);
    void Remove(UIRoot* r);

private:
    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    LiveList<Renderer> renderers_;
    LiveList<ParticleSystem> particles_;
    LiveList<Camera> cameras_;
    LiveList<VirtualCamera> virtualCameras_;
    LiveList<CameraBrain> brains_;
    LiveList<Animator> animators_;
    LiveList<UIRoot> uiRoots_;
    SpriteLibrary sprites_;
    std::uint64_t activations_ = 0;
};

}  // namespace vantrell
