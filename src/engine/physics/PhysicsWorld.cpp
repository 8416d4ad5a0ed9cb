#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/physics/BodyStep.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderCache.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

namespace {

constexpr float kStep = float(Time::kFixedDeltaTime);
// Slack for the accumulator against frame times that add up to a whole number of steps.
constexpr double kAccumulatorEpsilon = 1e-9;
// Passes over the solid contacts per step, so a body in a corner (wall and block) settles.
constexpr int kSolverIterations = 4;
// Overlap below this is left alone: a resting body is not nudged every step.
constexpr float kPenetrationSlop = 1e-5f;
// A joint shorter than this pins the body to its anchor.
constexpr float kPinLength = 1e-4f;
// What a box kept from its root (ColliderCache::tightLow) is grown by beyond the contact offset:
// the rounding of the sums that place it anew as the root moves (a few units in the last place
// of the root's position, under 0.001 within 10 000 units of the origin), and the push out of a
// solid that a step gives a body after the colliders were left out (no deeper than a body moves
// in a step, 0.4 units at 20 units per second).
constexpr float kTightSlack = 0.5f;

bool Usable(const Component* c) { return c && c->isActiveAndEnabled() && !c->gameObject()->isDestroyed(); }

// isLiveForContacts(), asked of every collider a step walks.
bool Live(const Collider* c, std::uint64_t serial) {
    const GameObject* o = c->gameObject();
    return serial != 0 && c->enabled() && o->activeInHierarchy() && o->isLive() && !o->isDestroyed();
}

// Merges the two runs of `v` sorted by `serial` (before `mid`, and from it on) through `scratch`,
// which keeps its room: std::inplace_merge may ask for memory in the middle of a frame.
template <typename T, typename Serial>
void MergeRuns(std::vector<T>& v, std::size_t mid, std::vector<T>& scratch, Serial serial) {
    if (mid == 0 || mid == v.size()) return;
    scratch.clear();
    std::merge(v.begin(), v.begin() + std::ptrdiff_t(mid), v.begin() + std::ptrdiff_t(mid), v.end(),
               std::back_inserter(scratch), [&](const T& a, const T& b) { return serial(a) < serial(b); });
    v.swap(scratch);
}

bool Movable(const Rigidbody* b) {
    return b && !b->isKinematic && b->mass > 0 &&
           !HasConstraint(b->constraints, RigidbodyConstraints::FreezePosition);
}

Vector3 OverlapMiddle(const Aabb& a, const Aabb& b) {
    Aabb m{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y), std::max(a.min.z, b.min.z)},
           {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y), std::min(a.max.z, b.max.z)}};
    return m.Center();
}

}  // namespace

