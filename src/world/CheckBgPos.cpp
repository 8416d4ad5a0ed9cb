#include "world/CheckBgPos.h"

#include <array>

#include "engine/physics/Collider.h"
#include "game/GameController.h"

namespace vantrell {

namespace {

// Which effect each sky piece switches, in order. Effects 1 to 3 carry the rising wind, 4 and 5
// the falling wind; "sky_1" and every other name change nothing.
struct Switch {
    std::string_view name;
    int effect;
    bool shown;
};
constexpr std::array<Switch, 9> kSwitches{{
    {"sky_2", 1, true},
    {"sky_3", 1, false},
    {"sky_4", 2, true},
    {"sky_5", 2, false},
    {"sky_6", 3, true},
    {"sky_7", 3, false},
    {"sky_8", 4, true},
    {"sky_9", 4, false},
    {"sky_9", 5, true},
}};

}  // namespace

void CheckBgPos::OnTriggerEnter(Collider* other) {
    if (other) SkyPieceEntered(other->gameObject()->name);
}

void CheckBgPos::SkyPieceEntered(std::string_view name) {
    GameController* game = GameController::Instance();
    if (!game) return;
    for (const Switch& s : kSwitches)
        if (s.name == name) game->ChangeSceneEffect(s.effect, s.shown);
}

}  // namespace vantrell
