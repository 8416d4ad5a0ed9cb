#pragma once
// A tiny animator the combinations put on their hazards and coins: a swing out along the
// object's own forward axis and back, a spin about its own up axis, or both when two of them sit
// on one object.
#include "engine/scene/GameObject.h"

namespace vantrell {

class ObstacleAni : public Behaviour<ObstacleAni> {
public:
    // Hooks.
    void Update() override;

    // Properties. Writing 1 to MoveState records the swing ends from where the object stands.
    int MoveState() const { return moveState; }
    void SetMoveState(int value);
    int RotateState() const { return rotateState; }
    void SetRotateState(int value) { rotateState = value; }

private:
    float rotateSpeed = 200;
    float forwardMoveSpeed = 2;
    float forward_bacak_min = 0;
    float forward_bacak_max = 0;
    float moveOffset = 4;
    bool isMoveForward = true;
    int moveState = 0;
    int rotateState = 0;
    // The last frame's spin, kept for the next.
    float spinDegrees_ = 0;
    Quaternion spinTurn_;
};

}  // namespace vantrell
