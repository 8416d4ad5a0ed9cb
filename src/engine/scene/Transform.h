#pragma once
// Position, rotation and scale relative to the parent, with ordered children.
//
// The world values (position, rotation, lossy scale and the map from local to world points) are
// kept from one read to the next and worked out again only after this transform or one above it
// has moved: the physics reads every collider's world box each step, and the building moves the
// whole face every frame, so walking the hierarchy on every read would cost a walk per collider
// per level. A change marks the transform and everything under it; a later read refreshes the
// marked chain from the top down, each level once. A change of position alone leaves the turn and
// scale of everything under it as they were, so it marks only the positions there: the face
// moving up costs each collider a position, not a whole map. The invariant that makes marking
// cheap: what is current in a transform is current in its parent, so marking stops at the first
// transform found already marked as much; and each transform counts its children whose
// position is current, so a move of position looks only at as many children as it must mark.
//
// A turn may also be owed rather than made (DeferTurn): the spinning coins and thorns of a face
// turn every frame and are seldom looked at, so their driver counts the frames and the rotation
// is worked out, frame by frame as it would have been, the first time anything reads it or what
// hangs below it. A transform owing a turn stands marked as a turned one does, and every read of
// its rotation, its turn's count or anything worked out from them settles it first.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/DeferredTurn.h"

namespace vantrell {

class Transform final : public Behaviour<Transform> {
public:
    Transform() = default;
    // A copied transform starts unparented; Instantiate rebuilds the hierarchy.
    Transform(const Transform& o)
        : Behaviour<Transform>(o), localPosition_(o.localPosition_), localRotation_(o.localRotation()),
          localScale_(o.localScale_) {}

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        ++placeRevision_;
        MarkMoved(kPositionStale);
        if (physicsWatch_ & kWatchedHere || (physicsWatch_ & kWatchedBelow && parent_)) TellPhysics();
    }
    Quaternion localRotation() const {
        if (stale_ & kTurnOwed) SettleTurn();
        return localRotation_;
    }
    void SetLocalRotation(Quaternion q) {
        if (stale_ & kTurnOwed) SettleTurn();  // its count of turns goes on from the turns owed
        localRotation_ = q;
        ++turnRevision_;
        NoteTurned();
    }
    // This frame's turn is owed to `by` rather than made: marked (and told) as SetLocalRotation
    // would, and worked out by `by` when anything reads it. `by` owes one turn a frame until it
    // has been settled or stops owing.
    void DeferTurn(DeferredTurn* by) {
        deferredTurn_ = by;
        NoteTurned();
        stale_ |= kTurnOwed;
    }
    // Works out the turns owed now, if any.
    void SettleTurn() const {
        if (stale_ & kTurnOwed) PayOwedTurns();
    }
    Vector3 localEulerAngles() const { return localRotation().EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        ++placeRevision_;
        MarkMoved(kShapeStale);
        if (physicsWatch_ & kWatchedHere || (physicsWatch_ & kWatchedBelow && parent_)) TellPhysics();
    }

    Vector3 position() const {
        // The position alone: an object that turns (a spinning coin) has its turn worked out
        // only when something asks for it.
        if (stale_ & kPositionStale) RefreshPosition();
        return world_.position;
    }
    void SetPosition(Vector3 world);
    Quaternion rotation() const { return World().rotation; }
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const { return World().scale; }

    // Moves by `delta` in this transform's own axes.
    void Translate(Vector3 delta) { SetLocalPosition(localPosition_ + localRotation() * delta); }
    // Moves by `delta` in world axes.
    void TranslateWorld(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation() * Quaternion::Euler(eulerDegrees)); }

    Vector3 TransformPoint(Vector3 local) const {
        const WorldValues& w = World();
        return w.column[0] * local.x + w.column[1] * local.y + w.column[2] * local.z + w.position;
    }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 forward() const { return rotation() * Vector3::Forward(); }

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*, PoolAllocator<Transform*>>& children() const { return children_; }
    int GetSiblingIndex() const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    // Direct child by name, or a slash path of names ("Panel/Button").
    Transform* Find(std::string_view path) const;
    // Depth-first search of all descendants (children in order, each before its own children).
    Transform* FindDeep(std::string_view name) const;

