/*
 * Runs particle effects on the CPU. Play resets the clock, the emission carry and the generator;
 * each Simulate then ages and moves the particles that are out, drops the dead ones and emits new
 * ones through EmitOver, Emit and EmitOne. Two flags carry the state: emitting_ is set only
 * together with playing_, and playing_ outlasts it while a finished one-shot waits for its last
 * particles. Enabling registers the system with the RenderWorld, and disabling removes it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

namespace {
constexpr float kGravity = 9.81f;
// A looping system shorter than this would spin a long frame into a great many cycles.
constexpr double kMinCycle = 1e-3;
}  // namespace

// Copies the settings only; flags, clock, generator and particles keep their member defaults. A
// new setting must be added to this list too, or clones silently lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour<ParticleSystem>(o), duration(o.duration), loop(o.loop), playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime), startSpeed(o.startSpeed), startSize(o.startSize),
      startColor(o.startColor), fadeOut(o.fadeOut), gravityModifier(o.gravityModifier),
      rateOverTime(o.rateOverTime), bursts(o.bursts), maxParticles(o.maxParticles), shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius), simulationSpace(o.simulationSpace), randomSeed(o.randomSeed),
      material(o.material) {}

void ParticleSystem::OnEnable() {
    engine().render().Add(this);
    // Not passed on to children, since that would start systems whose own playOnAwake is off.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    engine().render().Remove(this);
    playing_ = emitting_ = false;
    particles_.clear();
}

namespace {

constexpr int kParticleRoom = 64;

// The systems of a tree, depth first, skipping inactive objects as GetComponentsInChildren does,
// without building the list: what is done to each touches particles only, never the tree.
template <typename Fn>
void VisitSystems(const GameObject* o, Fn& fn) {
    // Returning here skips the whole subtree, not just this object. An object that is not live is
    // visited even when inactive.
    if (!o->activeInHierarchy() && o->isLive()) return;
    for (auto& c : o->components())
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) fn(ps);
    for (Transform* child : o->transform()->children()) VisitSystems(child->gameObject(), fn);
}

}  // namespace

template <typename Fn>
void ParticleSystem::ForTree(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(this);
        return;
    }
    VisitSystems(gameObject(), fn);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) {
        // A playing system is left alone, so Play does not restart it. After a Stop it begins
        // again from time 0 with the same seed, beside any particles still out.
        if (ps->playing_) return;
        ps->playing_ = ps->emitting_ = true;
        ps->time_ = 0;
        ps->rateCarry_ = 0;
        // xorshift has no zero state.
        ps->rng_ = ps->randomSeed ? ps->randomSeed : 0x9E3779B9u;
        // Bursts at time 0 go out with the first frame.
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem* ps) {
        ps->playing_ = ps->emitting_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps->particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) { ps->particles_.clear(); });
}

float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::EmitOne() {
    if (int(particles_.size()) >= maxParticles) return;
    // Room for a burst from the first particle on, so the list seldom grows while effects play.
    if (particles_.capacity() == 0) particles_.reserve(std::size_t(std::min(maxParticles, kParticleRoom)));
    // Drawing the cosine evenly, rather than the angle, spreads directions evenly over the cone's
    // solid angle instead of crowding the axis. At angle 0 cosMax is 1 and each direction is
    // straight up.
    float cosMax = std::cos(Clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad);
    float cosTheta = Lerp(1.0f, cosMax, Random01());
    float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    float phi = 2 * kPi * Random01();
    Vector3 dir{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    // The root keeps the disc evenly filled: a draw of 0.25 gives half the radius, which encloses
    // a quarter of the area.
    float r = shapeRadius * std::sqrt(Random01());
    float psi = 2 * kPi * Random01();
    Vector3 offset{r * std::cos(psi), 0, r * std::sin(psi)};
    Particle p;
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform()->TransformPoint(offset);
        p.velocity = transform()->TransformDirection(dir) * startSpeed;
    } else {
        p.position = offset;
        p.velocity = dir * startSpeed;
    }
    // The floor keeps the division by lifetime in the fade finite.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// Emits what falls in [from, to) of one cycle.
void ParticleSystem::EmitOver(double from, double to) {
    // The half-open range fires a burst on a frame boundary once. A burst timed at or past the
    // cycle's end never fires.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    // The fraction is carried between frames: at 10 a second and 0.016 s a frame it grows by 0.16,
    // so the seventh frame reaches 1.12, emits one and keeps 0.12.
    rateCarry_ += std::max(0.0f, rateOverTime) * (to - from);
    int n = int(std::floor(rateCarry_));
    rateCarry_ -= n;
    Emit(n);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what is out, then emit, so a new particle starts at the emitter.
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Local particles move in the object's frame, so world down is turned into it; otherwise a
    // tilted emitter would tilt the fall.
    if (simulationSpace == SimulationSpace::Local) gravity = transform()->rotation().Inverse() * gravity;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (fadeOut) p.color.a = startColor.a * Clamp01(1 - p.age / p.lifetime);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        double left = dt;
        double cycle = std::max<double>(duration, kMinCycle);
        // A step may cross cycle ends: with a looping duration of 1, time 0.9 and dt 0.3, it emits
        // over 0.9 to 1, wraps, then emits over 0 to 0.2.
        while (emitting_) {
            double end = std::min(time_ + left, cycle);
            EmitOver(time_, end);
            left -= end - time_;
            time_ = end;
            if (time_ < cycle) break;
            if (loop) {
                time_ = 0;
                if (left <= 0) break;
            } else {
                emitting_ = false;
            }
        }
    } else if (playing_) {
        time_ = std::min<double>(time_ + dt, std::max(0.0f, duration));
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

}  // namespace vantrell
