#include "engine/scene/Engine.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/host/PreferenceStore.h"
#include "engine/host/Resources.h"
#include "engine/host/ShareSheet.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/tween/TweenManager.h"

namespace vantrell {

namespace {
// Frames an asynchronous load takes before it finishes, so its progress is seen to move.
constexpr int kAsyncLoadFrames = 3;
// Tolerance for "the wait has run its full length" against accumulated frame times.
constexpr double kWaitEpsilon = 1e-6;
// Long names and tags of destroyed objects kept for the clones made after them.
constexpr std::size_t kSpareTexts = 256;
// What a text holds without room of its own.
const std::size_t kInPlaceText = std::string().capacity();
}  // namespace

Engine::Engine()
    : physics_(std::make_unique<PhysicsWorld>(*this)),
      tweens_(std::make_unique<TweenManager>(*this)),
      input_(std::make_unique<Input>(*this)),
      audio_(std::make_unique<AudioSystem>(*this)),
      render_(std::make_unique<RenderWorld>(*this)),
      store_(MakeMemoryStore()),
      resources_(std::make_unique<Resources>("assets")),
      shareSheet_(std::make_unique<ShareSheet>()) {
    // Room for the routines a scene runs at once (effects, timers, panels), so starting one seldom grows it.
    routines_.reserve(64);
    pendingDestroy_.reserve(64);
    spareTexts_.reserve(kSpareTexts);
    pendingComponentDestroy_.reserve(16);
    // Room for the notes of the busiest frame (a scene's worth of components going live at once
    // grows them once), so a steady frame's notes take nothing from the heap.
    startable_.reserve(1024);
    readyNow_.reserve(1024);
}

Engine::~Engine() {
    // Components may reach their subsystems in OnDestroy; objects go first.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    for (GameObject* root : roots) DestroyNow(root);
}

void Engine::SetStore(std::unique_ptr<PreferenceStore> store) { store_ = std::move(store); }
void Engine::SetResources(std::unique_ptr<Resources> resources) { resources_ = std::move(resources); }
void Engine::SetShareSheet(std::unique_ptr<ShareSheet> sheet) { shareSheet_ = std::move(sheet); }

// ---------------------------------------------------------------- frame

void Engine::Step(float dt) {
    if (!firstFrame_) time_.time_ += double(time_.deltaTime_);
    firstFrame_ = false;
    time_.deltaTime_ = dt;
    inFrame_ = true;

    DeliverMessages();
    AdvanceSceneLoad();
    input_->Sample();
    afterInput.Invoke();
    physics_->Simulate(dt);
    RunStartsAndUpdates();
    RunRoutines();
    tweens_->Advance(dt);
    render_->Advance(dt);
    audio_->Advance(dt);
    RunLateUpdates();
    FlushDestroyed();
    endOfFrame.Invoke();

    inFrame_ = false;
    ++time_.frameCount_;
}

void Engine::DeliverMessages() {
    // The two lists trade places and keep their room, so a frame with no message (or with as
    // many as before) allocates nothing; a message posted while these are delivered waits for
    // the next frame. Most frames have none, and see so without taking the lock.
    if (!messagesWaiting_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(messageMutex_);
        messagesWaiting_.store(false, std::memory_order_relaxed);
        if (messages_.empty()) return;
        delivering_.swap(messages_);
    }
    for (auto& [object, method, arg] : delivering_) SendMessage(object, method, arg);
    delivering_.clear();
}

void Engine::AdvanceSceneLoad() {
    if (pendingSyncLoad_ >= 0) {
        int index = std::exchange(pendingSyncLoad_, -1);
        PerformLoad(index);
    }
    if (pendingLoads_.empty()) return;
    PendingLoad& next = pendingLoads_.front();
    if (next.framesLeft > 0) {
        --next.framesLeft;
        next.op->progress = 0.9f * float(kAsyncLoadFrames - next.framesLeft) / float(kAsyncLoadFrames);
        return;
    }
    PendingLoad load = std::move(next);
    pendingLoads_.pop_front();
    PerformLoad(load.index);
    load.op->progress = 1.0f;
    load.op->isDone = true;
}

namespace {

// isActiveAndEnabled(), for the frame loops that ask it of every component, and the same of a
// component whose object is not being destroyed.
bool Enabled(const Component* c) {
    const GameObject* o = c->gameObject();
    return c->enabled() && o && o->activeInHierarchy() && o->isLive();
}
bool Runs(const Component* c) { return Enabled(c) && !c->gameObject()->isDestroyed(); }

}  // namespace

void Engine::RunStartsAndUpdates() {
    // No list is being walked here: the holes left since they were last closed may be.
    starting_.Tidy();
    updating_.Tidy();
    lateUpdating_.Tidy();
    // The waiting components are looked at in the order they went live, each at most once; those
    // that go live from here on wait for the next frame, as they always have. One noted during the
    // step (a Start turned it on) is looked at in this step when it stands later in the order than
    // the one started, and otherwise in the next, just as a walk over every waiting one would.
    if (!startable_.empty() && starting_.empty()) startable_.clear();
    if (!startable_.empty()) {
        const std::uint64_t last = starting_.seqAt(starting_.size() - 1);
        readyNow_.swap(startable_);
        startable_.clear();
        std::sort(readyNow_.begin(), readyNow_.end());
        std::uint64_t done = 0;
        std::size_t next = 0;
        for (std::size_t k = 0; k < readyNow_.size(); ++k) {
            const std::uint64_t seq = readyNow_[k];
            if (seq <= done) continue;
            if (seq > last) {
                startable_.push_back(seq);
                continue;
            }
            done = seq;
            const std::size_t i = starting_.IndexOf(seq, next);
            if (i == starting_.size()) continue;
            next = i + 1;
            Component* c = starting_[i];
            if (c && !c->started_ && Enabled(c)) {
                c->started_ = true;
                starting_.DropAt(i, c);
                justStarted_.Append(c->tickSeq_, c);
                c->Start();
                TakeNotesAfter(done, last, k + 1);
            }
        }
        readyNow_.clear();
    }
    // Those started just now update in this frame too.
    JoinStarted();
    RunUpdating<false>();
}

void Engine::TakeNotesAfter(std::uint64_t done, std::uint64_t last, std::size_t from) {
    // Notes taken during a Start of components still ahead in this step join those yet to be
    // looked at, in order; the others wait for the next step.
    std::size_t kept = 0;
    bool joined = false;
    for (std::uint64_t seq : startable_) {
        if (seq > done && seq <= last) {
            readyNow_.push_back(seq);
            joined = true;
        } else {
            startable_[kept++] = seq;
        }
    }
    startable_.resize(kept);
    if (joined) std::sort(readyNow_.begin() + std::ptrdiff_t(from), readyNow_.end());
}

void Engine::JoinStarted() {
    // Whether they have the hooks is read once every Start of the step has run, as it always was.
    for (std::size_t i = 0; i < justStarted_.size(); ++i) {
        Component* c = justStarted_[i];
        if (!c) continue;
        const std::uint64_t seq = justStarted_.seqAt(i);
        if (c->hasUpdate_) updating_.Insert(seq, c);
        if (c->hasLateUpdate_) lateUpdating_.Insert(seq, c);
    }
    justStarted_.Clear();
}

void Engine::RunLateUpdates() { RunUpdating<true>(); }

template <bool Late>
void Engine::RunUpdating() {
    TickList& list = Late ? lateUpdating_ : updating_;
    // Members that go during the walk leave holes; nothing joins until the next frame's start step.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !(Late ? c->hasLateUpdate_ : c->hasUpdate_) || !Runs(c)) continue;
        if constexpr (Late)
            c->LateUpdate();
        else
            c->Update();
        // One that turned out to have no such hook leaves the list (unless it went meanwhile).
        if (list[i] == c && !(Late ? c->hasLateUpdate_ : c->hasUpdate_)) list.DropAt(i, c);
    }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    raw->self_ = std::prev(objects_.end());
    raw->sceneIndex_ = buildingScene_ >= 0 ? buildingScene_ : activeScene_;
    if (parent) {
        raw->template_ = parent->gameObject()->template_;
        raw->transform_->SetParent(parent, false);
    }
    if (raw->template_) return raw;
    if (buildingScene_ >= 0 || (parent && !parent->gameObject()->live_)) {
        // Made live when the scene (or the tree) is complete, so fields are set before Awake.
        if (buildingScene_ >= 0) builtDuringLoad_.push_back(raw);
        return raw;
    }
    raw->live_ = true;
    return raw;
}

