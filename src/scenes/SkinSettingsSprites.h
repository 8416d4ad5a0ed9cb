#pragma once
// The pictures of the settings and skin panels, made in code and registered by sprite name: the
// cell frames, the tab looks, the lock, the equipped mark and the diamond, one icon per cloth and
// per rope in the colours the character and the rope wear, and the switch icons.
#include <string>

namespace vantrell {

class SpriteLibrary;

// Adds (or replaces) every sprite the two panels name. The icons of skins `clothCount` and
// `ropeCount` follow the catalogues' names "BagPanel_cloth<id>" and "BagPanel_rope<id>".
void RegisterSkinSettingsSprites(SpriteLibrary& sprites, int clothCount, int ropeCount);

}  // namespace vantrell
