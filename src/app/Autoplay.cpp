#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/AppOptions.h"
#include "app/ClickTarget.h"
#include "app/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "scenes/Scenes.h"
#include "world/RoadItem.h"

namespace vantrell {

namespace {
constexpr Vector2 kCanvasCentre{AppOptions::kCanvasWidth / 2.0f, AppOptions::kCanvasHeight / 2.0f};
// Only segments this far around the character are looked at for thorns.
constexpr float kSegmentWindowBelow = 25;
constexpr float kSegmentWindowAbove = 15;

// How often a button that is not there yet is looked for again.
constexpr double kLookAgainSeconds = 0.5;
}  // namespace

bool Autoplay::Button::Visible(Engine& engine, double now) {
    // Looking up by name walks every object, so a found button is kept and a missing one is
    // looked for only now and then.
    if (!button && now >= nextLook) {
        nextLook = now + kLookAgainSeconds;
        if (GameObject* p = engine.FindIncludingInactive(panel)) {
            panelObj = p;
            if (Transform* b = p->transform()->FindDeep(name)) button = b->gameObject();
        }
    }
    return button && button->activeInHierarchy();
}

bool Autoplay::Button::PanelOpen() const { return panelObj && panelObj->activeInHierarchy(); }

// Mixed so its draws do not repeat the shared generator's, which the same seed starts.
Autoplay::Autoplay(std::uint64_t seed) : rng_(seed ^ 0x9E3779B97F4A7C15ull) {}

void Autoplay::BeforeFrame(Engine& engine) {
    if (releasePending_) {
        engine.input().FeedRelease();
        releasePending_ = false;
        held_ = false;
        return;
    }
    double now = FrameClock::NextFrameTime(engine);
    GameController* gc = GameController::Instance();
    if (gc != world_.get()) {
        world_ = gc;
        worldSeenAt_ = now;
        startedThisWorld_ = false;
        wallZ_ = -1e9f;
        if (held_) Release(engine);
    }
    if (DriveScreens(engine, now)) return;
    if (!gc) {
        if (!loadAsked_ && now >= kLoadFallback && engine.activeSceneIndex() != kMainSceneIndex) {
            loadAsked_ = true;
            engine.LoadSceneAsync(kMainSceneIndex);
        }
        return;
    }
    if (gc->GameState() == 0) {
        if (held_) Release(engine);
        // Until the menu exists the run is started the way its start button will.
        startButton_.Visible(engine, now);
        bool screens = bool(startButton_.panelObj);
        if (!screens && !startedThisWorld_ && now >= worldSeenAt_ + kStartDelay) {
            startedThisWorld_ = true;
            gc->ChangeCiniCamera1();
        }
        return;
    }
    if (gc->GameState() != 1) {
        if (held_) Release(engine);
        return;
    }
    DriveRun(engine, now);
}

bool Autoplay::DriveScreens(Engine& engine, double now) {
    // A held finger is lifted first; the button is pressed on the next frame.
    auto click = [&](const char* path) {
        if (held_) {
            Release(engine);
            return true;
        }
        if (auto at = ClickTarget(engine, path)) Click(engine, *at);
        return true;
    };
    if (startButton_.Visible(engine, now) && now >= worldSeenAt_ + kStartDelay) return click("MainPanel/GameStartBtn");
    if (guideButton_.Visible(engine, now)) return click("InGamePanel/DirectorBtn");
    bool restart = restartButton_.Visible(engine, now);
    bool over = restartButton_.PanelOpen();
    if (over != overPanelOpen_) {
        overPanelOpen_ = over;
        overPanelAt_ = now;
    }
    if (over && restart && now >= overPanelAt_ + kRestartDelay) {
        if (!held_) overPanelAt_ = now + 1e9;  // once per opening
        return click("OverPanel/RestartBtn");
    }
    return false;
}

void Autoplay::DriveRun(Engine& engine, double now) {
    PlayerController1* player = PlayerController1::Instance();
    BuildMove* world = BuildMove::Instance();
    Rigidbody* body = player ? player->rigi.get() : nullptr;
    if (!player || !world || !body) {
        if (!held_) Press(engine);
        return;
    }
    if (now >= nextRedraw_) {
        nextRedraw_ = now + kRedrawSeconds;
        misjudge_ = rng_.Range(kMisjudgeMin, kMisjudgeMax);
        attentive_ = rng_.Value() >= kInattention;
    }
    Vector3 me = player->transform()->position();
    // The character never goes past the wall, so the nearest it has been is where it touches.
    wallZ_ = std::max(wallZ_, me.z);
    float vz = body->velocity.z;  // the wall lies on the character's +z side
    // The pull's acceleration, learnt from the swing itself.
    if (vz > kReturning && lastVz_ > kReturning && now > lastAt_)
        pull_ = std::clamp(0.8f * pull_ + 0.2f * float((vz - lastVz_) / (now - lastAt_)), 1.0f, 200.0f);
    lastVz_ = vz;
    lastAt_ = now;
    bool lift = false;
    if (attentive_ && vz > kReturning) {
        // When the character will be within a thorn's reach of the wall, and when it touches it.
        float d = std::max(0.0f, wallZ_ - me.z);
        auto timeTo = [&](float distance) { return (-vz + std::sqrt(vz * vz + 2 * pull_ * distance)) / pull_; };
        float reach = timeTo(std::max(0.0f, d - kReach));
        float touch = timeTo(d);
        float speed = world->CurrentSpeed();
        auto met = [&](float from, float to) {
            for (float y : ThornHeights(me))
                if (y + to > me.y - kBand - misjudge_ && y + from < me.y + kBand + misjudge_) return true;
            return false;
        };
        bool metHeld = met(HeldTravel(speed, world->moveSpeed, reach), HeldTravel(speed, world->moveSpeed, touch));
        bool metBraked = met(BrakedTravel(speed, reach), BrakedTravel(speed, touch));
        // Lifting only helps when the stop leaves the thorn short of the character.
        lift = metHeld && !metBraked;
    }
    if (lift && held_) Release(engine);
    if (!lift && !held_) Press(engine);
}

float Autoplay::HeldTravel(float speed, float cruise, float t) {
    // The run ramps up at twice the cruising speed per second until it cruises.
    float ramp = 2 * cruise;
    float tr = std::clamp((cruise - speed) / ramp, 0.0f, t);
    return speed * tr + 0.5f * ramp * tr * tr + cruise * (t - tr);
}

float Autoplay::BrakedTravel(float speed, float t) {
    // A lift brakes at four times the cruising ramp's speed per second, 20 by default.
    constexpr float kBrake = 20;
    float ts = std::min(t, speed / kBrake);
    return speed * ts - 0.5f * kBrake * ts * ts;
}

std::vector<float> Autoplay::ThornHeights(Vector3 me) const {
    std::vector<float> out;
    BuildMove* world = BuildMove::Instance();
    for (Transform* segment : world->transform()->children()) {
        auto* road = segment->gameObject()->GetComponent<RoadItem>();
        if (!road || road->obstacle_lst.empty()) continue;
        float dy = segment->position().y - me.y;
        if (dy < -kSegmentWindowBelow || dy > kSegmentWindowAbove) continue;
        std::vector<Transform*> stack;
        for (auto& combination : road->obstacle_lst)
            if (combination) stack.push_back(combination->transform());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* o = t->gameObject();
            if (!o->activeInHierarchy()) continue;
            if (o->CompareTag("Thorn")) {
                Vector3 p = t->position();
                if (std::abs(p.x - me.x) <= kReachSide && p.y < me.y + kLookAbove && p.y > me.y - kLookBelow)
                    out.push_back(p.y);
            }
            for (Transform* c : t->children()) stack.push_back(c);
        }
    }
    return out;
}

void Autoplay::Press(Engine& engine) {
    engine.input().FeedPress(kCanvasCentre);
    held_ = true;
}

void Autoplay::Release(Engine& engine) {
    engine.input().FeedRelease();
    held_ = false;
}

void Autoplay::Click(Engine& engine, Vector2 at) {
    engine.input().FeedPress(at);
    held_ = true;
    releasePending_ = true;
}

}  // namespace vantrell