GameObject* Engine::CreateTemplate(std::string name) {
    GameObject* raw = CreateObject(std::move(name));
    raw->template_ = true;
    raw->live_ = false;
    std::erase_if(builtDuringLoad_, [raw](const Ref<GameObject>& r) { return r.get() == raw; });
    return raw;
}

std::string Engine::CopyText(const std::string& text) {
    if (text.size() <= kInPlaceText || spareTexts_.empty() || spareTexts_.back().capacity() < text.size())
        return text;
    std::string room = std::move(spareTexts_.back());
    spareTexts_.pop_back();
    room.assign(text);
    return room;
}

void Engine::KeepRoom(std::string& text) {
    if (text.capacity() > kInPlaceText && spareTexts_.size() < kSpareTexts) spareTexts_.push_back(std::move(text));
}

GameObject* Engine::CloneTree(const GameObject* src, Transform* parent, CloneContext& ctx) {
    auto obj = std::make_unique<GameObject>(*this, CopyText(src->name));
    GameObject* dst = obj.get();
    objects_.push_back(std::move(obj));
    dst->self_ = std::prev(objects_.end());
    dst->sceneIndex_ = buildingScene_ >= 0 ? buildingScene_ : activeScene_;
    if (src->tag.size() > kInPlaceText)
        dst->tag = CopyText(src->tag);
    else
        dst->tag = src->tag;
    dst->layer = src->layer;
    dst->activeSelf_ = src->activeSelf_;
    dst->template_ = parent && parent->gameObject()->template_;
    Transform* st = src->transform_;
    Transform* dt = dst->transform_;
    dt->localPosition_ = st->localPosition_;
    dt->localRotation_ = st->localRotation();
    dt->localScale_ = st->localScale_;
    if (parent) dt->Attach(parent);
    dt->children_.reserve(st->children_.size());
    ctx.Map(src, dst);
    ctx.Map(st, dt);
    for (std::size_t i = 1; i < src->components_.size(); ++i) {
        auto clone = src->components_[i]->Clone();
        ctx.Map(src->components_[i].get(), clone.get());
        dst->Attach(std::move(clone));
    }
    for (Transform* child : st->children_) CloneTree(child->gameObject(), dt, ctx);
    return dst;
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original is none");
        return nullptr;
    }
    // A parent inside the original's own tree would be met again while that tree is copied, and
    // the copy would copy itself without end: copy it unattached, then hang it there.
    bool intoItself = parent && parent->IsChildOf(original->transform());
    GameObject* root;
    {
        ScratchVectors<CloneContext::Pair>::Lease pairs(clonePairs_);
        ScratchVectors<RefBase*>::Lease refs(cloneRefs_);
        CloneContext ctx(*pairs, *refs);
        root = CloneTree(original, intoItself ? nullptr : parent, ctx);
        ctx.Remap();
    }
    ScratchVectors<GameObject*>::Lease lease(objectLists_);
    std::vector<GameObject*>& tree = *lease;
    if (intoItself) {
        root->transform_->Attach(parent);
        tree.push_back(root);
        for (std::size_t i = 0; i < tree.size(); ++i) {
            tree[i]->template_ = parent->gameObject()->template_;
            for (Transform* c : tree[i]->transform_->children_) tree.push_back(c->gameObject());
        }
    }
    // Active flags of the clone's tree follow its new parent.
    std::vector<GameObject*>& stack = tree;
    stack.assign(1, root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        Transform* p = o->transform_->parent_;
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
        for (Transform* c : o->transform_->children_) stack.push_back(c->gameObject());
    }
    if (root->template_) return root;
    if (buildingScene_ >= 0 || (parent && !parent->gameObject()->live_)) {
        if (buildingScene_ >= 0) {
            std::vector<GameObject*>& order = tree;
            order.assign(1, root);
            for (std::size_t i = 0; i < order.size(); ++i) {
                builtDuringLoad_.push_back(order[i]);
                for (Transform* c : order[i]->transform_->children_) order.push_back(c->gameObject());
            }
        }
        return root;
    }
    Awaken(root);
    return root;
}

