#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

void Transform::RefreshWorld() const {
    if (stale_ & kTurnOwed) PayOwedTurns();
    const WorldValues* p = parent_ ? &parent_->World() : nullptr;
    if (stale_ & kShapeStale) {
        // The local map: scale, then rotate.
        Vector3 local[3];
        localRotation_.Axes(local);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        if (p) {
            for (int i = 0; i < 3; ++i)
                world_.column[i] = p->column[0] * local[i].x + p->column[1] * local[i].y + p->column[2] * local[i].z;
            world_.rotation = (p->rotation * localRotation_).Normalized();
            world_.scale = Vector3::Scale(p->scale, localScale_);
        } else {
            for (int i = 0; i < 3; ++i) world_.column[i] = local[i];
            world_.rotation = localRotation_;
            world_.scale = localScale_;
        }
        world_.rotation.Axes(world_.axes);
        world_.stretch = std::sqrt(world_.column[0].SqrMagnitude() + world_.column[1].SqrMagnitude() +
                                   world_.column[2].SqrMagnitude());
        world_.scaleBound = std::max({std::fabs(world_.scale.x), std::fabs(world_.scale.y), std::fabs(world_.scale.z)});
    }
    if (stale_ & kPositionStale) RefreshPosition();
    stale_ = 0;
}

void Transform::RefreshPosition() const {
    const Vector3 l = localPosition_;
    if (parent_) {
        const WorldValues& p = parent_->World();
        world_.position = p.column[0] * l.x + p.column[1] * l.y + p.column[2] * l.z + p.position;
    } else {
        world_.position = l;
    }
    // Called only while its position is stale: one more child of its parent is current.
    if (parent_) ++parent_->currentChildren_;
    stale_ &= ~kPositionStale;
}


void Transform::PayOwedTurns() const {
    // Settling changes what the transform stands for in no way, only when it is worked out.
    auto* self = const_cast<Transform*>(this);
    stale_ &= ~kTurnOwed;
    self->localRotation_ = deferredTurn_->Settle(localRotation_, self->turnRevision_);
}

void Transform::MarkMoved(unsigned what) {
    if ((stale_ & what) == what) return;  // and so is everything under it
    if (what & ~stale_ & kPositionStale && parent_) --parent_->currentChildren_;
    stale_ |= what;
    // Under a new shape everything moves; under a new position only the positions do. A child
    // already marked as much is passed over here, not called: the building moving every frame
    // finds most of its thousands of pieces still marked from the frame before. Under a new
    // position the children whose position is current are counted, so the walk stops after the
    // last of them without looking at the rest, and looks at none when none is.
    if (what & kShapeStale) {
        for (Transform* c : children_)
            if ((c->stale_ & (kShapeStale | kPositionStale)) != (kShapeStale | kPositionStale))
                c->MarkMoved(kShapeStale | kPositionStale);
        return;
    }
    std::uint32_t left = currentChildren_;
    for (auto c = children_.begin(); left && c != children_.end(); ++c) {
        if ((*c)->stale_ & kPositionStale) continue;
        --left;
        (*c)->MarkMoved(kPositionStale);
    }
}

void Transform::Attach(Transform* parent) {
    // It counts among its parent's current children while its position is.
    const std::uint32_t current = stale_ & kPositionStale ? 0 : 1;
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_->currentChildren_ -= current;
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->currentChildren_ += current;
    }
    ++placeRevision_;
    MarkMoved(kShapeStale | kPositionStale);
    Stamp(gameObject()->engine().NoteReparented());
    if (physicsWatch_) TellPhysics();
}

void Transform::TellPhysics() { gameObject()->engine().physics().NoteMoved(this); }

void Transform::Stamp(std::uint64_t stamp) {
    // Walked without a list of its own: every clone hangs its nodes one by one.
    hierarchyStamp_ = stamp;
    for (Transform* c : children_) c->Stamp(stamp);
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation().Inverse() * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Attach(parent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    gameObject()->RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[std::size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name == name) return c;
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

}  // namespace vantrell
