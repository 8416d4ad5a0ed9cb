#pragma once
// A tiny animator the combinations put on their hazards and coins: a swing out along the
// object's own forward axis and back, a spin about its own up axis, or both when two of them sit
// on one object.
//
// There are a couple of hundred of them in a run at any time, so one under a combination does
// not take a turn of its own in the frame: the combination (ToolCombineItem) steps all of its
// animators in one loop, at its own turn, which comes before theirs, and nothing else in the
// frame touches what they move. One under no combination updates itself.
//
// Most of them only spin, and almost nothing ever looks at a spinning coin: one that spins alone
// on its object is not stepped at all but owes its turns (Transform::DeferTurn), counted by its
// combination's frames, and works them out, in order, when its transform is read. It owes a turn
// for exactly the frames it would have been stepped in: from the frame its combination takes it
// on, or the turns were last worked out, or it came back to life, until it is disabled,
// deactivated or destroyed. The turns are looked up in the spin its combination keeps
// (SpinSequence) while its rotation is found there.
#include <cstdint>
#include <span>

#include "engine/scene/GameObject.h"

namespace vantrell {

class ToolCombineItem;

class ObstacleAni : public Behaviour<ObstacleAni>, private DeferredTurn {
public:
    // Hooks.
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One frame of the swing and the spin, `dt` seconds long.
    void Animate(float dt);
    // One frame of each of `animators` that Runs, in order: a combination's loop, kept next to
    // Animate so the step is made in line.
    static void AnimateAll(std::span<ObstacleAni* const> animators, float dt);
    // Whether the frame would call this one's Update now: enabled, on a live object that is
    // active and not being destroyed.
    bool Runs() const {
        const GameObject* o = gameObject();
        return enabled() && o && o->activeInHierarchy() && o->isLive() && !o->isDestroyed();
    }

    // Properties. Writing 1 to MoveState records the swing ends from where the object stands.
    int MoveState() const { return moveState; }
    void SetMoveState(int value);
    int RotateState() const { return rotateState; }
    void SetRotateState(int value);

private:
    friend class ToolCombineItem;
    // Animate's body, made in line in the combination's loop.
    [[gnu::always_inline]] void Step(float dt);

    float rotateSpeed = 200;
    float forwardMoveSpeed = 2;
    float forward_bacak_min = 0;
    float forward_bacak_max = 0;
    float moveOffset = 4;
    bool isMoveForward = true;
    int moveState = 0;
    int rotateState = 0;
    // The combination stepping this one, set at Start (so a copy decides for itself).
    Ref<ToolCombineItem> driver_;
    // The last frame's spin, kept for the next, as the four columns that turn a rotation by it
    // (see ObstacleAni.cpp); no turn at first.
    float spinDegrees_ = 0;
    float spinColumns_[4][4] = {{0, 0, 0, 1}, {1, -0.0f, 0, -0.0f}, {0, 1, -0.0f, -0.0f}, {-0.0f, 0, 1, -0.0f}};

    // Whether it would turn and nothing else (the one kind whose turns may be owed).
    bool OnlySpins() const;
    // The combination's side of owing turns. Owe: this frame's turn, at `dt`, and those after
    // it are owed (it was expected to, and runs). Expect: it owes none now and owes the turns of
    // the frames after `now` (in its combination's count) once the next one comes. StepOneByOne:
    // what it owes is worked out and it is stepped every frame from now on.
    void Owe(float dt);
    void Expect(std::uint32_t now);
    void StepOneByOne();
    // DeferredTurn.
    Quaternion Settle(Quaternion from, std::uint32_t& turns) override;
    void StopOwing() override;

    // How its turns stand while they may be owed; a copy starts with none of it.
    struct Owing {
        bool deferred = false;  // its turns are owed rather than made, frame by frame
        bool owing = false;     // its transform owes the turns after `since`
        bool stopped = false;   // it stopped running: the turns owed end at `until`
        bool expected = false;  // in its combination's list of those to owe the next turn
        std::uint32_t since = 0, until = 0;
        // The turns made since it was taken on, while they are those of its combination's kept
        // spin (SpinSequence); -1 once they are not.
        std::int64_t turned = 0;
        Owing() = default;
        Owing(const Owing&) {}
        Owing& operator=(const Owing&) { return *this; }
    };
    Owing owing_;
};

}  // namespace vantrell
