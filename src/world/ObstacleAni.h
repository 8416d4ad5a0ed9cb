#pragma once
// A tiny animator the combinations put on their hazards and coins: a swing out along the
// object's own forward axis and back, a spin about its own up axis, or both when two of them sit
// on one object.
//
// There are a couple of hundred of them in a run at any time, so one under a combination does
// not take a turn of its own in the frame: the combination (ToolCombineItem) steps all of its
// animators in one loop, at its own turn, which comes before theirs, and nothing else in the
// frame touches what they move. One under no combination updates itself.
#include <span>

#include "engine/scene/GameObject.h"

namespace vantrell {

class ToolCombineItem;

class ObstacleAni : public Behaviour<ObstacleAni> {
public:
    // Hooks.
    void Start() override;
    void Update() override;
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
    void SetRotateState(int value) { rotateState = value; }

private:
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
};

}  // namespace vantrell
