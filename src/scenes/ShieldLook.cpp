/*
 * Reads the player's flag again on enable and at every late update, switching an object only when
 * its state has to change.
 */
#include "scenes/ShieldLook.h"

#include "engine/scene/GameObject.h"
#include "player/PlayerController1.h"

namespace vantrell {

void ShieldLook::Show() {
    PlayerController1* pc = player.get();
    // With no player the bubble is shown.
    bool shield = !pc || pc->isInDunTool;
    if (GameObject* b = bubble.get(); b && b->activeSelf() != shield) b->SetActive(shield);
    if (GameObject* g = glimmer.get(); g && g->activeSelf() == shield) g->SetActive(!shield);
}

}  // namespace vantrell