private:
    friend class GameObject;
    friend class Engine;
    // The physics keeps a collider's box and body from one step to the next by these; nothing
    // else needs them.
    friend class BoxCollider;
    friend class PhysicsWorld;

    // The world axes of rotation() (right, up, forward), unit length.
    const Vector3 (&axes() const)[3] { return World().axes; }
    // Bounds on what the map to world does to lengths: no local vector comes out longer than
    // stretchBound() times its length, and no component of lossyScale() is larger in size than
    // lossyScaleBound().
    float stretchBound() const { return World().stretch; }
    float lossyScaleBound() const { return World().scaleBound; }
    // Changes whenever this transform or one above it is hung elsewhere, so what is worked out
    // from the chain of parents (a collider's body) can be kept until it changes.
    std::uint64_t hierarchyStamp() const { return hierarchyStamp_; }
    // Grow with every change of the local values or the parent: the turn's count apart from the
    // rest, as a transform's own turn moves nothing but what hangs below it. A sum of these up a
    // chain tells whether anything on it changed.
    std::uint32_t placeRevision() const { return placeRevision_; }
    std::uint32_t turnRevision() const {
        if (stale_ & kTurnOwed) SettleTurn();
        return turnRevision_;
    }

    // Where the transform stands in the world: the composed map of local points to world points
    // (columns of its linear part, then `position`), the rotation with its axes, and the lossy
    // scale. All but `position` are its shape.
    struct WorldValues {
        Vector3 column[3];
        Vector3 position;
        Quaternion rotation;
        Vector3 axes[3];
        Vector3 scale;
        float stretch;     // the Frobenius norm of the columns
        float scaleBound;  // the largest component of scale in size
    };
    // kTurnOwed: the turns owed to deferredTurn_ are not in localRotation_ yet (never without
    // kShapeStale).
    static constexpr unsigned kPositionStale = 1, kShapeStale = 2, kTurnOwed = 4;
    const WorldValues& World() const {
        if (stale_) RefreshWorld();
        return world_;
    }
    void RefreshWorld() const;
    void RefreshPosition() const;
    // Marks what `what` changed in this transform, and what that changes under it, as stale.
    void MarkMoved(unsigned what);
    // What a new local rotation changes, apart from the rotation.
    void NoteTurned() {
        MarkMoved(kShapeStale);
        // Its own turn moves none of its colliders against the root, only what hangs below; but
        // it turns the box of one the physics keeps as it stands (kWatchedTurn).
        if (physicsWatch_ & kWatchedTurn || (physicsWatch_ & kWatchedBelow && parent_)) TellPhysics();
    }
    void PayOwedTurns() const;
    // Hangs this transform last under `parent` (or under nothing), keeping its local values.
    void Attach(Transform* parent);
    // Gives this transform and everything under it the hierarchy stamp `stamp`.
    void Stamp(std::uint64_t stamp);
    // Tells the physics that this transform changed while it watches it (below).
    void TellPhysics();

    // What the physics step reads of every collider's chain of parents every step, side by side
    // so that a walk up the chain costs one line of memory a transform.
    Transform* parent_ = nullptr;
    std::uint64_t hierarchyStamp_ = 0;
    std::uint32_t placeRevision_ = 0;  // position, scale, parent
    std::uint32_t turnRevision_ = 0;
    mutable unsigned stale_ = kPositionStale | kShapeStale;
    // Set by the physics, which leaves a collider resting on its root (the top of its hierarchy)
    // out of its steps until told that something moved it against the root: kWatchedHere on the
    // transform of such a collider, kWatchedBelow on every transform above one, the root
    // included. A watched transform tells the physics when it changes in a way that may move a
    // watched collider against its root: its position, scale or parent (its own turn moves none
    // of its own colliders), or, below the root, anything; with kWatchedTurn beside kWatchedHere
    // (a collider kept by its box as it stands, not by the ball its turns stay within), its own
    // turn too. A collider may be kept from its parent instead, when the parent is what moves:
    // the parent and all above it carry kWatchedHung and tell only when hung elsewhere. The
    // physics clears the marks of what it was told about; a mark left over only costs a needless
    // telling. kWatchedBelow is set only where the parent has it too (or on the root).
    static constexpr std::uint8_t kWatchedHere = 1, kWatchedBelow = 2, kWatchedTurn = 4, kWatchedHung = 8;
    std::uint8_t physicsWatch_ = 0;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    std::vector<Transform*, PoolAllocator<Transform*>> children_;
    // How many of children_ have a current position (no kPositionStale): a move of position
    // marks only those.
    std::uint32_t currentChildren_ = 0;
    mutable WorldValues world_;
    // Who works out the turns owed (kTurnOwed).
    DeferredTurn* deferredTurn_ = nullptr;
};

}  // namespace vantrell