GameObject* Engine::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    GameObject* o = Instantiate(original, parent);
    if (o) {
        o->transform()->SetPosition(position);
        o->transform()->SetRotation(rotation);
    }
    return o;
}

void Engine::RegisterLive(Component* c) {
    // An object's own transform (the one component whose transform is itself) has no hooks.
    if (c == c->transform_) return;
    c->tickSeq_ = ++tickSeq_;
    ++liveComponents_;
    starting_.Append(c->tickSeq_, c);
    NoteStartable(c);
}

void Engine::Forget(Component* c) {
    const std::uint64_t seq = c->tickSeq_;
    if (seq == 0) return;
    c->tickSeq_ = 0;
    --liveComponents_;
    if (!c->started_) {
        starting_.Drop(seq, c);
        return;
    }
    if (!justStarted_.empty()) justStarted_.Drop(seq, c);
    updating_.Drop(seq, c);
    lateUpdating_.Drop(seq, c);
}

void Engine::Awaken(GameObject* root) {
    // Pre-order: parents before children, components in the order they were added.
    ScratchVectors<GameObject*>::Lease lease(objectLists_);
    std::vector<GameObject*>& order = *lease;
    order.push_back(root);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (Transform* c : order[i]->transform_->children_) order.push_back(c->gameObject());
    for (GameObject* o : order) {
        if (o->live_ || o->template_) continue;
        o->live_ = true;
        for (auto& c : o->components_) RegisterLive(c.get());
    }
    ScratchVectors<Ref<GameObject>>::Lease refLease(objectRefLists_);
    std::vector<Ref<GameObject>>& refs = *refLease;
    refs.assign(order.begin(), order.end());
    for (auto& ref : refs)
        if (GameObject* o = ref.get()) WakeObject(o);
}

