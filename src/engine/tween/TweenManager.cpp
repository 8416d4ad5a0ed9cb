/*
 * Builds tweens as shared cores, keeps them in one list and plays that list forward by each time
 * step. The factory calls wrap a getter and setter, or a dedicated core, and all but sequences
 * pass through Add, which sets duration and target and returns a handle sharing the core. Ending a
 * tween only flags it; Advance alone takes entries out, in a sweep after its loop. Callbacks may
 * therefore make or kill tweens during a walk, which goes by index because growth can move the
 * list's storage.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SmallObjectPool.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/BlendMoveTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/ValueTween.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

namespace {
// Seed of the generator for shake paths: fixed, so shakes look the same on every run.
constexpr std::uint64_t kShakeSeed = 0x5eed7ee1u;

// Tweens are made many a second (a coin's sparkle starts two): they come from the pool.
template <typename T, typename... A>
std::shared_ptr<T> NewCore(A&&... args) {
    // allocate_shared draws the tween and its reference count from the pool, where make_shared
    // would use the general heap.
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<A>(args)...);
}
}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine), random_(kShakeSeed) {
    // Room for the tweens of a busy moment (sparkles, panels, the camera) from the start.
    tweens_.reserve(128);
}

TweenManager::~TweenManager() = default;

template <typename T>
Tween TweenManager::Add(std::shared_ptr<T> core, Object* target, float duration) {
    // A negative length becomes 0, which Eased treats as already at its end.
    core->duration = duration > 0 ? duration : 0;
    if (target) core->SetTarget(target);
    // The list copies the pointer before the handle takes it over; the other way round would store
    // null.
    tweens_.push_back(core);
    return Tween(std::move(core));
}

void TweenManager::Advance(float dt) {
    const bool unseen = engine_.unseen();
    // Held by the list, which nothing but this call ever shortens: a tween made or killed by a
    // callback on the way leaves every one of these where it is.
    std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A bare pointer outlasts growth of the list, which moves the shared pointers and not the
        // tweens.
        TweenCore* t = tweens_[i].get();
        if (t->killed || t->nested) continue;
        // Tested before the pause, so a paused tween whose target is gone is dropped too, and
        // before PlayTo, whose setters may hold bare pointers to the target.
        if (!t->TargetAlive()) {
            t->killed = true;
            continue;
        }
        if (t->paused) continue;
        t->undrawn = unseen && t->looksOnly;
        // PlayTo takes a playhead, not a step: 0.5 s elapsed and a `dt` of 0.1 ask for 0.6.
        t->PlayTo(t->elapsed + double(dt));
        if (t->complete) t->killed = true;
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

Tween TweenManager::Move(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    // The lambdas capture `t` bare; making it the target in Add is what stops them once it is
    // destroyed.
    auto core = NewCore<ValueTween<Vector3>>([t] { return t->position(); },
                                                      [t](Vector3 p) { t->SetPosition(p); }, to);
    return Add(std::move(core), t, duration);
}

Tween TweenManager::LocalMove(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    auto core = NewCore<ValueTween<Vector3>>([t] { return t->localPosition(); },
                                                      [t](Vector3 p) { t->SetLocalPosition(p); }, to);
    return Add(std::move(core), t, duration);
}

Tween TweenManager::MoveBy(Transform* t, Vector3 by, float duration) {
    if (!t) return {};
    return Add(NewCore<BlendMoveTween>(t, by), t, duration);
}

Tween TweenManager::Scale(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    auto core = NewCore<ValueTween<Vector3>>([t] { return t->localScale(); },
                                                      [t](Vector3 s) { t->SetLocalScale(s); }, to);
    return Add(std::move(core), t, duration);
}

Tween TweenManager::ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    if (!t) return {};
    auto core = NewCore<ShakeTween>(t, duration, strength, vibrato, randomness, fadeOut, random_);
    core->ease = Ease::Linear;  // easing the time would crowd the swings at one end
    return Add(std::move(core), t, duration);
}

Tween TweenManager::Fade(Widget* w, float to, float duration) {
    if (!w) return {};
    auto core = NewCore<ValueTween<float>>([w] { return w->alpha; }, [w](float a) { w->alpha = a; }, to);
    return Add(std::move(core), w, duration);
}

Tween TweenManager::To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
    // A null target still makes a tween here: Kill(target) passes it by, KillAll reaches it.
    return Add(NewCore<ValueTween<float>>(std::move(getter), std::move(setter), to), target, duration);
}

Tween TweenManager::To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       Vector3 to, float duration) {
    return Add(NewCore<ValueTween<Vector3>>(std::move(getter), std::move(setter), to), target, duration);
}

Tween TweenManager::To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                       float duration) {
    return Add(NewCore<ValueTween<Color>>(std::move(getter), std::move(setter), to), target, duration);
}

Sequence TweenManager::CreateSequence() {
    auto core = NewCore<SequenceCore>();
    tweens_.push_back(core);
    return Sequence(std::move(core));
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    // Bounded by the size at entry, so tweens made by a completion callback survive this call.
    std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenCore> t = tweens_[i];
        // Nested tweens are passed over: their sequence answers Targets for them, ends as a whole
        // and counts once.
        if (t->killed || t->nested || !t->Targets(target)) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenCore> t = tweens_[i];
        if (t->killed || t->nested) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

bool TweenManager::IsTweening(const Object* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [target](const std::shared_ptr<TweenCore>& t) {
        // Being in the list proves nothing, as killed tweens stay until the next sweep; the flags
        // decide. A paused tween still counts.
        return !t->killed && !t->nested && !t->complete && t->TargetAlive() && t->Targets(target);
    });
}

std::size_t TweenManager::ActiveCount() const {
    return std::size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
        return !t->killed && !t->nested && !t->complete && t->TargetAlive();
    }));
}

}  // namespace vantrell
