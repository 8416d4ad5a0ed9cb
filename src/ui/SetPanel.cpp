/*
 * Keeps two audio channels, sound and music, in step across a switch button, a slider, an icon and
 * the audio manager. Start reads the switches from the data keeper and the volumes from the audio
 * manager. A button press flips and saves its switch and moves the slider; a slider event goes to
 * ChangeVolum, which calls the same button method when the value and the switch disagree, and then
 * sets the volume. The remembered levels, currentSoundValue and currentMusicValue, link the two
 * paths.
 */
#include "ui/SetPanel.h"

#include <string_view>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UISprite.h"
#include "platform/AudioManager.h"
#include "platform/BridgePlatform.h"
#include "ui/UIManager.h"
#include "ui/PanelNames.h"

namespace vantrell {

namespace {

constexpr std::string_view kSoundOn = "setPanel_open";
constexpr std::string_view kSoundOff = "setPanel_close";
constexpr std::string_view kMusicOn = "setPanel_musicOpen";
constexpr std::string_view kMusicOff = "setPanel_musicClose";

// The phone's layout sits the two icons lower than the desktop's.
constexpr float kAndroidSoundIconDrop = 37;
constexpr float kAndroidMusicIconDrop = 49;

void ClickSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect(SoundEffects::ClickBtn);
}

// Moves the sprite down in local units: y 100 with 37 becomes 63. On platforms other than Android
// the calls are compiled out, hence the attribute.
[[maybe_unused]] void Lower(UISprite* sprite, float units) {
    if (!sprite) return;
    Transform* t = sprite->transform();
    t->SetLocalPosition(t->localPosition() - Vector3::Up() * units);
}

}  // namespace

// ---------------------------------------------------------------- hooks

void SetPanel::Start() {
    if constexpr (CurrentBridgePlatform() == BridgePlatform::Android) {
        Lower(soundSprite, kAndroidSoundIconDrop);
        Lower(musicSprite, kAndroidMusicIconDrop);
    }

    // Four events of each slider end in the same method, which reads the slider itself, so their
    // arguments are ignored.
    if (EventListener* l = EventListener::Get(sliderBar_sound)) {
        l->onPress.Add(this, &SetPanel::HandleScrollSliderBar1);
        l->onDragStart.Add(this, &SetPanel::HandleScrollSliderBar2);
        l->onDrag.Add(this, &SetPanel::HandleScrollSliderBar3);
        l->onHover.Add(this, &SetPanel::HandleScrollSliderBar4);
    }
    if (EventListener* l = EventListener::Get(sliderBar_music)) {
        l->onPress.Add(this, &SetPanel::HandleScrollSliderBar5);
        l->onDragStart.Add(this, &SetPanel::HandleScrollSliderBar6);
        l->onDrag.Add(this, &SetPanel::HandleScrollSliderBar7);
        l->onHover.Add(this, &SetPanel::HandleScrollSliderBar8);
    }

    // Without saved data the switches keep the values they had, and the rest of the set-up still
    // runs.
    if (GameData* data = GameData::Instance()) {
        isCanPlayMusic = data->IsCanPlayBgm();
        isCanPlaySound = data->IsCanPlaySounEffect();
        Log::Infof("SetPanel: music {}, sound {}", isCanPlayMusic ? "on" : "off", isCanPlaySound ? "on" : "off");
    } else {
        Log::Error("SetPanel: no GameData; both switches show off");
    }
    UpdateMusicIcon(isCanPlayMusic);
    UpdateSoundIcon(isCanPlaySound);

    if (AudioManager* audio = AudioManager::Instance()) {
        currentSoundValue = audio->soundEffectsVolume;
        currentMusicValue = audio->backgroundMusicVolume;
    }
    // A channel that is off still shows its volume.
    UpdateSoundSlider(currentSoundValue);
    UpdateMusicSlider(currentMusicValue);
}

void SetPanel::OnEnable() {
    if (!bgTweenScale) return;
    // Rewound first so the pop-in runs at every opening, not only the first.
    bgTweenScale->ResetToBeginning();
    bgTweenScale->PlayForward();
}

// ---------------------------------------------------------------- operations

void SetPanel::OnClickSoundBtn() {
    // Heard only while sound is on, so switching sound on is silent.
    ClickSound();
    bool wasOn = isCanPlaySound;
    isCanPlaySound = !isCanPlaySound;
    if (wasOn) {
        // Read before the slider is zeroed, or 0 would be remembered as the level to return to.
        currentSoundValue = ValueOf(volumSlider_sound);
        UpdateSoundSlider(0);
    } else {
        UpdateSoundSlider(currentSoundValue);
    }
    if (GameData* data = GameData::Instance()) data->SetIsCanPlaySounEffect(isCanPlaySound);
    // The new switch is handed over first, so the save includes it.
    SaveSwitches();
    UpdateSoundIcon(isCanPlaySound);
}

