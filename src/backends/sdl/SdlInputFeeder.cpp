/*
 * Turns SDL mouse, key and touch events into calls on one shared pointer, with positions converted
 * to canvas pixels. Feed picks the handler by event type and reports whether the event was taken,
 * so the caller can pass on the rest. The letterbox needs the window's size before positions mean
 * anything.
 */
#include "backends/sdl/SdlInputFeeder.h"

#include <SDL.h>


namespace vantrell {

Vector2 SdlInputFeeder::FingerToCanvas(Vector2 f) const {
    // Fingers arrive as fractions from 0 to 1, so they are scaled to the drawable first: in 800 by
    // 600, (0.5, 0.25) becomes (400, 150).
    return letterbox_.ToCanvas({f.x * float(letterbox_.drawableWidth()), f.y * float(letterbox_.drawableHeight())});
}

void SdlInputFeeder::MouseButton(bool down, Vector2 point) { pointer_.MouseButton(down, letterbox_.ToCanvas(point)); }

void SdlInputFeeder::MouseMotion(Vector2 point) { pointer_.MouseMotion(letterbox_.ToCanvas(point)); }

void SdlInputFeeder::SpaceKey(bool down) { pointer_.Key(down); }

void SdlInputFeeder::FingerDown(long long id, Vector2 fraction) {
    // Counted before the call, so the first finger reports 1.
    pointer_.FingerDown(id, FingerToCanvas(fraction), ++fingers_);
}

void SdlInputFeeder::FingerMotion(long long id, Vector2 fraction) { pointer_.FingerMotion(id, FingerToCanvas(fraction)); }

void SdlInputFeeder::FingerUp(long long id, Vector2 fraction) {
    // A lift that arrives after ReleaseAll finds 0 here and must not take the count negative.
    if (fingers_ > 0) --fingers_;
    pointer_.FingerUp(id, FingerToCanvas(fraction), fingers_);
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
            // Repeats of a held key are consumed but not passed on.
            if (!e.key.repeat) SpaceKey(e.type == SDL_KEYDOWN);
            return true;
        case SDL_FINGERDOWN: FingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); return true;
        case SDL_FINGERMOTION: FingerMotion(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); return true;
        case SDL_FINGERUP: FingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); return true;
        default: return false;
    }
}

void SdlInputFeeder::ReleaseAll() {
    fingers_ = 0;
    pointer_.ReleaseAll();
}

}  // namespace vantrell
