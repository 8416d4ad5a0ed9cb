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

// 1 to 5 for the layer roots "Speed1" to "Speed5", 0 for anything else.
int LayerOf(std::string_view name) {
    constexpr std::string_view kPrefix = "Speed";
    if (name.size() != kPrefix.size() + 1 || name.substr(0, kPrefix.size()) != kPrefix) return 0;
    char digit = name.back();
    return digit >= '1' && digit <= '5' ? digit - '0' : 0;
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
    int layer = parent ? LayerOf(parent->gameObject()->name) : 0;
    int n = parent ? LivePieces(parent) : 0;
    if (layer == 4) {
        if (n == 2) {
            StopLayer(5);
            StopLayer(4);
            if (GameController* game = GameController::Instance()) {
                game->ChangeSceneEffect(4, false);
                game->ChangeSceneEffect(5, true);
            }
            return;  // the piece stays
        }
    } else if (layer != 0 && n == 1) {
        StopLayer(layer);
    }
    engine().Destroy(piece);
}

}  // namespace vantrell
