#include "backends/sdl/SdlInputFeeder.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace vantrell {

void SdlInputFeeder::Press(Vector2 canvas) {
    last_ = canvas;
    if (held()) {
        input_.FeedMove(canvas);
        return;
    }
    input_.FeedPress(canvas);
}

void SdlInputFeeder::Release() {
    if (!held()) input_.FeedRelease(last_);
}

Vector2 SdlInputFeeder::FingerToCanvas(Vector2 f) const {
    return letterbox_.ToCanvas({f.x * float(letterbox_.drawableWidth()), f.y * float(letterbox_.drawableHeight())});
}

void SdlInputFeeder::MouseButton(bool down, Vector2 point) {
    Vector2 at = letterbox_.ToCanvas(point);
    if (down) {
        if (mouse_) return;
        Press(at);
        mouse_ = true;
        return;
    }
    if (!mouse_) return;
    last_ = at;
    mouse_ = false;
    Release();
}

void SdlInputFeeder::MouseMotion(Vector2 point) {
    last_ = letterbox_.ToCanvas(point);
    if (!finger_) input_.FeedMove(last_);
}

void SdlInputFeeder::SpaceKey(bool down) {
    if (down == space_) return;
    if (down) {
        Press(last_);
        space_ = true;
        return;
    }
    space_ = false;
    Release();
}

void SdlInputFeeder::FingerDown(long long id, Vector2 fraction) {
    input_.FeedTouchCount(++fingers_);
    if (finger_) return;
    Press(FingerToCanvas(fraction));
    finger_ = true;
    fingerId_ = id;
}

void SdlInputFeeder::FingerMotion(long long id, Vector2 fraction) {
    if (!finger_ || id != fingerId_) return;
    last_ = FingerToCanvas(fraction);
    input_.FeedMove(last_);
}

void SdlInputFeeder::FingerUp(long long id, Vector2 fraction) {
    if (fingers_ > 0) --fingers_;
    input_.FeedTouchCount(fingers_);
    if (!finger_ || id != fingerId_) return;
    last_ = FingerToCanvas(fraction);
    finger_ = false;
    Release();
}

bool SdlInputFeeder::Feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch screen also sends each finger as a mouse: the finger events count.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            MouseButton(e.type == SDL_MOUSEBUTTONDOWN, {float(e.button.x), float(e.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            MouseMotion({float(e.motion.x), float(e.motion.y)});
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym != SDLK_SPACE) return false;
            if (!e.key.repeat) SpaceKey(e.type == SDL_KEYDOWN);
            return true;
        case SDL_FINGERDOWN: FingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); return true;
        case SDL_FINGERMOTION: FingerMotion(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); return true;
        case SDL_FINGERUP: FingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); return true;
        default: return false;
    }
}

void SdlInputFeeder::ReleaseAll() {
    bool was = held();
    mouse_ = space_ = finger_ = false;
    fingers_ = 0;
    input_.FeedTouchCount(0);
    if (was) input_.FeedRelease(last_);
}

}  // namespace vantrell