void SetPanel::OnClickMusicBtn() {
    ClickSound();
    bool wasOn = isCanPlayMusic;
    isCanPlayMusic = !isCanPlayMusic;
    // Same order as for sound: flip, remember or restore the level, hand over the switch, save,
    // then the icon.
    if (wasOn) {
        currentMusicValue = ValueOf(volumSlider_music);
        UpdateMusicSlider(0);
    } else {
        UpdateMusicSlider(currentMusicValue);
    }
    if (GameData* data = GameData::Instance()) data->SetIsCanPlayBgm(isCanPlayMusic);
    SaveSwitches();
    UpdateMusicIcon(isCanPlayMusic);
}

void SetPanel::OnClickCloseBtn() {
    if (UIManager* ui = UIManager::Instance(engine())) ui->ShowHidePanel(panels::kSetPanel, 0, 3);
}

// Applies the slider's value to one channel: 1 is sound, any other type is music. The button
// methods are reused for switching, so the saved switch and the icon follow along. With sound off,
// dragging to 0.3 remembers 0.3, switches sound on, which puts the slider at 0.3, and sets the
// volume to 0.3.
void SetPanel::ChangeVolum(int type) {
    bool sound = type == 1;
    Slider* slider = sound ? volumSlider_sound.get() : volumSlider_music.get();
    if (!slider) return;
    // Kept in a local because the button methods may move the slider before the value is used
    // below.
    float v = slider->value();
    bool isOn = sound ? isCanPlaySound : isCanPlayMusic;
    if (v != 0 && !isOn) {
        // Switched on by the slider: the channel comes back at the value the finger chose, and
        // the slider stays there. Restoring the remembered value instead would leave the slider
        // at 0 after a slider-made mute, and the release of the same touch would switch it off.
        (sound ? currentSoundValue : currentMusicValue) = v;
        sound ? OnClickSoundBtn() : OnClickMusicBtn();
    } else if (v == 0 && isOn) {
        // Only an exact 0 switches the channel off; 0.01 leaves it on and just lowers the volume.
        sound ? OnClickSoundBtn() : OnClickMusicBtn();
    }
    AudioManager* audio = AudioManager::Instance();
    if (sound) {
        if (audio) audio->ChangeSoundVolum(v);
        currentSoundValue = v;
    } else {
        if (audio) audio->ChangeMusicVolum(v);
        currentMusicValue = v;
    }
}

void SetPanel::HandleScrollSliderBar1(GameObject*, bool) { ChangeVolum(1); }
void SetPanel::HandleScrollSliderBar2(GameObject*) { ChangeVolum(1); }
void SetPanel::HandleScrollSliderBar3(GameObject*, Vector2) { ChangeVolum(1); }
void SetPanel::HandleScrollSliderBar4(GameObject*, bool) { ChangeVolum(1); }
void SetPanel::HandleScrollSliderBar5(GameObject*, bool) { ChangeVolum(2); }
void SetPanel::HandleScrollSliderBar6(GameObject*) { ChangeVolum(2); }
void SetPanel::HandleScrollSliderBar7(GameObject*, Vector2) { ChangeVolum(2); }
void SetPanel::HandleScrollSliderBar8(GameObject*, bool) { ChangeVolum(2); }

// The icon follows the switch, not the volume.
void SetPanel::UpdateSoundIcon(bool isSoundOpen) {
    if (soundSprite) soundSprite->spriteName = std::string(isSoundOpen ? kSoundOn : kSoundOff);
}

void SetPanel::UpdateMusicIcon(bool isMusicOpen) {
    if (musicSprite) musicSprite->spriteName = std::string(isMusicOpen ? kMusicOn : kMusicOff);
}

void SetPanel::UpdateSoundSlider(float value) {
    if (volumSlider_sound) volumSlider_sound->SetValue(value);
}

void SetPanel::UpdateMusicSlider(float value) {
    if (volumSlider_music) volumSlider_music->SetValue(value);
}

// A missing slider counts as 0.
float SetPanel::ValueOf(const Slider* slider) { return slider ? slider->value() : 0.0f; }

void SetPanel::SaveSwitches() {
    if (GameData* data = GameData::Instance()) data->SaveMusicData();
}

}  // namespace vantrell
