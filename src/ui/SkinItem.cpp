/*
 * Turns one skin record, and the owned and selected states the skin panel passes in, into the
 * sprites and text of a cell.
 */
#include "ui/SkinItem.h"

#include <string>

#include "data/SkinData.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UISprite.h"

namespace vantrell {

void SkinItem::Init(const SkinData& data) {
    skinType = data.SkinType();
    id = data.ID();
    // A widget left unset in the scene is skipped, and the rest of the cell is still filled in.
    if (skinIcon) skinIcon->spriteName = data.PrefabName();
    if (unlockNum) unlockNum->text = std::to_string(data.UnlockDiamondNum());
}

void SkinItem::UpdateLockState(int state) {
    if (lockIcon) lockIcon->gameObject()->SetActive(state != 1);
}

void SkinItem::UpdateSelectState(bool isSelected) {
    if (itemBg) itemBg->spriteName = isSelected ? "BagPanel_selected" : "BagPanel_noSelect";
    if (equipSp) equipSp->gameObject()->SetActive(isSelected);
    if (priceBg) priceBg->spriteName = isSelected ? "BagPanel_selectBg" : "BagPanel_default";
}

}  // namespace vantrell
