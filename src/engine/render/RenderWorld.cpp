#include "engine/render/RenderWorld.h"

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

RenderWorld::RenderWorld(Engine& engine) : engine_(engine), backend_(std::make_unique<NullRenderBackend>()) {
    // After every LateUpdate (the camera follow among them) and before anything is drawn.
    engine_.endOfFrame.Add(this, [this] { LateAdvance(engine_.time().deltaTime()); });
}

RenderWorld::~RenderWorld() { engine_.endOfFrame.Remove(this); }

void RenderWorld::Advance(float dt) {
    animators_.ForEach([dt](Animator* a) { a->Advance(dt); });
    particles_.ForEach([dt](ParticleSystem* p) { p->Simulate(dt); });
}

void RenderWorld::LateAdvance(float dt) {
    brains_.ForEach([dt](CameraBrain* b) { b->Advance(dt); });
}

void RenderWorld::Render() { backend_->Draw(*this); }

void RenderWorld::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

Camera* RenderWorld::mainCamera() const {
    for (Camera* c : cameras_.items())
        if (c && c->CompareTag("MainCamera")) return c;
    for (Camera* c : cameras_.items())
        if (c) return c;
    return nullptr;
}

void RenderWorld::Add(VirtualCamera* v) {
    if (virtualCameras_.Contains(v)) return;
    v->activationStamp_ = ++activations_;
    virtualCameras_.Add(v);
}

VirtualCamera* RenderWorld::liveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_.items()) {
        if (!v) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    return best;
}

}  // namespace vantrell
