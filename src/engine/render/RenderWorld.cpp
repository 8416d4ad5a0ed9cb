/*
 * Keeps lists of the components a frame needs and drives them. Advance steps animators and then
 * particles, the engine's end-of-frame event steps the camera brains, and Render hands the whole
 * world to the backend, which reads the lists through the accessors. The lists hold plain
 * pointers, so a component has to be removed before it is destroyed, as ParticleSystem does when
 * disabled.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/widgets/UIRoot.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

RenderWorld::RenderWorld(Engine& engine) : engine_(engine), backend_(std::make_unique<NullRenderBackend>()) {
    // After every LateUpdate (the camera follow among them) and before anything is drawn.
    engine_.endOfFrame.Add(this, [this] { LateAdvance(engine_.time().deltaTime()); });
}

// The callback holds this, so it must be gone before the world is; the engine therefore has to
// outlive the world.
RenderWorld::~RenderWorld() { engine_.endOfFrame.Remove(this); }

void RenderWorld::Advance(float dt) {
    animators_.ForEach([dt](Animator* a) { a->Advance(dt); });
    // Particles are only ever looked at.
    if (!engine_.unseen()) particles_.ForEach([dt](ParticleSystem* p) { p->Simulate(dt); });
}

void RenderWorld::LateAdvance(float dt) {
    brains_.ForEach([dt](CameraBrain* b) { b->Advance(dt); });
}

void RenderWorld::Render() { backend_->Draw(*this); }

void RenderWorld::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Null brings back the counting backend, so backend_ is never null and Render needs no check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

// The first tagged camera wins, then the first of any tag, and null comes back when there is none.
Camera* RenderWorld::mainCamera() const {
    for (Camera* c : cameras_.items())
        if (c && c->CompareTag("MainCamera")) return c;
    for (Camera* c : cameras_.items())
        if (c) return c;
    return nullptr;
}

// These return the lists themselves, not copies. Entries may be null, as the loops in this class
// allow for, so readers should check.
const std::vector<Renderer*>& RenderWorld::renderers() const { return renderers_.items(); }
const std::vector<ParticleSystem*>& RenderWorld::particleSystems() const { return particles_.items(); }
const std::vector<Camera*>& RenderWorld::cameras() const { return cameras_.items(); }
const std::vector<VirtualCamera*>& RenderWorld::virtualCameras() const { return virtualCameras_.items(); }
const std::vector<Animator*>& RenderWorld::animators() const { return animators_.items(); }
const std::vector<UIRoot*>& RenderWorld::uiRoots() const { return uiRoots_.items(); }

void RenderWorld::Add(Renderer* r) {
    // Only a backend reads the renderers, to draw them; a run none of whose frames is drawn lays
    // and drops tens of thousands of them without keeping a list.
    if (engine_.unseen()) return;
    renderers_.Add(r);
}
// Has no unseen check, so it may be asked to drop a renderer that Add turned away.
void RenderWorld::Remove(Renderer* r) { renderers_.Remove(r); }
void RenderWorld::Add(ParticleSystem* p) { particles_.Add(p); }
void RenderWorld::Remove(ParticleSystem* p) { particles_.Remove(p); }
void RenderWorld::Add(Camera* c) { cameras_.Add(c); }
void RenderWorld::Remove(Camera* c) { cameras_.Remove(c); }
void RenderWorld::Remove(VirtualCamera* v) { virtualCameras_.Remove(v); }
void RenderWorld::Add(CameraBrain* b) { brains_.Add(b); }
void RenderWorld::Remove(CameraBrain* b) { brains_.Remove(b); }
void RenderWorld::Add(Animator* a) { animators_.Add(a); }
void RenderWorld::Remove(Animator* a) { animators_.Remove(a); }
void RenderWorld::Add(UIRoot* r) { uiRoots_.Add(r); }
void RenderWorld::Remove(UIRoot* r) { uiRoots_.Remove(r); }

void RenderWorld::Add(VirtualCamera* v) {
    // Adding a camera twice must not renew its stamp, or it would jump ahead of others of equal
    // priority.
    if (virtualCameras_.Contains(v)) return;
    v->activationStamp_ = ++activations_;
    virtualCameras_.Add(v);
}

VirtualCamera* RenderWorld::liveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_.items()) {
        if (!v) continue;
        // Highest priority wins, and the latest activation breaks ties: among priorities 10, 10
        // and 5 with stamps 1, 3 and 4, the second is live.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    return best;
}

}  // namespace vantrell
