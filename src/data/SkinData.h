#pragma once
// One entry of a skin catalogue.
#include <string>
#include <utility>

namespace vantrell {

class SkinData {
public:
    // Position in the skin panel, in the ownership list and in the selected id.
    int id = 0;
    // Sprite name of the skin's icon.
    std::string prefabName;
    // 0 for a cloth, any other value for a rope.
    int skinType = 0;
    // Price in diamonds.
    int unlockDiamondNum = 0;

    int ID() const { return id; }
    void SetID(int value) { id = value; }
    const std::string& PrefabName() const { return prefabName; }
    void SetPrefabName(std::string value) { prefabName = std::move(value); }
    int SkinType() const { return skinType; }
    void SetSkinType(int value) { skinType = value; }
    int UnlockDiamondNum() const { return unlockDiamondNum; }
    void SetUnlockDiamondNum(int value) { unlockDiamondNum = value; }
};

}  // namespace vantrell
