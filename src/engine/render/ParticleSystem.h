#pragma once
// A particle effect (dust at a kick, sparks, the boost trail), simulated just enough for a
// renderer to draw and for tests to read: particles are emitted at a rate and in bursts, fly
// out in a cone around the object's up axis, age and die. The simulation is deterministic: each
// system draws from its own generator, reseeded with `randomSeed` at every fresh Play, and never
// from the engine's shared one, so effects cannot change what the game draws at random.
//
// States: stopped, or playing (emitting while its time is within `duration`, or always when
// looping). A system that is not looping stops by itself once its duration has passed and its
// last particle has died. Stop() ends playing at once; the particles already out live on unless
// asked to be cleared. Deactivating the object stops and clears it; activating it again plays it
// when `playOnAwake` is set.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace vantrell {

struct Particle {
    // In world space, or in the system's own space when simulating locally.
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::White();
};

struct ParticleBurst {
    // Seconds into each cycle of `duration`.
    float time = 0;
    int count = 10;
};

class ParticleSystem final : public Behaviour<ParticleSystem> {
public:
    enum class SimulationSpace { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    ParticleSystem() = default;
    // A clone starts stopped, with no particles, whatever the original was doing.
    ParticleSystem(const ParticleSystem& o);

    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    // Particles fade to transparent over their life.
    bool fadeOut = true;
    // Times the world's gravity (9.81 units per second per second, downward).
    float gravityModifier = 0.0f;
    // Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst, PoolAllocator<ParticleBurst>> bursts;
    int maxParticles = 1000;
    // Half-angle of the emission cone around local up, in degrees; 0 emits straight up.
    float shapeAngle = 25.0f;
    // Particles start on a disc of this radius across the cone's base.
    float shapeRadius = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    std::uint32_t randomSeed = 1;
    MaterialPtr material;

    void OnEnable() override;
    void OnDisable() override;

    // `withChildren` also plays or stops the systems on child objects, as effects are often built.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes the particles that are out; playing goes on.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, whether playing or not.
    void Emit(int count);
    // Runs the system for `dt` seconds; the RenderWorld calls it every frame.
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    // Playing, or with particles still out.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return float(time_); }
    int particleCount() const { return int(particles_.size()); }
    // Kept in the pool: the sparkles of coins are made and dropped all through a run.
    using Particles = std::vector<Particle, PoolAllocator<Particle>>;
    const Particles& particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;

private:
    template <typename Fn>
    void ForTree(bool withChildren, Fn&& fn);
    void EmitOne();
    void EmitOver(double from, double to);
    float Random01();

    bool playing_ = false;
    bool emitting_ = false;
    double time_ = 0;
    double rateCarry_ = 0;
    std::uint32_t rng_ = 1;
    Particles particles_;
};

}  // namespace vantrell
