#pragma once
// The settings panel ("SetPanel"): an on/off button and a volume slider for the sound effects
// and for the music. The switches are the ones GameData keeps and the audio player obeys; the
// slider positions set the audio player's volumes for this launch only. Dragging a slider to 0
// switches its channel off and moving it above 0 switches it on again.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

class Slider;
class TweenScale;
class UISprite;

class SetPanel : public Behaviour<SetPanel> {
public:
    // Scene values: the touch areas of the two sliders (their listeners drive the volumes), the
    // sliders on them, the icons of the two on/off buttons and the background's opening tween.
    Ref<GameObject> sliderBar_sound;
    Ref<GameObject> sliderBar_music;
    Ref<Slider> volumSlider_sound;
    Ref<Slider> volumSlider_music;
    Ref<UISprite> soundSprite;
    Ref<UISprite> musicSprite;
    // The panel's copy of the two switches, read from GameData before the first frame.
    bool isCanPlayMusic = false;
    bool isCanPlaySound = false;
    // The volume a channel gets back when it is switched on again.
    float currentSoundValue = 1;
    float currentMusicValue = 1;
    Ref<TweenScale> bgTweenScale;

    // ---------------------------------------------------------------- hooks
    void Start() override;
    void OnEnable() override;

    // ---------------------------------------------------------------- operations
    void OnClickSoundBtn();
    void OnClickMusicBtn();
    void OnClickCloseBtn();
    // Applies a slider's value: 1 the sound slider, any other value the music slider.
    void ChangeVolum(int type);
    // Press, drag start, drag and hover of the sound slider's touch area.
    void HandleScrollSliderBar1(GameObject* obj, bool state);
    void HandleScrollSliderBar2(GameObject* obj);
    void HandleScrollSliderBar3(GameObject* obj, Vector2 delta);
    void HandleScrollSliderBar4(GameObject* obj, bool state);
    // The same four of the music slider's touch area.
    void HandleScrollSliderBar5(GameObject* obj, bool state);
    void HandleScrollSliderBar6(GameObject* obj);
    void HandleScrollSliderBar7(GameObject* obj, Vector2 delta);
    void HandleScrollSliderBar8(GameObject* obj, bool state);
    void UpdateSoundIcon(bool isSoundOpen);
    void UpdateMusicIcon(bool isMusicOpen);
    void UpdateSoundSlider(float value);
    void UpdateMusicSlider(float value);

private:
    static float ValueOf(const Slider* slider);
    // Both switches reach the store after every toggle, so they outlive the launch.
    static void SaveSwitches();
};

}  // namespace vantrell
