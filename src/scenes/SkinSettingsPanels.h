#pragma once
// The settings panel ("SetPanel") and the skin panel ("SkinPanel"), built as widget trees under
// the UI root. Both start hidden; the panel manager opens them by name.
namespace vantrell {

class Engine;
class Transform;
class GameObject;

// Two rows (sound effects, music), each an on/off button ("SoundBtn", "MusicBtn") and a volume
// slider ("SoundSlider", "MusicSlider"), and the close button "BtnReturn".
GameObject* BuildSetPanel(Engine& engine, Transform* uiRoot);

// The diamond balance, the tabs "ClothBtn" and "RopeBtn", the cloth and rope pages with their
// grids and cell templates (the cells become "Cloth<id>" and "Rope<id>" when the panel first
// opens), the not-enough-diamonds pop-up with "PopVedioGetCoinBtn" and "ClosePopBtn", the video
// tips, and the close button "BtnReturn".
GameObject* BuildSkinPanel(Engine& engine, Transform* uiRoot);

}  // namespace vantrell
