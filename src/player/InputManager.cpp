/*
 * Polls the primary pointer each frame and, while gameState is kGamePlaying, calls the player's
 * InTouch on held frames and TouchOver on release. The press frame only records the position, so
 * the first InTouch comes on a later frame. The player is looked up once, in Start.
 */
#include "player/InputManager.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"

namespace vantrell {

// ---------------------------------------------------------------- hooks

void InputManager::Awake() {
    instance = this;
    isInited = true;
}

void InputManager::Start() {
    touchStartPos = Vector2(0, 0);
    isMouseDown = false;
    playInstance = PlayerController1::Instance();
}

void InputManager::Update() { GetMouseEvent(); }

void InputManager::OnDestroy() {
    // If a newer instance has taken over, its statics are left alone.
    if (instance != this) return;
    instance = nullptr;
    isInited = false;
}

// ---------------------------------------------------------------- operations

void InputManager::GetMouseEvent() {
    const Input& in = engine().input();
    // A second finger freezes the pointer: nothing is taken and the world keeps what it was told.
    if (in.touchCount() >= 2) return;
    Vector2 pointer = in.mousePosition();
    if (in.GetMouseButtonDown(0)) {
        touchStartPos = pointer;
        isMouseDown = true;
    } else if (in.GetMouseButtonUp(0)) {
        touchStartPos = pointer;
        isMouseDown = false;
        HandleTouchOrMouseOver();
    } else if (in.GetMouseButton(0) && isMouseDown) {
        // Measured from the previous held frame, not from the press: the factor is 0.008 * 5 =
        // 0.04, so a move of 50 gives 2.
        Vector2 drag = (pointer - touchStartPos) * (inputSensity * 5);
        HandleTouchOrMouseOn(Vector3(drag.x, drag.y, 0));
        touchStartPos = pointer;
    }
}

void InputManager::HandleTouchOrMouseOn(Vector3 /*offset*/) {
    if (gameState != GameController::kGamePlaying) return;
    if (PlayerController1* player = playInstance.get()) player->InTouch();
}

void InputManager::HandleTouchOrMouseOver() {
    if (gameState != GameController::kGamePlaying) return;
    if (PlayerController1* player = playInstance.get()) player->TouchOver();
}

}  // namespace vantrell
