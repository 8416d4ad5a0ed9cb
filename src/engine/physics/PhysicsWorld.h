#pragma once
// The physics of the running world: rigid bodies, constant forces, fixed joints and box
// colliders, stepped at a fixed rate.
//
// Simulate(frameDt) runs the fixed steps of Time::kFixedDeltaTime due for a frame, from an
// accumulator, at most maxStepsPerFrame() of them (a long frame drops the time it cannot run
// rather than spiral into ever longer frames). Each step:
//   1. constant forces are added; dynamic bodies integrate gravity, forces, impulses and drag,
//      and move, by StepVelocity and StepPosition (BodyStep.h); kinematic bodies only go where
//      MovePosition puts them;
//   2. fixed joints pull their bodies back to their length;
//   3. solid contacts are resolved: a dynamic body in a solid collider is pushed out along the
//      axis of least overlap and loses its velocity into it;
//   4. trigger enter / exit and collision begin / end are reported, in registration order, to the
//      components of both objects (and to the object carrying the body of a child collider).
//
// Which pairs report: a trigger against any other collider when at least one of the two has a
// body (kinematic bodies count); two solid colliders when at least one has a dynamic body; never
// two colliders of one body, never layers the matrix keeps apart. A collider that is disabled, or
// whose object is deactivated or destroyed, stops reporting at once, also in the middle of a
// step, and a contact it was in ends without an exit report.
//
// Objects moved by their transform (the building rising under the world mover) are tested where
// they are now and where they were at the last step: a trigger contact is found by sweeping the
// straight relative movement of the pair over the step, so a trigger of any thickness passed at
// any speed reports enter and exit once each. Solid contacts are not swept: a solid must be
// thicker than twice the farthest a dynamic body moves into it in one step, or the body may be
// pushed out on the far side or pass through (0.4 units for 10 units per second, the kick; 0.8
// for 20, the bounce kick). A box's turn during the step is not swept; it is tested turned as
// it stands at the end of the step.
//
// Most colliders sit still on a root that only moves (the building), far from every body; the
// world is told, not asked, when one of them may have changed. A body-less collider left out of
// a step because its reach, kept from the root, stays clear of every body over the step is kept
// with its root ("resting") and no longer walked: each step a root's resting colliders are
// tested against the bodies' reach from the root's motion alone, and those that may meet one
// (or whose shape changed) are woken and walked as any other. The reach kept is the box around
// the ball its box stays within however it turns on its own; or, once its box has been worked
// out and while its own turn stays as it was then, that box as it stands from the root, grown by
// a slack for rounding and for a solid's push (kTightSlack): a road's marker, 80 wide and 2
// high, then rests as soon as it is a few units clear of the bodies' height. One that comes to
// rest unturned since its reach was taken has its box worked out then, once; one turned every
// frame (a spinning coin) rests kept by the ball. A collider whose parent is what moves (a layer
// of the landscape, moved every frame under a still root) while it sits still on the parent is
// kept with the parent instead, as long as the parent's map to the world only moves: to the
// world the parent is then its root. A resting collider wakes, before anything reads it, when it
// leaves the world, when a body joins or leaves (its body may change), when a step has more
// bodies than the few it culls for, when its root turns or scales, and when its transform or one
// between it and the root tells the world it changed (the marks in Transform; one kept by its
// box as it stands tells of its own turn too; above one kept with its parent, only being hung
// elsewhere tells, and wakes every resting one). Woken, it stands as it would had it been walked
// all along: the steps that left it out only ever set where it stood, which is where the root
// stood at the last of them plus its offset. So the steps test the colliders the walk over all
// of them would, in the same order (entries follow registration order), and come to the same
// results bit for bit.
//
// A body-less collider whose box over the step, as the broad phase would take it, meets no box
// of a body's collider is no entry of the step: the broad phase would pair it with nothing that
// reports. It is left standing as every entry stands after the step (its box known), so the next
// step sweeps it from there.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Obb.h"

namespace vantrell {

class Engine;
class Rigidbody;
class Collider;
class ConstantForce;
class FixedJoint;
struct ColliderCache;

class PhysicsWorld {
public:
    static constexpr int kDefaultMaxStepsPerFrame = 8;
    static constexpr int kLayerCount = 32;
    // Solid colliders closer than this count as touching, so a body held against a wall stays in
    // one collision instead of beginning and ending it every step.
    static constexpr float kContactOffset = 0.01f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Runs the fixed steps due for a frame of `frameDt` seconds.
    void Simulate(float frameDt);
    // Runs one fixed step now.
    void Step();
    // The fixed steps a frame of `frameDt` seconds runs, at most `maxSteps`, from an accumulator
    // holding the time not stepped yet; leaves in it what the next frame carries. Simulate counts
    // its steps by it, and so does anything that foresees the frames ahead.
    static int StepsDue(double& accumulator, float frameDt, int maxSteps);
    // The time not stepped yet, carried to the next frame.
    double accumulator() const { return accumulator_; }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g) { gravity_ = g; }
    int maxStepsPerFrame() const { return maxStepsPerFrame_; }
    void SetMaxStepsPerFrame(int n) { maxStepsPerFrame_ = n < 1 ? 1 : n; }

    // The layer matrix: every pair of layers (0 to 31) meets unless told otherwise.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Fixed steps run since the world was made.
    long stepCount() const { return stepCount_; }
    // Pairs in contact after the last step (triggers and collisions).
    std::size_t contactCount() const;
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    // Colliders left out of the steps as resting on their roots.
    std::size_t restingCount() const;

