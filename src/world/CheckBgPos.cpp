#include "world/CheckBgPos.h"

#include "engine/physics/Collider.h"
#include "game/GameController.h"

namespace vantrell {

void CheckBgPos::OnTriggerEnter(Collider* other) {
    if (other) SkyPieceEntered(other->gameObject()->name);
}

void CheckBgPos::SkyPieceEntered(std::string_view name) {
    GameController* game = GameController::Instance();
    if (!game) return;
    // Effects 1 to 3 carry the rising wind, 4 and 5 the falling wind.
    if (name == "sky_2") game->ChangeSceneEffect(1, true);
    else if (name == "sky_3") game->ChangeSceneEffect(1, false);
    else if (name == "sky_4") game->ChangeSceneEffect(2, true);
    else if (name == "sky_5") game->ChangeSceneEffect(2, false);
    else if (name == "sky_6") game->ChangeSceneEffect(3, true);
    else if (name == "sky_7") game->ChangeSceneEffect(3, false);
    else if (name == "sky_8") game->ChangeSceneEffect(4, true);
    else if (name == "sky_9") {
        game->ChangeSceneEffect(4, false);
        game->ChangeSceneEffect(5, true);
    }
    // "sky_1" and every other name change nothing.
}

}  // namespace vantrell