void Engine::WakeObject(GameObject* o) {
    // A hook may deactivate or destroy the object; stop at once when it does.
    Ref<GameObject> alive(o);
    for (std::size_t i = 0; alive && i < o->components_.size(); ++i) {
        if (!o->activeInHierarchy_ || o->destroyed_) return;
        Component* c = o->components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (alive && c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    if (!inFrame_) {
        DestroyNow(object);
        return;
    }
    // Marked at once so physics and finders skip it for the rest of the frame.
    ScratchVectors<GameObject*>::Lease lease(objectLists_);
    std::vector<GameObject*>& stack = *lease;
    stack.push_back(object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        // No longer updated, so no longer turned; it may still be read until it goes.
        if (o->transform_->stale_ & Transform::kTurnOwed) o->transform_->deferredTurn_->StopOwing();
        for (Transform* c : o->transform_->children_) stack.push_back(c->gameObject());
    }
    pendingDestroy_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component) return;
    if (auto* t = dynamic_cast<Transform*>(component)) {
        Destroy(t->gameObject());
        return;
    }
    pendingComponentDestroy_.push_back(component);
    if (!inFrame_) FlushDestroyed();
}

void Engine::FlushDestroyed() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // Taken out by trading places with a lent list: both keep their room.
        ScratchVectors<Ref<GameObject>>::Lease objects(objectRefLists_);
        objects->swap(pendingDestroy_);
        for (auto& ref : *objects)
            if (GameObject* o = ref.get()) DestroyNow(o);
        ScratchVectors<Ref<Component>>::Lease comps(componentRefLists_);
        comps->swap(pendingComponentDestroy_);
        for (auto& ref : *comps) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject* o = c->gameObject();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->Expire();
            Forget(c);
            std::erase_if(o->components_, [c](auto& p) { return p.get() == c; });
            o->ForgetLookup();
        }
    }
}

void Engine::DestroyNow(GameObject* object) {
    ScratchVectors<GameObject*>::Lease lease(objectLists_);
    std::vector<GameObject*>& order = *lease;
    order.push_back(object);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (Transform* c : order[i]->transform_->children_) order.push_back(c->gameObject());
    for (GameObject* o : order) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* o : order)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
    object->transform_->Attach(nullptr);
    for (GameObject* o : order) {
        for (auto& c : o->components_) {
            c->Expire();
            Forget(c.get());
        }
        o->Expire();
    }
    // Children first, so no transform outlives the parent that lists it.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        KeepRoom((*it)->name);
        KeepRoom((*it)->tag);
        objects_.erase((*it)->self_);
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->transform()->root()->gameObject()->survivesLoad_ = true;
}

GameObject* Engine::Find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (auto& o : objects_) {
        if (!o->live_ || o->destroyed_ || !o->activeInHierarchy_ || o->name != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (o->transform_->parent_) continue;
        if (Transform* t = o->transform_->Find(name.substr(slash + 1)))
            if (t->gameObject()->activeInHierarchy_) return t->gameObject();
    }
    return nullptr;
}