    // Membership, called by the components as they are enabled, disabled and destroyed.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(ConstantForce* force);
    void Remove(ConstantForce* force);
    void Add(FixedJoint* joint);
    void Remove(FixedJoint* joint);
    void Add(Collider* collider);
    void Remove(Collider* collider);
    // Told by a watched transform (Transform::physicsWatch_) that it changed: the resting
    // colliders on it and below it wake.
    void NoteMoved(Transform* t);
    // Told by a resting collider that its shape changed: it wakes.
    void NoteReshaped(Collider* c);

private:
    // The records of one step, the contacts kept between steps and how a root moved; laid out
    // where the world is worked out, so changing them recompiles the physics alone.
    struct BodyState;
    struct Entry;
    enum class EventKind;
    struct Contact;
    struct Event;
    struct RootMotion;
    struct Resting;
    struct RestingRoot;

    void TieJoints();
    void Integrate(float dt);
    void SolveJoints();
    void GatherEntries();
    void Consider(Collider* c);
    void WakeResting();
    void Rest(Collider* c, const Transform* root, const RootMotion& m, bool tight);
    void Wake(Collider* c, const RestingRoot& r);
    void WakeAll();
    RestingRoot* RestingRootOf(const Transform* root);
    void Activate(Collider* c);
    void WakeOne(Collider* c);
    int BodyIndexOf(Collider* c);
    void LookUpBody(Collider* c) const;
    int SteppedBodyIndexOf(const Collider* c) const;
    bool MayMeetABody(const Collider& c, const Vector3& at, float reach) const;
    // The count of a transform's turns, or kTurning while it owes one (Transform::DeferTurn): one
    // turned every frame is kept by its ball, and counting would work out the turns it owes.
    static constexpr std::uint32_t kTurning = ~std::uint32_t{0};
    static std::uint32_t SettledTurn(const Transform* t);
    // Keeps the collider's box as it stands, `bounds`, from its root standing at `rootNow`.
    static void KeepBox(ColliderCache& kept, const Transform* t, const Aabb& bounds, Vector3 rootNow);
    bool MeetsABody(const Aabb& sweep) const {
        if (bodiedReach_.empty() || !sweep.Overlaps(bodiedUnion_)) return false;
        for (const Aabb& b : bodiedReach_)
            if (sweep.Overlaps(b)) return true;
        return false;
    }
    const RootMotion& MotionOf(const Transform* root);
    void ResolveSolids();
    void FindContacts(std::vector<Contact>& current);
    void Report(std::vector<Contact>& current);
    void Dispatch(const Event& e, bool sideA);
    bool LayersMeet(int a, int b) const;
    bool Valid(const Ref<Collider>& c, std::uint64_t serial) const;
    Obb FinalBox(const Entry& e) const;
    Vector3 VelocityOf(const Entry& e) const;
    void FreezeAxes(const Rigidbody& b, Vector3& v) const;

    Engine& engine_;
    Vector3 gravity_{0, -9.81f, 0};
    int maxStepsPerFrame_ = kDefaultMaxStepsPerFrame;
    double accumulator_ = 0;
    long stepCount_ = 0;
    std::uint64_t nextSerial_ = 0;
    std::uint64_t bodySetVersion_ = 0;
    std::array<std::uint32_t, kLayerCount> ignore_{};

    LiveList<Rigidbody> bodies_;
    LiveList<ConstantForce> forces_;
    LiveList<FixedJoint> joints_;
    LiveList<Collider> colliders_;

    // Scratch of one step, kept to save allocations.
    std::vector<BodyState> states_;
    std::vector<Entry> entries_;
    std::vector<std::pair<const GameObject*, int>> bodyObjects_;
    std::vector<BroadPhase::Box> boxes_;
    // Taking part in the step, with their body index and, for one without a body, the top of its
    // hierarchy and the sum of the revisions on the way there, read while its transform is at hand.
    struct Candidate {
        Collider* collider;
        std::uint64_t serial;
        int body;
        const Transform* root;
        std::uint64_t chain;
    };
    std::vector<Candidate> candidates_;
    // The colliders walked every step (all but the resting ones), by serial, with their serials.
    std::vector<std::pair<std::uint64_t, Collider*>> active_;
    // The resting colliders, by root; a root left with none keeps its room for the next.
    std::vector<RestingRoot> resting_;
    std::vector<Collider*> woken_;    // in the step under way
    std::vector<std::uint64_t> resters_;  // serials left out of the step under way, resting from now on
    std::vector<std::pair<std::uint64_t, Collider*>> mergedActive_;
    std::vector<Candidate> mergedCandidates_;
    std::vector<Transform*> told_;    // scratch of NoteMoved
    std::vector<std::pair<std::size_t, std::size_t>> ranges_;  // scratch of WakeResting
    std::vector<Aabb> bodiedReach_;  // the bounds the colliders of bodies sweep in the step
    std::vector<RootMotion> roots_, lastRoots_;
    Aabb bodiedUnion_;
    bool bodiedBoxesKnown_ = true;  // bodiedReach_ holds the broad phase's boxes of the bodied colliders
    std::vector<std::pair<int, int>> pairs_;
    std::vector<std::pair<int, int>> solidPairs_;
    BroadPhase broadPhase_;

    // Pairs in contact after the last step, sorted by serials; those of the step under way, and
    // the enters and exits they make.
    std::vector<Contact> contacts_;
    std::vector<Contact> current_;
    std::vector<Event> events_;
};

}  // namespace vantrell
