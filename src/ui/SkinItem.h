#pragma once
// One cell of the skin panel: the skin's icon and price, a lock while it is not owned, and the
// selected look with the equipped mark on the skin in use.
#include "engine/scene/GameObject.h"

namespace vantrell {

class Label;
class SkinData;
class UISprite;

class SkinItem : public Behaviour<SkinItem> {
public:
    // Scene values.
    Ref<UISprite> itemBg;
    Ref<UISprite> skinIcon;
    Ref<UISprite> lockIcon;
    Ref<Label> unlockNum;
    Ref<UISprite> priceBg;
    Ref<UISprite> equipSp;
    // Catalogue id, also the cell's index in its list.
    int id = 0;
    // 0 cloth, any other value rope.
    int skinType = 0;

    int ID() const { return id; }
    void SetID(int value) { id = value; }
    int SkinType() const { return skinType; }

    void Init(const SkinData& data);
    // The lock shows unless `state` is 1 (owned).
    void UpdateLockState(int state);
    void UpdateSelectState(bool isSelected);
};

}  // namespace vantrell