GameObject* Engine::FindObject(const std::function<bool(const GameObject&)>& match) const {
    for (auto& o : objects_)
        if (o->live_ && !o->destroyed_ && o->activeInHierarchy_ && match(*o)) return o.get();
    return nullptr;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
    for (auto& o : objects_)
        if (o->live_ && !o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

bool Engine::SendMessage(std::string_view objectName, std::string_view method, std::string_view arg) {
    GameObject* target = Find(objectName);
    if (!target) {
        Log::Warningf("SendMessage: no object named \"{}\" for \"{}\"", Printable(objectName, 60), Printable(method, 60));
        return false;
    }
    if (!target->SendMessage(method, arg)) {
        Log::Warningf("SendMessage: \"{}\" has no method \"{}\"", Printable(objectName, 60), Printable(method, 60));
        return false;
    }
    return true;
}

void Engine::PostMessage(std::string objectName, std::string method, std::string arg) {
    std::lock_guard lock(messageMutex_);
    messages_.emplace_back(std::move(objectName), std::move(method), std::move(arg));
    messagesWaiting_.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void Engine::LoadScene(int index) {
    sceneEvent.Invoke(index, "load-start");
    pendingSyncLoad_ = index;
}

void Engine::LoadSceneNow(int index) {
    sceneEvent.Invoke(index, "load-start");
    PerformLoad(index);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int index) {
    // A request for the scene already last in line joins that load: loading it twice in a row
    // would only throw away the first world. Another scene waits its turn.
    if (!pendingLoads_.empty() && pendingLoads_.back().index == index) return pendingLoads_.back().op;
    sceneEvent.Invoke(index, "load-start");
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back(PendingLoad{index, op, kAsyncLoadFrames});
    return op;
}

void Engine::PerformLoad(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        Log::Errorf("LoadScene: no scene with index {}", index);
        return;
    }
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
        if (!o->transform_->parent_ && !o->survivesLoad_) doomed.push_back(o.get());
    bool wasInFrame = inFrame_;
    inFrame_ = false;
    for (GameObject* o : doomed) DestroyNow(o);
    inFrame_ = wasInFrame;

    buildingScene_ = index;
    builtDuringLoad_.clear();
    it->second(*this);
    buildingScene_ = -1;
    activeScene_ = index;
    auto built = std::move(builtDuringLoad_);
    builtDuringLoad_.clear();
    std::vector<GameObject*> roots;
    for (auto& ref : built) {
        GameObject* o = ref.get();
        if (!o || o->template_ || o->destroyed_) continue;
        o->live_ = true;
        for (auto& c : o->components_) RegisterLive(c.get());
    }
    for (auto& ref : built) {
        GameObject* o = ref.get();
        if (o && !o->template_ && !o->destroyed_) WakeObject(o);
    }
    sceneEvent.Invoke(index, "loaded");
}

// ---------------------------------------------------------------- routines

void Engine::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    RunningRoutine r{Ref<Component>(owner), h, time_.frameCount_};
    ResumeRoutine(r);
    if (r.handle) routines_.push_back(std::move(r));
}

void Engine::ResumeRoutine(RunningRoutine& r) {
    Routine::Handle h = r.handle;
    h.resume();
    if (h.done()) {
        h.destroy();
        r.handle = {};
        return;
    }
    auto& p = h.promise();
    if (p.startPending) {
        p.startPending = false;
        p.waitStart = time_.time();
    }
    r.suspendFrame = time_.frameCount_;
}

void Engine::StopRoutinesOf(Component* owner) {
    for (auto& r : routines_)
        if (r.owner.get() == owner) r.owner = nullptr;
}

void Engine::RunRoutines() {
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RunningRoutine r = routines_[i];
        if (!r.handle) continue;
        Component* owner = r.owner.get();
        if (!owner || !owner->gameObject()->activeInHierarchy() || owner->gameObject()->isDestroyed()) {
            routines_[i].handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        if (r.suspendFrame >= time_.frameCount_) continue;
        auto& p = r.handle.promise();
        bool due = false;
        switch (p.kind) {
            case Routine::WaitKind::Seconds: due = time_.time() + kWaitEpsilon >= p.waitStart + p.waitSeconds; break;
            case Routine::WaitKind::Frame:
            case Routine::WaitKind::None: due = true; break;
            case Routine::WaitKind::Predicate: due = !p.predicate || p.predicate(); break;
        }
        if (!due) continue;
        ResumeRoutine(r);
        routines_[i].handle = r.handle;
        routines_[i].suspendFrame = r.suspendFrame;
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

}  // namespace vantrell
