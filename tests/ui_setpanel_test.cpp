#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "data/StringManager.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UISprite.h"
#include "panel_test_support.h"
#include "scenes/SkinSettingsPanels.h"
#include "ui/SetPanel.h"

using namespace vantrell;
using vantrell::testing_support::PanelWorld;
namespace fs = std::filesystem;

namespace {

// A launch with the settings panel built under the UI root and opened once its tween is done.
struct SettingsLaunch {
    explicit SettingsLaunch(std::unique_ptr<PreferenceStore> store) : world(std::move(store)) {
        panelObj = BuildSetPanel(world.engine, world.root->transform());
        panel = panelObj->GetComponent<SetPanel>();
        world.engine.Step(testing_support::kFrame);
        panelObj->SetActive(true);
        world.Run(0.5f);
    }
    std::string SoundIcon() const { return panel->soundSprite->spriteName; }
    std::string MusicIcon() const { return panel->musicSprite->spriteName; }
    std::string StoredMusic() { return world.engine.store().GetString(StringManager::Music).value_or("-"); }

    PanelWorld world;
    GameObject* panelObj;
    SetPanel* panel;
};

std::unique_ptr<PreferenceStore> StoreWith(const char* music) {
    auto s = MakeMemoryStore();
    if (music) s->SetString(StringManager::Music, music);
    return s;
}

}  // namespace

