#pragma once
// Turns the one finger (the primary pointer) into the two calls that drive a run: finger held
// and finger lifted. It does not steer: the drag offset it works out is handed on unread.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

class PlayerController1;

class InputManager : public Behaviour<InputManager> {
public:
    static InputManager* Instance() { return instance; }
    static bool IsInited() { return instance != nullptr && isInited; }

    Ref<PlayerController1> playInstance;
    Vector2 touchStartPos;
    bool isMouseDown = false;
    float inputSensity = 0.008f;
    // Calls go on only while this is GameController::kGamePlaying; nothing in the game changes it.
    int gameState = 1;

    // Hooks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Operations.
    void GetMouseEvent();
    void HandleTouchOrMouseBegin() {}
    void HandleTouchOrMouseOn(Vector3 offset);
    void HandleTouchOrMouseOver();

private:
    static inline InputManager* instance = nullptr;
    static inline bool isInited = false;
};

}  // namespace vantrell
