#pragma once
// The engine: owns every scene object, the clock, the shared random generator, the scenes and
// the subsystems, and runs one frame at a time in a fixed order:
//   1. queued native messages are delivered;
//   2. an async scene load whose work is done is finished;
//   3. input is sampled (and the widgets see it);
//   4. physics runs its fixed steps;
//   5. Start of components not yet started, then Update, in creation order;
//   6. timed routines resume, then tweens advance, then animators and particles, then audio;
//   7. LateUpdate;
//   8. objects destroyed during the frame go;
//   (9. rendering is the caller's, skipped headless).
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/ScratchVectors.h"
#include "engine/core/TraceEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TickList.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace vantrell {

class PhysicsWorld;
class TweenManager;
class Input;
class AudioSystem;
class RenderWorld;
class PreferenceStore;
class Resources;
class ShareSheet;

// Progress of an asynchronous scene load, polled by the game.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame of `dt` seconds.
    void Step(float dt);

    // ---------------------------------------------------------------- objects
    // A new object in the running world (or in the scene being built). Parent optional.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A template: never live, never updated; clone it with Instantiate.
    GameObject* CreateTemplate(std::string name);
    // Clones a whole tree with its components and field values; references inside the tree are
    // pointed at the clone. The clone is live and active as the original's active flags say.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Removes the object and its subtree at the end of the frame (at once when nothing runs).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    // First live object with this name, active in the hierarchy (as the usual engines find them).
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    // First live object active in the hierarchy that `match` accepts, in creation order.
    GameObject* FindObject(const std::function<bool(const GameObject&)>& match) const;
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t liveComponentCount() const { return liveComponents_; }

    // Delivers a named method with one text argument to a named scene object at once.
    // An unknown object or method gives a warning line and nothing else.
    bool SendMessage(std::string_view objectName, std::string_view method, std::string_view arg);
    // The same, queued from any thread and delivered at the start of the next frame in order.
    void PostMessage(std::string objectName, std::string method, std::string arg);

    // ---------------------------------------------------------------- scenes
    void RegisterScene(int index, SceneBuilder builder);
    // Loads at the start of the next frame.
    void LoadScene(int index);
    // Builds the scene now (used by the app to start, and by tests).
    void LoadSceneNow(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    int activeSceneIndex() const { return activeScene_; }
    // Fires with (index, "load-start" / "loaded").
    Event<int, std::string_view> sceneEvent;

    // ---------------------------------------------------------------- routines
    void StartRoutine(Component* owner, Routine routine);
    // Ends the routines of a component (its object was deactivated).
    void StopRoutinesOf(Component* owner);
    std::size_t routineCount() const { return routines_.size(); }

    // ---------------------------------------------------------------- services
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    AudioSystem& audio() { return *audio_; }
    RenderWorld& render() { return *render_; }
    PreferenceStore& store() { return *store_; }
    void SetStore(std::unique_ptr<PreferenceStore> store);
    Resources& resources() { return *resources_; }
    void SetResources(std::unique_ptr<Resources> resources);
    ShareSheet& shareSheet() { return *shareSheet_; }
    void SetShareSheet(std::unique_ptr<ShareSheet> sheet);

    // Hooks for layers above the scene: the widget toolkit sees input right after it is sampled.
    Event<> afterInput;
    // Observable events of the game for the trace ("coin", "pickup", "death", ...).
    Event<const TraceEvent&> trace;
    void Emit(const TraceEvent& e) { trace.Invoke(e); }

    // Fired once per frame after LateUpdate (the trace watches the world here).
    Event<> endOfFrame;

    // Whether a frame is being run (destroys are deferred while it is).
    bool inFrame() const { return inFrame_; }
    // Set by a host none of whose frames is ever drawn (headless, with no picture asked for):
    // work that only changes how the world would look (particles, the character's pose) may
    // then be left out. Nothing the game's rules read may depend on it.
    void SetUnseen(bool unseen) { unseen_ = unseen; }
    bool unseen() const { return unseen_; }
    // Grows whenever a transform anywhere is hung elsewhere (made, cloned, destroyed included),
    // so what is worked out from the shape of the hierarchy can be kept until it changes.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

private:
    // The bookkeeping of objects, components and transforms is theirs to call.
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Counts every change of a transform's parent; the transforms under the one that moved take
    // the new count as their stamp.
    std::uint64_t NoteReparented() { return ++hierarchyVersion_; }
    void RegisterLive(Component* c);
    // A component may be ready to start: it went live, was enabled, or its object was activated.
    // Only those noted are looked at by the next start step (ones not live or started already
    // are not waiting, and need no note).
    void NoteStartable(const Component* c) {
        if (c->tickSeq_ != 0 && !c->started_) startable_.push_back(c->tickSeq_);
    }
    void Awaken(GameObject* root);

    struct RunningRoutine {
        Ref<Component> owner;
        Routine::Handle handle;
        long suspendFrame;
    };
    struct PendingLoad {
        int index;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
    };

    void DeliverMessages();
    void AdvanceSceneLoad();
    void RunStartsAndUpdates();
    // The components started just now join the lists of those with an Update and a LateUpdate.
    void JoinStarted();
    // Moves the notes taken during a Start that stand after `done` and not after `last` among
    // those the start step has yet to look at (from index `from` on).
    void TakeNotesAfter(std::uint64_t done, std::uint64_t last, std::size_t from);
    // A live component goes: it leaves every list the frame walks.
    void Forget(Component* c);
    void RunRoutines();
    void RunLateUpdates();
    // Calls Update (or LateUpdate) of the updating components that have it.
    template <bool Late>
    void RunUpdating();
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void WakeObject(GameObject* object);
    void PerformLoad(int index);
    void ResumeRoutine(RunningRoutine& r);
    GameObject* CloneTree(const GameObject* src, Transform* parent, CloneContext& ctx);
    // A copy of a name or tag, in the room of one a destroyed object left when it is too long to
    // be kept in place; and where such room is kept.
    std::string CopyText(const std::string& text);
    void KeepRoom(std::string& text);

    Time time_;
    Random random_;
    ObjectList objects_;
    // What the frame calls of the live components, each in the order they went live: those not
    // started yet, and the started ones with an Update, and with a LateUpdate, of their own (most
    // components, colliders and markers, have neither). Kept up to date as components go live,
    // start, turn out to lack a hook, and go; `justStarted_` holds those started in this frame's
    // start step until they join the other two.
    TickList starting_;
    TickList justStarted_;
    TickList updating_;
    TickList lateUpdating_;
    std::uint64_t tickSeq_ = 0;
    std::size_t liveComponents_ = 0;
    // The numbers of the waiting components that may have become ready since the last look (with
    // repeats): a component waiting on an inactive object (a hidden pickup, a pooled effect) can
    // start only once it went live, or it or its object turned on since, and each of those notes
    // it; so the start step reads the noted ones alone, and never all those waiting. `readyNow_`
    // holds the notes the running start step works through, in order.
    std::vector<std::uint64_t> startable_;
    std::vector<std::uint64_t> readyNow_;
    // Lists lent to the work on trees of objects (cloning, waking, destroying), kept between frames.
    ScratchVectors<GameObject*> objectLists_;
    ScratchVectors<Ref<GameObject>> objectRefLists_;
    ScratchVectors<Ref<Component>> componentRefLists_;
    ScratchVectors<CloneContext::Pair> clonePairs_;
    ScratchVectors<RefBase*> cloneRefs_;
    std::vector<std::string> spareTexts_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<RunningRoutine> routines_;
    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int buildingScene_ = -1;
    std::vector<Ref<GameObject>> builtDuringLoad_;
    // Loads asked for and not yet done, oldest first. Each request's operation completes when its
    // load does: a second request never leaves the first one's waiting for ever.
    std::deque<PendingLoad> pendingLoads_;
    int pendingSyncLoad_ = -1;
    std::mutex messageMutex_;
    // Set (under the lock) whenever a message is queued; read without it once a frame.
    std::atomic<bool> messagesWaiting_{false};
    using Message = std::tuple<std::string, std::string, std::string>;
    std::vector<Message> messages_;
    std::vector<Message> delivering_;
    bool inFrame_ = false;
    bool unseen_ = false;
    bool firstFrame_ = true;
    std::uint64_t hierarchyVersion_ = 0;

    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RenderWorld> render_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<ShareSheet> shareSheet_;
};

}  // namespace vantrell