TEST(SetPanelTest, OpensWithTheStoredSwitchesAndTheAudioVolumes) {
    struct Case {
        const char* stored;
        const char* soundIcon;
        const char* musicIcon;
    } cases[] = {
        {nullptr, "setPanel_open", "setPanel_musicOpen"},
        {"False/True/True", "setPanel_open", "setPanel_musicClose"},
        {"True/False/True", "setPanel_close", "setPanel_musicOpen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "fresh");
        SettingsLaunch l(StoreWith(c.stored));
        EXPECT_EQ(l.SoundIcon(), c.soundIcon);
        EXPECT_EQ(l.MusicIcon(), c.musicIcon);
        // A channel that is off still shows its volume.
        EXPECT_FLOAT_EQ(l.panel->volumSlider_sound->value(), l.world.audio->soundEffectsVolume);
        EXPECT_FLOAT_EQ(l.panel->volumSlider_music->value(), l.world.audio->backgroundMusicVolume);
    }
}

// The buttons move only the slider; the switch reaches GameData and, after every toggle, the store.
TEST(SetPanelTest, ButtonsToggleTheSwitchesAndSaveThemEachTime) {
    SettingsLaunch l(StoreWith(nullptr));
    l.panel->UpdateSoundSlider(0.7f);
    float volume = l.world.audio->soundEffectsVolume;

    l.world.Tap("SetPanel/SoundBtn");
    EXPECT_FALSE(l.world.data->IsCanPlaySounEffect());
    EXPECT_EQ(l.SoundIcon(), "setPanel_close");
    EXPECT_FLOAT_EQ(l.panel->volumSlider_sound->value(), 0);
    EXPECT_FLOAT_EQ(l.panel->currentSoundValue, 0.7f);
    EXPECT_FLOAT_EQ(l.world.audio->soundEffectsVolume, volume) << "the button moves only the slider";
    EXPECT_EQ(l.StoredMusic(), "True/False/True");

    l.world.Tap("SetPanel/MusicBtn");
    EXPECT_FALSE(l.world.data->IsCanPlayBgm());
    EXPECT_EQ(l.MusicIcon(), "setPanel_musicClose");
    EXPECT_EQ(l.StoredMusic(), "False/False/True");

    // Back on: the slider returns to the volume remembered when it went off.
    l.world.Tap("SetPanel/SoundBtn");
    EXPECT_TRUE(l.world.data->IsCanPlaySounEffect());
    EXPECT_EQ(l.SoundIcon(), "setPanel_open");
    EXPECT_FLOAT_EQ(l.panel->volumSlider_sound->value(), 0.7f);
    EXPECT_EQ(l.StoredMusic(), "False/True/True");
}

// Sliding to 0 switches the channel off; a touch above 0 switches it on again at the value
// touched, and the release of that touch leaves it on.
TEST(SetPanelTest, SlidersSwitchTheirChannel) {
    SettingsLaunch l(StoreWith(nullptr));
    Slider& sound = *l.panel->volumSlider_sound;

    l.world.Drag(sound, 0.8f, -0.2f);
    EXPECT_FLOAT_EQ(sound.value(), 0);
    EXPECT_FLOAT_EQ(l.world.audio->soundEffectsVolume, 0);
    EXPECT_FALSE(l.world.data->IsCanPlaySounEffect());
    EXPECT_EQ(l.SoundIcon(), "setPanel_close");
    EXPECT_FLOAT_EQ(l.panel->currentSoundValue, 0);
    EXPECT_EQ(l.StoredMusic(), "True/False/True");

    // Switched off by sliding, the remembered value is 0: the button brings sound back at 0.
    l.world.Tap("SetPanel/SoundBtn");
    EXPECT_TRUE(l.world.data->IsCanPlaySounEffect());
    EXPECT_FLOAT_EQ(sound.value(), 0);
    l.world.Tap("SetPanel/SoundBtn");
    EXPECT_FALSE(l.world.data->IsCanPlaySounEffect());

    l.world.TapAt(PanelWorld::PixelAt(sound, 0.4f));
    EXPECT_TRUE(l.world.data->IsCanPlaySounEffect());
    EXPECT_EQ(l.SoundIcon(), "setPanel_open");
    EXPECT_NEAR(sound.value(), 0.4f, 0.01f);
    EXPECT_NEAR(l.panel->currentSoundValue, 0.4f, 0.01f);
    EXPECT_NEAR(l.world.audio->soundEffectsVolume, 0.4f, 0.01f);
    EXPECT_EQ(l.StoredMusic(), "True/True/True");

    // The music slider works the same way on its own channel.
    Slider& music = *l.panel->volumSlider_music;
    l.world.Drag(music, 0.9f, 0.5f);
    EXPECT_TRUE(l.world.data->IsCanPlayBgm());
    EXPECT_NEAR(l.panel->currentMusicValue, 0.5f, 0.01f);
    EXPECT_NEAR(l.world.audio->BackMusicAudio()->volume(), 0.5f * l.world.audio->bgMusicDefaultScaler, 0.01f);
    l.world.Drag(music, 0.5f, -0.5f);
    EXPECT_FALSE(l.world.data->IsCanPlayBgm());
    EXPECT_EQ(l.MusicIcon(), "setPanel_musicClose");
    EXPECT_TRUE(l.world.data->IsCanPlaySounEffect());
}

// Two launches on one data folder: what the first switched off, the second reads back.
TEST(SetPanelTest, SwitchesSurviveARestartOfTheApp) {
    fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-settings-{}", getpid());
    fs::remove_all(dir);
    std::string file = (dir / "prefs.sqlite").string();
    {
        SettingsLaunch first(OpenPreferenceStore(file));
        ASSERT_TRUE(first.world.engine.store().IsPersistent());
        first.world.Tap("SetPanel/MusicBtn");
        first.world.Tap("SetPanel/SoundBtn");
        first.world.Tap("SetPanel/SoundBtn");
        EXPECT_FALSE(first.world.data->IsCanPlayBgm());
    }
    {
        SettingsLaunch second(OpenPreferenceStore(file));
        EXPECT_FALSE(second.world.data->IsCanPlayBgm());
        EXPECT_TRUE(second.world.data->IsCanPlaySounEffect());
        EXPECT_TRUE(second.world.data->IsCanShake());
        EXPECT_EQ(second.MusicIcon(), "setPanel_musicClose");
        EXPECT_EQ(second.SoundIcon(), "setPanel_open");
    }
    fs::remove_all(dir);
}

TEST(SetPanelTest, OpeningReplaysTheBackgroundTween) {
    SettingsLaunch l(StoreWith(nullptr));
    Transform* bg = l.panel->bgTweenScale->transform();
    EXPECT_FLOAT_EQ(bg->localScale().x, 1);
    l.panelObj->SetActive(false);
    l.panelObj->SetActive(true);
    l.world.engine.Step(testing_support::kFrame);
    EXPECT_LT(bg->localScale().x, 0.9f);
    l.world.Run(0.5f);
    EXPECT_FLOAT_EQ(bg->localScale().x, 1);
}
