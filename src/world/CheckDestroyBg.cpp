#include "world/CheckDestroyBg.h"

#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "world/GenerateBg.h"

namespace vantrell {

namespace {

// Pieces still in the layer. A piece destroyed earlier in the same frame is still a child until
// the frame ends; counting it would let two pieces leaving together each see the other, and the
// layer would never stop.
int LivePieces(const Transform* layer) {
    int n = 0;
    for (const Transform* child : layer->children())
        if (!child->gameObject()->isDestroyed()) ++n;
    return n;
}

void StopLayer(int layer) {
    if (GenerateBg* bg = GenerateBg::Instance()) bg->EveryBgTypeMoveStateControl(layer, false);
}

}  // namespace

void CheckDestroyBg::OnTriggerEnter(Collider* other) {
    if (other) PieceEntered(other->gameObject());
}

void CheckDestroyBg::PieceEntered(GameObject* piece) {
    if (!piece || piece->isDestroyed()) return;
    Transform* parent = piece->transform()->parent();
    std::string_view layerName = parent ? std::string_view(parent->gameObject()->name) : std::string_view();
    int n = parent ? LivePieces(parent) : 0;

    if (layerName == "Speed4") {
        if (n == 2) {
            StopLayer(5);
            StopLayer(4);
            if (GameController* game = GameController::Instance()) {
                game->ChangeSceneEffect(4, false);
                game->ChangeSceneEffect(5, true);
            }
            return;  // the piece stays
        }
    } else if (n == 1) {
        if (layerName == "Speed1") StopLayer(1);
        else if (layerName == "Speed2") StopLayer(2);
        else if (layerName == "Speed3") StopLayer(3);
        else if (layerName == "Speed5") StopLayer(5);
    }
    engine().Destroy(piece);
}

}  // namespace vantrell