struct PhysicsWorld::BodyState {
    Rigidbody* body;
    Vector3 start;            // where the step began, for frozen axes
    Vector3 contactVelocity;  // velocity as it met the solids, for the reports
    Vector3 push;             // the contact resolution's move of this step
    float inverseMass;
};
struct PhysicsWorld::Entry {
    Collider* collider;
    std::uint64_t serial;
    int body;  // index into bodies, or -1
    bool dynamic;
    bool trigger;
    int layer;
    Obb box;  // as it stands now
    Aabb bounds;  // of box
    Vector3 travel;  // since the last step
    float reach;  // the collider's ReachBound()
};
enum class PhysicsWorld::EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
struct PhysicsWorld::Contact {
    std::uint64_t serialA, serialB;  // serialA < serialB
    Ref<Collider> a, b;
    bool trigger;
    Vector3 normalA;  // from b towards a
    Vector3 velocityA, velocityB;
    Vector3 point;
    bool operator<(const Contact& o) const {
        return serialA < o.serialA || (serialA == o.serialA && serialB < o.serialB);
    }
};
struct PhysicsWorld::Event {
    EventKind kind;
    Contact contact;
};
// How a root of colliders moved over the step.
struct PhysicsWorld::RootMotion {
    const Transform* root = nullptr;
    bool onlyMoves = false;  // no turn, no scale: a child sits at the root's position plus its offset
    Vector3 now;             // the root's position
    Vector3 low, high;       // the corners of its positions at the last step and now
    // What a collider's reach from the root must stay above or below to keep clear of every
    // body over the step: the bodies' union less the root's corners.
    Vector3 clearAbove, clearBelow;
};
// A collider at rest on its root with the corners of its reach from the root, beside it, so that a
// step tests it without reading it.
struct PhysicsWorld::Resting {
    Collider* collider;
    Vector3 low, high;
};
// The resting colliders of one root. A face runs up and down: most of them reach no more than a
// few units up or down, and they are kept sorted by the low end of their reach on y, so a step
// tests only those within the bodies' height from the root; the few that reach further are kept
// apart and tested every step.
struct PhysicsWorld::RestingRoot {
    static constexpr float kTall = 8;  // a reach higher than this from bottom to top is kept apart
    const Transform* root = nullptr;   // none: room for the next root
    Vector3 lastNow;                   // where the root stood at the last step that looked at it
    long lastStep = -1;                // that step
    std::vector<Resting> items;        // by low.y; none reaches higher than `height`
    std::vector<Resting> tall;
    float height = 0;
    Vector3 lowAll, highAll;  // the corners of the reaches of all of `items`, or of more
    bool empty() const { return items.empty() && tall.empty(); }
    bool Drop(const Collider* c) {
        for (auto* list : {&items, &tall}) {
            auto it = std::find_if(list->begin(), list->end(), [c](const Resting& x) { return x.collider == c; });
            if (it == list->end()) continue;
            list->erase(it);
            return true;
        }
        return false;
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    // Room for the contacts of a busy moment from the start, so a step seldom has to grow them.
    constexpr std::size_t kContactRoom = 64;
    contacts_.reserve(kContactRoom);
    current_.reserve(kContactRoom);
    events_.reserve(kContactRoom);
    pairs_.reserve(kContactRoom);
}
PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::contactCount() const { return contacts_.size(); }

void PhysicsWorld::Add(Rigidbody* body) {
    bodies_.Add(body);
    ++bodySetVersion_;
    // A collider's body may be another now.
    WakeAll();
}
void PhysicsWorld::Remove(Rigidbody* body) {
    bodies_.Remove(body);
    ++bodySetVersion_;
    WakeAll();
}
void PhysicsWorld::Add(ConstantForce* force) { forces_.Add(force); }
void PhysicsWorld::Remove(ConstantForce* force) { forces_.Remove(force); }
void PhysicsWorld::Add(FixedJoint* joint) { joints_.Add(joint); }
void PhysicsWorld::Remove(FixedJoint* joint) { joints_.Remove(joint); }

void PhysicsWorld::Add(Collider* collider) {
    if (!collider || colliders_.Contains(collider)) return;
    if (!collider->cache_) collider->cache_ = std::make_unique<ColliderCache>();
    collider->serial_ = ++nextSerial_;
    collider->cache_->hasPrevious = false;
    collider->cache_->hasPreviousPosition = false;
    collider->cache_->hasRest = false;
    collider->cache_->resting = false;
    colliders_.Add(collider);
    active_.emplace_back(collider->serial_, collider);
}

void PhysicsWorld::Remove(Collider* collider) {
    if (!collider) return;
    const std::uint64_t serial = collider->serial_;
    collider->serial_ = 0;
    if (ColliderCache* cache = collider->cache_.get()) {
        cache->hasPrevious = false;
        cache->hasPreviousPosition = false;
        if (cache->resting) {
            cache->resting = false;
            if (RestingRoot* r = RestingRootOf(cache->restRoot)) {
                r->Drop(collider);
                if (r->empty()) r->root = nullptr;
            }
        } else if (serial != 0) {
            auto it = std::lower_bound(active_.begin(), active_.end(), std::pair<std::uint64_t, Collider*>(serial, nullptr));
            if (it != active_.end() && it->first == serial) active_.erase(it);
        }
    }
    colliders_.Remove(collider);
}

// ---------------------------------------------------------------- resting colliders

PhysicsWorld::RestingRoot* PhysicsWorld::RestingRootOf(const Transform* root) {
    for (RestingRoot& r : resting_)
        if (r.root == root) return &r;
    return nullptr;
}

std::size_t PhysicsWorld::restingCount() const {
    std::size_t n = 0;
    for (const RestingRoot& r : resting_) n += r.items.size() + r.tall.size();
    return n;
}

void PhysicsWorld::Wake(Collider* c, const RestingRoot& r) {
    // Stands as the last step that left it out left it.
    ColliderCache& kept = *c->cache_;
    if (r.lastStep > kept.restSince) {
        kept.hasPrevious = false;
        kept.previousPosition = r.lastNow + kept.restOffset;
        kept.previousReach = kept.restReach;
        kept.hasPreviousPosition = true;
    }
    kept.resting = false;
}

void PhysicsWorld::Activate(Collider* c) {
    const std::pair<std::uint64_t, Collider*> at(c->serial_, c);
    active_.insert(std::lower_bound(active_.begin(), active_.end(), at), at);
}

void PhysicsWorld::WakeOne(Collider* c) {
    RestingRoot* r = RestingRootOf(c->cache_->restRoot);
    if (!r || !r->Drop(c)) return;
    Wake(c, *r);
    if (r->empty()) r->root = nullptr;
    Activate(c);
}

void PhysicsWorld::WakeAll() {
    const std::size_t before = active_.size();
    for (RestingRoot& r : resting_) {
        for (auto* list : {&r.items, &r.tall}) {
            for (const Resting& x : *list) {
                Wake(x.collider, r);
                active_.emplace_back(x.collider->serial_, x.collider);
            }
            list->clear();
        }
        r.root = nullptr;
    }
    std::sort(active_.begin() + std::ptrdiff_t(before), active_.end());
    MergeRuns(active_, before, mergedActive_, [](const auto& p) { return p.first; });
}

void PhysicsWorld::NoteReshaped(Collider* c) {
    if (c->cache_ && c->cache_->resting) WakeOne(c);
}

void PhysicsWorld::NoteMoved(Transform* t) {
    told_.clear();
    told_.push_back(t);
    while (!told_.empty()) {
        Transform* n = told_.back();
        told_.pop_back();
        const std::uint8_t watch = n->physicsWatch_;
        n->physicsWatch_ = 0;
        if (watch & (Transform::kWatchedHere | Transform::kWatchedTurn)) {
            for (const auto& component : n->gameObject()->components()) {
                auto* c = dynamic_cast<Collider*>(component.get());
                if (c && c->cache_ && c->cache_->resting) WakeOne(c);
            }
        }
        if (watch & Transform::kWatchedBelow)
            for (Transform* child : n->children_)
                if (child->physicsWatch_) told_.push_back(child);
        // Rehung above colliders kept from their parents: seldom, so all of them wake.
        if (watch & Transform::kWatchedHung) WakeAll();
    }
}

void PhysicsWorld::Rest(Collider* c, const Transform* root, const RootMotion& m, bool tight) {
    RestingRoot* r = RestingRootOf(root);
    if (!r) {
        r = RestingRootOf(nullptr);
        if (!r) r = &resting_.emplace_back();
        r->root = root;
        r->lastStep = -1;
        r->height = 0;
        r->lowAll = Vector3{INFINITY, INFINITY, INFINITY};
        r->highAll = -r->lowAll;
    }
    if (r->lastStep != stepCount_) {
        r->lastStep = stepCount_;
        r->lastNow = m.now;
    }
    ColliderCache& kept = *c->cache_;
    const Resting x{c, tight ? kept.tightLow : kept.restLow, tight ? kept.tightHigh : kept.restHigh};
    const float height = x.high.y - x.low.y;
    if (!(height <= RestingRoot::kTall)) {
        r->tall.push_back(x);
    } else {
        r->height = std::max(r->height, height);
        r->lowAll = {std::min(r->lowAll.x, x.low.x), std::min(r->lowAll.y, x.low.y), std::min(r->lowAll.z, x.low.z)};
        r->highAll = {std::max(r->highAll.x, x.high.x), std::max(r->highAll.y, x.high.y), std::max(r->highAll.z, x.high.z)};
        auto at = std::upper_bound(r->items.begin(), r->items.end(), x.low.y,
                                   [](float y, const Resting& o) { return y < o.low.y; });
        r->items.insert(at, x);
    }
    kept.resting = true;
    kept.restSince = stepCount_;
    // Its transform and those above it tell the world when it may move against the root. Kept
    // from its parent, what moves it against the parent is its own; what is above only tells of
    // being hung elsewhere, which may give it a body.
    Transform* t = c->transform();
    t->physicsWatch_ |= tight ? Transform::kWatchedHere | Transform::kWatchedTurn : Transform::kWatchedHere;
    if (root->parent()) {
        for (Transform* p = t->parent(); p; p = p->parent()) p->physicsWatch_ |= Transform::kWatchedHung;
    } else {
        for (Transform* p = t->parent(); p && !(p->physicsWatch_ & Transform::kWatchedBelow); p = p->parent())
            p->physicsWatch_ |= Transform::kWatchedBelow;
    }
}

void PhysicsWorld::WakeResting() {
    for (RestingRoot& r : resting_) {
        if (!r.root) continue;
        // A walk over every collider looks at a root only for a collider of it taking part.
        auto live = [](const Resting& x) { return Live(x.collider, x.collider->serial_); };
        if (std::none_of(r.items.begin(), r.items.end(), live) && std::none_of(r.tall.begin(), r.tall.end(), live))
            continue;
        const RootMotion m = MotionOf(r.root);
        // The walk's test of a collider sitting still on the root, as it stands there.
        auto meets = [&](const Resting& x) {
            if (!m.onlyMoves) return true;
            const Vector3 lo = x.low, hi = x.high;
            const bool clearOfAll = lo.x > m.clearAbove.x || lo.y > m.clearAbove.y || lo.z > m.clearAbove.z ||
                                    hi.x < m.clearBelow.x || hi.y < m.clearBelow.y || hi.z < m.clearBelow.z;
            return !clearOfAll && MeetsABody({m.low + lo, m.high + hi});
        };
        auto wake = [&](std::vector<Resting>& list, std::size_t from, std::size_t to) {
            std::size_t keep = from;
            for (std::size_t i = from; i < to; ++i) {
                if (meets(list[i])) {
                    Wake(list[i].collider, r);
                    woken_.push_back(list[i].collider);
                } else if (keep != i) {
                    list[keep++] = list[i];
                } else {
                    ++keep;
                }
            }
            list.erase(list.begin() + std::ptrdiff_t(keep), list.begin() + std::ptrdiff_t(to));
        };
        wake(r.tall, 0, r.tall.size());
        if (!m.onlyMoves) {
            wake(r.items, 0, r.items.size());
        } else {
            // Only those whose reach starts below a body's top and may end above its bottom can
            // meet it; the rest are clear of it on y alone. The slack covers the rounding of the
            // reach's height and of the sums the test makes. A body clear of all of them (the
            // landscape's volumes, far behind the building) is passed over.
            ranges_.clear();
            const Aabb all{m.low + r.lowAll, m.high + r.highAll};
            for (const Aabb& b : bodiedReach_) {
                if (!b.Overlaps(all)) continue;
                const float top = b.max.y - m.low.y, bottom = b.min.y - m.high.y;
                const float slack = 1.0f + (std::fabs(top) + std::fabs(bottom) + r.height) * 1e-5f;
                const auto first = std::lower_bound(r.items.begin(), r.items.end(), bottom - r.height - slack,
                                                    [](const Resting& x, float y) { return x.low.y < y; });
                const auto last = std::upper_bound(r.items.begin(), r.items.end(), top + slack,
                                                   [](float y, const Resting& x) { return y < x.low.y; });
                if (first < last) ranges_.emplace_back(std::size_t(first - r.items.begin()), std::size_t(last - r.items.begin()));
            }
            std::sort(ranges_.begin(), ranges_.end());
            std::size_t merged = 0;
            for (const auto& range : ranges_) {
                if (merged > 0 && range.first <= ranges_[merged - 1].second)
                    ranges_[merged - 1].second = std::max(ranges_[merged - 1].second, range.second);
                else
                    ranges_[merged++] = range;
            }
            // From the top, so that taking out of one leaves the places of those below it.
            for (std::size_t i = merged; i-- > 0;) wake(r.items, ranges_[i].first, ranges_[i].second);
        }
        r.lastNow = m.now;
        r.lastStep = stepCount_;
        if (r.empty()) r.root = nullptr;
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Simulate(float frameDt) {
    const int steps = StepsDue(accumulator_, frameDt, maxStepsPerFrame_);
    for (int i = 0; i < steps; ++i) Step();
}

int PhysicsWorld::StepsDue(double& accumulator, float frameDt, int maxSteps) {
    if (!(frameDt > 0)) return 0;
    accumulator += double(frameDt);
    int steps = 0;
    while (accumulator + kAccumulatorEpsilon >= Time::kFixedDeltaTime && steps < maxSteps) {
        accumulator -= Time::kFixedDeltaTime;
        ++steps;
    }
    if (accumulator < 0) accumulator = 0;
    if (accumulator >= Time::kFixedDeltaTime) accumulator = std::fmod(accumulator, Time::kFixedDeltaTime);
    return steps;
}

void PhysicsWorld::Step() {
    ++stepCount_;
    TieJoints();
    Integrate(kStep);
    SolveJoints();
    GatherEntries();
    ResolveSolids();
    std::vector<Contact>& current = current_;
    current.clear();
    FindContacts(current);
    // Where everything stands now is where the next step sweeps from; what the reports below move
    // is swept then.
    for (const Entry& e : entries_) {
        Vector3 push = e.body >= 0 ? states_[std::size_t(e.body)].push : Vector3{};
        Collider* c = e.collider;
        c->cache_->previousCenter = e.box.center + push;
        c->cache_->previousBounds = {e.bounds.min + push, e.bounds.max + push};
        c->cache_->hasPrevious = true;
        c->cache_->previousPosition = c->transform()->position();
        c->cache_->previousReach = e.reach;
        c->cache_->hasPreviousPosition = true;
    }
    for (BodyState& s : states_) s.body->stepIndex_ = -1;
    states_.clear();
    entries_.clear();
    Report(current);
}

void PhysicsWorld::FreezeAxes(const Rigidbody& b, Vector3& v) const {
    if (HasConstraint(b.constraints, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasConstraint(b.constraints, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasConstraint(b.constraints, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
}

void PhysicsWorld::Integrate(float dt) {
    for (ConstantForce* f : forces_.items()) {
        if (!Usable(f)) continue;
        if (Rigidbody* b = f->GetComponent<Rigidbody>())
            b->AddForce(f->force + f->transform()->rotation() * f->relativeForce, ForceMode::Force);
    }
    states_.clear();
    for (Rigidbody* b : bodies_.items()) {
        if (!Usable(b)) continue;
        Transform* t = b->transform();
        if (b->hasMovePosition_) {
            t->SetPosition(b->movePosition_);
            b->hasMovePosition_ = false;
        }
        b->stepIndex_ = int(states_.size());
        Vector3 start = t->position();
        if (b->isKinematic) {
            b->force_ = b->acceleration_ = b->deltaV_ = Vector3{};
            states_.push_back({b, start, {}, {}, 0});
            continue;
        }
        Vector3 accel = b->acceleration_ + (b->mass > 0 ? b->force_ / b->mass : Vector3{});
        if (b->useGravity) accel += gravity_;
        Vector3 v = StepVelocity(b->velocity, b->deltaV_, accel, b->drag, dt);
        FreezeAxes(*b, v);
        b->velocity = v;
        b->force_ = b->acceleration_ = b->deltaV_ = Vector3{};
        t->SetPosition(StepPosition(start, v, dt));

        Vector3 w = b->angularVelocity * std::max(0.0f, 1.0f - b->angularDrag * dt);
        if (HasConstraint(b->constraints, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
        if (HasConstraint(b->constraints, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
        if (HasConstraint(b->constraints, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
        b->angularVelocity = w;
        float speed = w.Magnitude();
        if (speed > 1e-7f) t->SetRotation((Quaternion::AngleAxis(speed * dt * kRad2Deg, w) * t->rotation()).Normalized());

        states_.push_back({b, start, v, {}, Movable(b) ? 1.0f / b->mass : 0.0f});
    }
}

void PhysicsWorld::TieJoints() {
    // Before anything moves, so the length is the one the scene set up.
    for (FixedJoint* j : joints_.items()) {
        if (!Usable(j)) continue;
        Rigidbody* body = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->connectedBody.get();
        if (!body || other == body) continue;
        bool retie = !j->tied_ || (other ? (j->tiedToWorld_ || j->tiedTo_.get() != other) : !j->tiedToWorld_);
        if (!retie) continue;
        Vector3 p = body->position();
        j->tied_ = true;
        j->tiedTo_ = other;
        j->tiedToWorld_ = other == nullptr;
        j->worldAnchor_ = p;
        j->length_ = other ? Vector3::Distance(p, other->position()) : 0.0f;
    }
}

void PhysicsWorld::SolveJoints() {
    for (FixedJoint* j : joints_.items()) {
        if (!Usable(j)) continue;
        Rigidbody* body = j->GetComponent<Rigidbody>();
        if (!body || body->stepIndex_ < 0 || body->isKinematic) continue;
        Rigidbody* other = j->connectedBody.get();
        if (other == body || !j->tied_) continue;
        Vector3 p = body->position();
        Vector3 pivot = other ? other->position() : j->worldAnchor_;
        bool otherMoves = other && other->stepIndex_ >= 0 && Movable(other);
        float wBody = Movable(body) ? 1.0f / body->mass : 0.0f;
        float wOther = otherMoves ? 1.0f / other->mass : 0.0f;
        if (wBody + wOther <= 0) continue;
        float shareBody = wBody / (wBody + wOther), shareOther = wOther / (wBody + wOther);
        Vector3 vOther = otherMoves ? other->velocity : Vector3{};

        Vector3 d = p - pivot;
        float dist = d.Magnitude();
        Vector3 move, dv;  // the body's; the other end gets its share the opposite way
        if (j->length_ < kPinLength) {
            move = pivot - p;
            dv = vOther - body->velocity;
        } else {
            Vector3 n = dist > 1e-6f ? d / dist : Vector3::Up();
            move = n * (j->length_ - dist);
            dv = n * -Vector3::Dot(body->velocity - vOther, n);
        }
        Vector3 bodyMove = move * shareBody, bodyDv = dv * shareBody;
        FreezeAxes(*body, bodyMove);
        FreezeAxes(*body, bodyDv);
        body->transform()->SetPosition(p + bodyMove);
        body->velocity += bodyDv;
        if (otherMoves) {
            Vector3 otherMove = move * -shareOther, otherDv = dv * -shareOther;
            FreezeAxes(*other, otherMove);
            FreezeAxes(*other, otherDv);
            other->transform()->SetPosition(pivot + otherMove);
            other->velocity += otherDv;
        }
    }
    for (BodyState& s : states_) s.contactVelocity = s.body->velocity;
}

// ---------------------------------------------------------------- contacts

int PhysicsWorld::BodyIndexOf(Collider* c) {
    // The nearest body in the world up the hierarchy, looked up again only after its chain of
    // parents or the world's bodies changed: bodies are few, colliders many, and both rarely change.
    if (c->cache_->bodyHierarchyStamp != c->transform()->hierarchyStamp() || c->cache_->bodySetVersion != bodySetVersion_)
        LookUpBody(c);
    if (!c->cache_->body) return -1;
    if (c->cache_->body->stepIndex_ >= 0) return c->cache_->body->stepIndex_;
    // That body sits this step out (its object is off or going): the next one up may not.
    return SteppedBodyIndexOf(c);
}

void PhysicsWorld::LookUpBody(Collider* c) const {
    c->cache_->body = nullptr;
    for (const Transform* t = c->transform(); t && !c->cache_->body; t = t->parent()) {
        // The world's bodies are few: an object that carries none of them is passed over without
        // asking each of its components what it is.
        const GameObject* o = t->gameObject();
        if (std::none_of(bodies_.items().begin(), bodies_.items().end(),
                         [o](const Rigidbody* b) { return b->gameObject() == o; }))
            continue;
        for (const auto& component : o->components()) {
            auto* b = dynamic_cast<Rigidbody*>(component.get());
            if (b && bodies_.Contains(b)) {
                c->cache_->body = b;
                break;
            }
        }
    }
    c->cache_->bodyHierarchyStamp = c->transform()->hierarchyStamp();
    c->cache_->bodySetVersion = bodySetVersion_;
}

int PhysicsWorld::SteppedBodyIndexOf(const Collider* c) const {
    // The nearest body up the hierarchy among those in this step.
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        auto it = std::lower_bound(bodyObjects_.begin(), bodyObjects_.end(), std::pair<const GameObject*, int>(o, -1));
        if (it != bodyObjects_.end() && it->first == o) return it->second;
    }
    return -1;
}

void PhysicsWorld::Consider(Collider* c) {
    const std::uint64_t serial = c->serial_;
    if (!Live(c, serial)) return;
    const int bi = BodyIndexOf(c);
    if (bi < 0) {
        const Transform* t = c->transform();
        std::uint64_t chain = t->placeRevision();
        const Transform* root = t;
        if (const Transform* p = t->parent()) {
            for (root = p; root->parent(); root = root->parent())
                chain += root->placeRevision() + root->turnRevision();
        }
        candidates_.push_back({c, serial, bi, root, chain});
        return;
    }
    candidates_.push_back({c, serial, bi, nullptr, 0});
    // Its box in the broad phase is this one unless it is swept from a position without a box.
    if (!c->cache_->hasPrevious && c->cache_->hasPreviousPosition) bodiedBoxesKnown_ = false;
    Obb box = c->WorldBox();
    Aabb bounds = box.Bounds();
    bodiedReach_.push_back((c->cache_->hasPrevious ? Aabb::Union(c->cache_->previousBounds, bounds) : bounds).Expanded(kContactOffset));
    bodiedUnion_ = bodiedReach_.size() == 1 ? bodiedReach_.back() : Aabb::Union(bodiedUnion_, bodiedReach_.back());
}

void PhysicsWorld::GatherEntries() {
    entries_.clear();
    boxes_.clear();
    // Looked up by address only; nothing is ordered by it.
    bodyObjects_.clear();
    for (std::size_t i = 0; i < states_.size(); ++i) bodyObjects_.emplace_back(states_[i].body->gameObject(), int(i));
    std::sort(bodyObjects_.begin(), bodyObjects_.end());

    // A collider without a body only ever meets the colliders of bodies. With few of those (a
    // character and its rope) a body-less collider whose reach over the step stays clear of all
    // of them is left out of the step before its box is worked out: on a face of hundreds of
    // turning coins and thorns only those around the character cost a box.
    candidates_.clear();
    bodiedReach_.clear();
    bodiedBoxesKnown_ = true;
    for (const auto& [serial, c] : active_) Consider(c);
    bool cull = bodiedReach_.size() <= BroadPhase::kFewBodied;
    if (!cull && restingCount() > 0) {
        // Every collider is walked in a step with many bodies: the resting ones too, afresh.
        WakeAll();
        candidates_.clear();
        bodiedReach_.clear();
        bodiedBoxesKnown_ = true;
        for (const auto& [serial, c] : active_) Consider(c);
    }
    std::swap(roots_, lastRoots_);
    roots_.clear();
    if (cull) {
        woken_.clear();
        WakeResting();
        if (!woken_.empty()) {
            // Walked from this step on, in their places among the others.
            std::sort(woken_.begin(), woken_.end(), [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
            const std::size_t before = candidates_.size(), activeBefore = active_.size();
            for (Collider* c : woken_) {
                active_.emplace_back(c->serial_, c);
                [[maybe_unused]] const std::size_t reaches = bodiedReach_.size();
                Consider(c);
                assert(bodiedReach_.size() == reaches);  // a resting collider has no body
            }
            MergeRuns(candidates_, before, mergedCandidates_, [](const Candidate& c) { return c.serial; });
            MergeRuns(active_, activeBefore, mergedActive_, [](const auto& p) { return p.first; });
        }
    }
    resters_.clear();
    const RootMotion* lastMotion = nullptr;

    for (const Candidate& candidate : candidates_) {
        Collider* c = candidate.collider;
        const int bi = candidate.body;
        const Transform* t = c->transform();
        ColliderCache& kept = *c->cache_;
        Vector3 at;
        float reach = -1;  // not worked out yet
        bool takeTight = false;  // its box, worked out below, is the one it keeps from the root
        Vector3 rootNow;         // then where its root stands
        if (bi < 0 && cull) {
            // Most colliders ride on the building and nothing else moves them: from what they
            // kept they are left out without working out where they stand. Their own turn
            // changes neither where they sit nor how far they reach; while it stays too, the
            // box they kept from the root holds them as tightly as their box itself. A collider
            // whose parent is what moves (a layer of the landscape, moved every frame) sits still
            // on that parent instead, while the parent only moves in the world.
            const Transform* root = candidate.root;
            const Transform* parent = t->parent();
            auto motionOf = [&](const Transform* r) -> const RootMotion& {
                if (!lastMotion || lastMotion->root != r) lastMotion = &MotionOf(r);
                return *lastMotion;
            };
            const bool onParent = kept.hasRest && kept.restRoot == parent && parent != root;
            const Transform* anchor = onParent ? parent : root;
            const std::uint64_t chain = onParent ? t->placeRevision() : candidate.chain;
            const RootMotion* m = &motionOf(anchor);
            const bool still = m->onlyMoves && kept.hasRest && kept.restRoot == anchor && kept.restChain == chain &&
                               kept.restStamp == t->hierarchyStamp() && c->HasShape(kept.restShape);
            const bool tight = still && kept.hasTight && kept.tightTurn == SettledTurn(t);
            if (still) {
                // It sat still on the root, so over the step it swept what the root swept.
                const Vector3 lo = tight ? kept.tightLow : kept.restLow, hi = tight ? kept.tightHigh : kept.restHigh;
                const bool clearOfAll = lo.x > m->clearAbove.x || lo.y > m->clearAbove.y || lo.z > m->clearAbove.z ||
                                        hi.x < m->clearBelow.x || hi.y < m->clearBelow.y || hi.z < m->clearBelow.z;
                if (clearOfAll || !MeetsABody({m->low + lo, m->high + hi})) {
                    kept.hasPrevious = false;
                    kept.previousPosition = m->now + kept.restOffset;
                    kept.previousReach = kept.restReach;
                    kept.hasPreviousPosition = true;
                    // What it kept held over a whole step: it is at rest and no longer walked
                    // until told otherwise. (One moved every frame never gets here.) Kept by its
                    // ball, it is kept by its box from now on if it has not turned either since
                    // it was taken (one turned every frame stays kept by the ball).
                    if (!kept.body && t != root) {
                        const bool byBox = tight || (kept.restTurn != kTurning && kept.restTurn == SettledTurn(t));
                        if (!tight && byBox) KeepBox(kept, t, c->WorldBox().Bounds(), m->now);
                        Rest(c, anchor, *m, byBox);
                        resters_.push_back(candidate.serial);
                    }
                    continue;
                }
            }
            at = t->position();
            // Sitting still on a root that only moves, its reach is the one it kept: that is
            // worked out from its parent's map below the root, its own scale and its shape.
            reach = still ? kept.restReach : c->ReachBound();
            if (!still) {
                // Kept from its parent from now on when, since it was kept from the root, the
                // parent moved and it did not.
                const bool toParent = parent && parent != root && kept.hasRest && kept.restRoot == root &&
                                      kept.restOwn == t->placeRevision() && kept.restStamp == t->hierarchyStamp() &&
                                      kept.restParentRevision != parent->placeRevision();
                anchor = toParent ? parent : root;
                m = &motionOf(anchor);
            }
            if (m->onlyMoves) {
                if (!still) {
                    kept.hasRest = true;
                    kept.restRoot = anchor;
                    kept.restChain = anchor == root ? candidate.chain : t->placeRevision();
                    kept.restOwn = t->placeRevision();
                    kept.restTurn = SettledTurn(t);
                    kept.restParentRevision = parent ? parent->placeRevision() : 0;
                    kept.restStamp = t->hierarchyStamp();
                    kept.restShape = c->shapeKey();
                    kept.hasTight = false;
                }
                kept.restOffset = at - m->now;
                kept.restReach = reach;
                const float r = reach + kContactOffset;
                kept.restLow = kept.restOffset - Vector3{r, r, r};
                kept.restHigh = kept.restOffset + Vector3{r, r, r};
                takeTight = !tight;
                rootNow = m->now;
            }
            if (!MayMeetABody(*c, at, reach)) {
                // Out of this step: the next one that takes it sweeps from here.
                kept.hasPrevious = false;
                kept.previousPosition = at;
                kept.previousReach = reach;
                kept.hasPreviousPosition = true;
                continue;
            }
        }
        if (reach < 0) {
            at = t->position();
            reach = c->ReachBound();
        }
        Obb box = c->WorldBox();
        Aabb bounds = box.Bounds();
        if (takeTight) KeepBox(kept, t, bounds, rootNow);
        if (!kept.hasPrevious) {
            // Its box was not worked out at the last step. When its transform's position was,
            // it is swept along the transform's move (as every box is swept: turned as it stands
            // now); else it is new to the world and nothing is swept.
            const Vector3 back = kept.hasPreviousPosition ? kept.previousPosition - at : Vector3{};
            kept.previousCenter = box.center + back;
            kept.previousBounds = {bounds.min + back, bounds.max + back};
            kept.hasPrevious = true;
        }
        const Aabb swept = Aabb::Union(kept.previousBounds, bounds).Expanded(kContactOffset);
        if (bi < 0 && cull && bodiedBoxesKnown_ && !MeetsABody(swept)) {
            // The broad phase would pair it with nothing that reports: it stands as the step
            // leaves every entry, without being one.
            kept.previousCenter = box.center;
            kept.previousBounds = bounds;
            kept.previousPosition = at;
            kept.previousReach = reach;
            kept.hasPreviousPosition = true;
            continue;
        }
        Entry e{c, c->serial_, bi, bi >= 0 && !states_[std::size_t(bi)].body->isKinematic, c->isTrigger,
                c->gameObject()->layer, box, bounds, box.center - kept.previousCenter, reach};
        entries_.push_back(e);
        boxes_.push_back({swept, bi >= 0});
    }
    if (!resters_.empty()) {
        // Out of the walk; both lists are by serial.
        std::size_t to = 0, k = 0;
        for (std::size_t i = 0; i < active_.size(); ++i) {
            if (k < resters_.size() && active_[i].first == resters_[k]) {
                ++k;
                continue;
            }
            active_[to++] = active_[i];
        }
        active_.resize(to);
    }
    broadPhase_.FindPairs(boxes_, pairs_);
    solidPairs_.clear();
    for (auto [i, k] : pairs_) {
        const Entry& a = entries_[std::size_t(i)];
        const Entry& b = entries_[std::size_t(k)];
        if (!a.trigger && !b.trigger && (a.dynamic || b.dynamic) && a.body != b.body && LayersMeet(a.layer, b.layer))
            solidPairs_.emplace_back(i, k);
    }
}

std::uint32_t PhysicsWorld::SettledTurn(const Transform* t) {
    return t->stale_ & Transform::kTurnOwed ? kTurning : t->turnRevision();
}

void PhysicsWorld::KeepBox(ColliderCache& kept, const Transform* t, const Aabb& bounds, Vector3 rootNow) {
    const float distance = std::max({std::fabs(bounds.min.x), std::fabs(bounds.min.y), std::fabs(bounds.min.z),
                                     std::fabs(bounds.max.x), std::fabs(bounds.max.y), std::fabs(bounds.max.z)});
    const float grow = kContactOffset + kTightSlack + distance * 1e-5f;
    kept.hasTight = true;
    kept.tightTurn = t->turnRevision();
    kept.tightLow = bounds.min - rootNow - Vector3{grow, grow, grow};
    kept.tightHigh = bounds.max - rootNow + Vector3{grow, grow, grow};
}

bool PhysicsWorld::MayMeetABody(const Collider& c, const Vector3& at, float reach) const {
    // The balls of its reach where it stood and where it stands hold its box over the step.
    const Vector3 from = c.cache_->hasPreviousPosition ? c.cache_->previousPosition : at;
    const float r = std::max(reach, c.cache_->hasPreviousPosition ? c.cache_->previousReach : 0.0f) + kContactOffset;
    return MeetsABody({{std::min(at.x, from.x) - r, std::min(at.y, from.y) - r, std::min(at.z, from.z) - r},
                       {std::max(at.x, from.x) + r, std::max(at.y, from.y) + r, std::max(at.z, from.z) + r}});
}

const PhysicsWorld::RootMotion& PhysicsWorld::MotionOf(const Transform* root) {
    for (const RootMotion& m : roots_)
        if (m.root == root) return m;
    RootMotion m;
    m.root = root;
    if (root->parent()) {
        // A parent that colliders are kept from (above): it only moves while its map to the
        // world does nothing but move, whatever is above it.
        const Vector3(&column)[3] = root->World().column;
        m.onlyMoves = column[0] == Vector3::Right() && column[1] == Vector3::Up() && column[2] == Vector3::Forward();
        m.now = root->position();
    } else {
        m.onlyMoves = root->localRotation() == Quaternion{} && root->localScale() == Vector3::One();
        m.now = root->localPosition();
    }
    Vector3 before = m.now;
    for (const RootMotion& last : lastRoots_)
        if (last.root == root) before = last.now;
    m.low = {std::min(before.x, m.now.x), std::min(before.y, m.now.y), std::min(before.z, m.now.z)};
    m.high = {std::max(before.x, m.now.x), std::max(before.y, m.now.y), std::max(before.z, m.now.z)};
    if (bodiedReach_.empty()) {
        // Nothing to meet: every reach is clear.
        m.clearAbove = Vector3{-INFINITY, -INFINITY, -INFINITY};
        m.clearBelow = Vector3{INFINITY, INFINITY, INFINITY};
    } else {
        m.clearAbove = bodiedUnion_.max - m.low;
        m.clearBelow = bodiedUnion_.min - m.high;
    }
    roots_.push_back(m);
    return roots_.back();
}

Obb PhysicsWorld::FinalBox(const Entry& e) const {
    return e.body >= 0 ? e.box.Moved(states_[std::size_t(e.body)].push) : e.box;
}

Vector3 PhysicsWorld::VelocityOf(const Entry& e) const {
    return e.dynamic ? states_[std::size_t(e.body)].contactVelocity : Vector3{};
}

void PhysicsWorld::ResolveSolids() {
    if (solidPairs_.empty()) return;
    for (int iter = 0; iter < kSolverIterations; ++iter) {
        bool moved = false;
        for (auto [i, k] : solidPairs_) {
            const Entry& a = entries_[std::size_t(i)];
            const Entry& b = entries_[std::size_t(k)];
            Vector3 n;
            float depth;
            if (!ObbPenetration(FinalBox(a), FinalBox(b), n, depth) || depth <= kPenetrationSlop) continue;
            BodyState* sa = a.dynamic ? &states_[std::size_t(a.body)] : nullptr;
            BodyState* sb = b.dynamic ? &states_[std::size_t(b.body)] : nullptr;
            float wa = sa ? sa->inverseMass : 0.0f, wb = sb ? sb->inverseMass : 0.0f;
            if (wa + wb <= 0) continue;
            // n pushes a out of b.
            Vector3 va = sa ? sa->body->velocity : Vector3{};
            Vector3 vb = sb ? sb->body->velocity : Vector3{};
            float approach = Vector3::Dot(va - vb, n);
            float impulse = approach < 0 ? -approach / (wa + wb) : 0.0f;
            if (sa) {
                Vector3 push = n * (depth * wa / (wa + wb)), dv = n * (impulse * wa);
                FreezeAxes(*sa->body, push);
                FreezeAxes(*sa->body, dv);
                sa->push += push;
                sa->body->velocity += dv;
            }
            if (sb) {
                Vector3 push = n * (-depth * wb / (wa + wb)), dv = n * (-impulse * wb);
                FreezeAxes(*sb->body, push);
                FreezeAxes(*sb->body, dv);
                sb->push += push;
                sb->body->velocity += dv;
            }
            moved = true;
        }
        if (!moved) break;
    }
    for (BodyState& s : states_)
        if (s.push.SqrMagnitude() > 0) s.body->transform()->SetPosition(s.body->transform()->position() + s.push);
}

void PhysicsWorld::FindContacts(std::vector<Contact>& current) {
    for (auto [i, k] : pairs_) {
        const Entry& a = entries_[std::size_t(i)];
        const Entry& b = entries_[std::size_t(k)];
        if (a.body >= 0 && a.body == b.body) continue;
        if (!LayersMeet(a.layer, b.layer)) continue;
        bool trigger = a.trigger || b.trigger;
        Obb boxA = FinalBox(a), boxB = FinalBox(b);
        Vector3 normalA;
        if (trigger) {
            if (a.body < 0 && b.body < 0) continue;
            Vector3 travelA = a.travel + (a.body >= 0 ? states_[std::size_t(a.body)].push : Vector3{});
            Vector3 travelB = b.travel + (b.body >= 0 ? states_[std::size_t(b.body)].push : Vector3{});
            if (!ObbSweptOverlap(boxA, boxB, travelB - travelA)) continue;
        } else {
            if (!a.dynamic && !b.dynamic) continue;
            if (!ObbOverlap(boxA, boxB, kContactOffset)) continue;
            Obb grown = boxA;
            grown.half += Vector3{kContactOffset, kContactOffset, kContactOffset};
            float depth;
            if (!ObbPenetration(grown, boxB, normalA, depth)) normalA = (boxA.center - boxB.center).Normalized();
        }
        current.push_back({a.serial, b.serial, Ref<Collider>(a.collider), Ref<Collider>(b.collider), trigger, normalA,
                           VelocityOf(a), VelocityOf(b), OverlapMiddle(boxA.Bounds(), boxB.Bounds())});
    }
    // pairs_ is sorted by entry index, and entries follow registration order: already sorted.
}

bool PhysicsWorld::Valid(const Ref<Collider>& c, std::uint64_t serial) const {
    Collider* p = c.get();
    return p && p->serial_ == serial && p->isLiveForContacts();
}

void PhysicsWorld::Report(std::vector<Contact>& current) {
    std::vector<Event>& events = events_;
    events.clear();
    auto endOf = [](const Contact& c) { return c.trigger ? EventKind::TriggerExit : EventKind::CollisionExit; };
    auto beginOf = [](const Contact& c) { return c.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter; };
    std::size_t p = 0, q = 0;
    while (p < contacts_.size() || q < current.size()) {
        if (q == current.size() || (p < contacts_.size() && contacts_[p] < current[q])) {
            events.push_back({endOf(contacts_[p]), contacts_[p]});
            ++p;
        } else if (p == contacts_.size() || current[q] < contacts_[p]) {
            events.push_back({beginOf(current[q]), current[q]});
            ++q;
        } else {
            if (contacts_[p].trigger != current[q].trigger) {
                events.push_back({endOf(contacts_[p]), contacts_[p]});
                events.push_back({beginOf(current[q]), current[q]});
            }
            ++p;
            ++q;
        }
    }
    // The lists trade places, so neither is made again.
    contacts_.swap(current);
    current.clear();
    for (const Event& e : events) {
        // An end whose side has gone (disabled, deactivated, destroyed) is not reported.
        if (!Valid(e.contact.a, e.contact.serialA) || !Valid(e.contact.b, e.contact.serialB)) continue;
        Dispatch(e, true);
        if (!Valid(e.contact.a, e.contact.serialA) || !Valid(e.contact.b, e.contact.serialB)) continue;
        Dispatch(e, false);
    }
    events.clear();
    std::erase_if(contacts_, [&](const Contact& c) { return !Valid(c.a, c.serialA) || !Valid(c.b, c.serialB); });
}

void PhysicsWorld::Dispatch(const Event& e, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? e.contact.a : e.contact.b;
    const Ref<Collider>& otherRef = sideA ? e.contact.b : e.contact.a;
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();

    Collision collision;
    bool isCollision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit;
    if (isCollision) {
        collision.collider = other;
        collision.gameObject = other->gameObject();
        collision.transform = other->transform();
        collision.rigidbody = other->attachedRigidbody();
        Vector3 vSelf = sideA ? e.contact.velocityA : e.contact.velocityB;
        Vector3 vOther = sideA ? e.contact.velocityB : e.contact.velocityA;
        collision.relativeVelocity = vSelf - vOther;
        collision.normal = sideA ? e.contact.normalA : -e.contact.normalA;
        collision.point = e.contact.point;
    }

    Ref<GameObject> receivers[2] = {self->gameObject(), nullptr};
    if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject() != self->gameObject())
        receivers[1] = body->gameObject();
    for (const Ref<GameObject>& receiver : receivers) {
        if (!receiver) continue;
        if (!Valid(selfRef, sideA ? e.contact.serialA : e.contact.serialB) ||
            !Valid(otherRef, sideA ? e.contact.serialB : e.contact.serialA))
            return;
        for (std::size_t i = 0;; ++i) {
            GameObject* o = receiver.get();
            if (!o || !o->activeInHierarchy() || o->isDestroyed() || !otherRef) break;
            if (i >= o->components().size()) break;
            Component* c = o->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            switch (e.kind) {
                case EventKind::TriggerEnter: c->OnTriggerEnter(otherRef.get()); break;
                case EventKind::TriggerExit: c->OnTriggerExit(otherRef.get()); break;
                case EventKind::CollisionEnter: c->OnCollisionEnter(collision); break;
                case EventKind::CollisionExit: c->OnCollisionExit(collision); break;
            }
        }
    }
}

// ---------------------------------------------------------------- layers

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        Log::Warningf("IgnoreLayerCollision: layers {} and {} are not both within 0 to {}", layerA, layerB,
                      kLayerCount - 1);
        return;
    }
    auto set = [&](int a, int b) {
        if (ignore)
            ignore_[std::size_t(a)] |= 1u << b;
        else
            ignore_[std::size_t(a)] &= ~(1u << b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !LayersMeet(layerA, layerB); }

bool PhysicsWorld::LayersMeet(int a, int b) const {
    // An object on a layer outside the matrix meets everything.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
    return (ignore_[std::size_t(a)] & (1u << b)) == 0;
}

}  // namespace vantrell
