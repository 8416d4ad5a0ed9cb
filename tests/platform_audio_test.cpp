/*
 * Checks the audio player's rules for channels, levels, switches and tracks, then the generated
 * clips themselves. AudioRig builds a small engine with an AudioManager and named clips, runs one
 * frame, and gathers the trace's sound events as text; the tests then make requests or flip the
 * GameData switches and compare channel state and that text. Flipping a switch through GameData
 * reaches the AudioManager without a further call, which is how the pause and resume tests work.
 * Three tests build the engine by hand for missing channels, an early request and the launch
 * object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "platform/AudioManager.h"
#include "scenes/AudioClips.h"
#include "scenes/AudioPlayerObject.h"

using namespace vantrell;

namespace {

// A missing field or one that is not a string becomes "?", so an incomplete sound event shows up
// as a text mismatch instead of ending the test run.
std::string Text(const TraceEvent::Value* v) {
    if (!v) return "?";
    if (auto* s = std::get_if<std::string>(v)) return *s;
    return "?";
}

// The audio player on its own object with six channels and short named clips, the switches
// held by a test GameData, and every "sound" line of the trace as "effect channel action".
struct AudioRig {
    Engine e;
    GameData* data = nullptr;
    AudioManager* audio = nullptr;
    std::vector<std::string> sounds;

    // With withData false no GameData exists and data stays null, so such a test must not go
    // through data.
    explicit AudioRig(float musicVolume = 1, float soundVolume = 1, bool withData = true) {
        if (withData) {
            GameObject* d = e.CreateObject("GameData");
            data = d->AddComponent<GameData>();
            data->isTest = true;
        }
        GameObject* obj = e.CreateObject("AudioManager");
        // The order of creation matters: it decides which source becomes music, wind, magma and
        // the three effect channels. playOnAwake is off so that no source starts by itself.
        for (int i = 0; i < 6; ++i) obj->AddComponent<AudioSource>()->playOnAwake = false;
        audio = obj->AddComponent<AudioManager>();
        // Both levels are set before the first step, because that step scales them onto the
        // channels.
        audio->backgroundMusicVolume = musicVolume;
        audio->soundEffectsVolume = soundVolume;
        // Each clip carries its field's name, which lets a test tell by name what a channel holds.
        // The first entry spells out std::pair so that the list's type can be deduced; the braced
        // entries convert to it.
        for (auto [field, name] : {std::pair{&audio->bgm_MainPanel, "bgm_MainPanel"}, {&audio->bgm_game, "bgm_game"},
                                   {&audio->wind_down, "wind_down"},         {&audio->wind_up, "wind_up"},
                                   {&audio->magma, "magma"},                 {&audio->clickBtn, "clickBtn"},
                                   {&audio->get_coin, "get_coin"},           {&audio->gold2, "gold2"},
                                   {&audio->jump, "jump"},                   {&audio->get_tool, "get_tool"},
                                   {&audio->heartRevive, "heartRevive"},     {&audio->death, "death"}})
            *field = AudioClip::Create(name, 2.0f);
        // Registered before the first step, so a sound made during start-up would be recorded too.
        // The rig's address is the key under which the listener is removed again.
        e.trace.Add(this, [this](const TraceEvent& t) {
            if (t.kind != "sound") return;
            sounds.push_back(Text(t.Find("effect")) + " " + Text(t.Find("channel")) + " " + Text(t.Find("action")));
        });
        // Both switches must be on before the first step. They are written as plain fields here,
        // while the tests change them later through the setters.
        if (data) {
            data->isCanPlayBgm = true;
            data->isCanPlaySounEffect = true;
        }
        e.Step(0.02f);  // Start
    }
    // The listener writes to sounds, which is destroyed before the engine because it is declared
    // after it. Removing the listener here keeps a late trace event from reaching a dead vector.
    ~AudioRig() { e.trace.Remove(this); }

    AudioSource* music() const { return audio->backgroundAudio.get(); }
    AudioSource* wind() const { return audio->windAudio.get(); }
    AudioSource* magma() const { return audio->magmaAudio.get(); }
    AudioSource* fx(int i) const { return audio->soundEffectsAudio[std::size_t(i)].get(); }
    // A channel without a clip reads as "-", so an expected clip name in a table can also say that
    // there is none.
    std::string Clip(const AudioSource* s) const { return s->clip() ? s->clip()->name : "-"; }
};

}  // namespace

// Checks which source takes which role and what level each one gets from the two settings.
TEST(AudioManager, StartUpTakesSixChannelsInOrderAndScalesTheirLevels) {
    struct Case {
        float music, sound;
        float expMusic, expWind, expMagma, expFx;
    };
    // Music is 0.5 times its setting, wind 0.5 and magma 0.14 times the sound setting, and effects
    // 1.4 times it, capped at 1. For 0.8 and 0.5 that gives 0.4, 0.25, 0.07 and 0.7. In the last
    // row 3 counts as 1 and -1 as 0.
    for (Case c : {Case{1, 1, 0.5f, 0.5f, 0.14f, 1.0f}, Case{0.8f, 0.5f, 0.4f, 0.25f, 0.07f, 0.7f},
                   Case{3, -1, 0.5f, 0, 0, 0}}) {  // the levels are kept within 0 to 1 first
        SCOPED_TRACE(testing::Message() << c.music << " " << c.sound);
        AudioRig r(c.music, c.sound);
        auto sources = r.audio->gameObject()->GetComponents<AudioSource>();
        // A hard stop, since the lines below index the list up to 5.
        ASSERT_EQ(sources.size(), 6u);
        EXPECT_EQ(r.music(), sources[0]);
        EXPECT_EQ(r.wind(), sources[1]);
        EXPECT_EQ(r.magma(), sources[2]);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.fx(i), sources[std::size_t(3 + i)]);
        // The three background channels loop, while an effect has to end by itself.
        EXPECT_TRUE(r.music()->loop() && r.wind()->loop() && r.magma()->loop());
        EXPECT_FALSE(r.fx(0)->loop());
        EXPECT_NEAR(r.music()->volume(), c.expMusic, 1e-6);
        EXPECT_NEAR(r.wind()->volume(), c.expWind, 1e-6);
        EXPECT_NEAR(r.magma()->volume(), c.expMagma, 1e-6);
        EXPECT_NEAR(r.fx(0)->volume(), c.expFx, 1e-6);
        EXPECT_NEAR(r.fx(1)->volume(), c.expFx, 1e-6);
        EXPECT_EQ(r.fx(2)->volume(), 1.0f);  // set by the first effect played on it
        EXPECT_TRUE(r.sounds.empty());       // nothing plays yet
        EXPECT_EQ(r.audio->BackMusicAudio(), r.music());
    }
}

TEST(AudioManager, EffectsRotateOverThreeChannelsAtTheirLevels) {
    AudioRig r;
    r.audio->PlaySoundEffect(SoundEffects::ClickBtn);
    r.audio->PlaySoundEffect(SoundEffects::Get_Coin);
    r.audio->PlaySoundEffect(SoundEffects::Jump);
    EXPECT_TRUE(r.fx(0)->isPlaying());
    // The index has gone 0, 1, 2 and back to 0, so this fourth effect replaces the click on
    // channel 0 and leaves the index at 1.
    r.audio->PlaySoundEffect(SoundEffects::Death);  // takes over the oldest channel
    EXPECT_EQ(r.audio->nextSoundEffectsAudioIndex, 1);
    EXPECT_EQ(r.Clip(r.fx(0)), "death");
    EXPECT_EQ(r.Clip(r.fx(1)), "get_coin");
    EXPECT_EQ(r.Clip(r.fx(2)), "jump");
    EXPECT_EQ(r.sounds, (std::vector<std::string>{"ClickBtn effect0 play", "Get_Coin effect1 play",
                                                  "Jump effect2 play", "Death effect0 play"}));

    // Level = relative volume x effects level x 1.4, within what a channel can give.
    struct Case {
        SoundEffects fx;
        float level, expected;
    };
    // The expected values imply a relative volume for each effect: ClickBtn gives 0.4 x 1 x 1.4 =
    // 0.56, and Get_Coin at half level 0.8 x 0.5 x 1.4 = 0.56 as well. Gold2 at full level reaches
    // the ceiling of 1.
    for (Case c : {Case{SoundEffects::ClickBtn, 1, 0.56f}, Case{SoundEffects::Get_Coin, 0.5f, 0.56f},
                   Case{SoundEffects::GetTool, 1, 0.476f}, Case{SoundEffects::Jump, 1, 0.112f},
                   Case{SoundEffects::Gold2, 1, 1.0f}, Case{SoundEffects::HeartRevive, 0.5f, 0.7f}}) {
        SCOPED_TRACE(int(c.fx));
        // Set as a plain field, without ChangeSoundVolum, so the channel's level has to be worked
        // out when the effect plays.
        r.audio->soundEffectsVolume = c.level;
        // Read before playing, because the call moves the index on to the next channel.
        int channel = r.audio->nextSoundEffectsAudioIndex;
        // A pitch left over from earlier use must not colour the next effect; the 2 set here has
        // to be back at 1 after the play.
        r.fx(channel)->SetPitch(2);
        r.audio->PlaySoundEffect(c.fx);
        EXPECT_NEAR(r.fx(channel)->volume(), c.expected, 1e-5);
        EXPECT_EQ(r.fx(channel)->pitch(), 1.0f);
        EXPECT_TRUE(r.fx(channel)->isPlaying());
    }
}

TEST(AudioManager, EffectsWithSoundOffOrOutsideTheTable) {
    AudioRig r;
    r.data->SetIsCanPlaySounEffect(false);
    r.audio->PlaySoundEffect(SoundEffects::Get_Coin);
    // With sound off the request is dropped before it takes a channel, so the rotation does not
    // move either.
    EXPECT_EQ(r.audio->nextSoundEffectsAudioIndex, 0);
    EXPECT_FALSE(r.fx(0)->isPlaying());
    EXPECT_TRUE(r.sounds.empty());

    r.data->SetIsCanPlaySounEffect(true);
    // Three plays bring the index from 0 round to 0 again and leave a clip on every effect
    // channel. The unknown effect therefore lands on channel 0, where there is a clip to lose.
    r.audio->PlaySoundEffect(SoundEffects::Gold2);
    r.audio->PlaySoundEffect(SoundEffects::Gold2);
    r.audio->PlaySoundEffect(SoundEffects::Gold2);
    // An unknown effect still takes its channel: the clip there goes and nothing is heard.
    r.audio->PlaySoundEffect(SoundEffects(42));
    EXPECT_EQ(r.audio->nextSoundEffectsAudioIndex, 1);
    EXPECT_EQ(r.fx(0)->clip(), nullptr);
    EXPECT_FALSE(r.fx(0)->isPlaying());
    EXPECT_NEAR(r.fx(0)->volume(), 1.0f, 1e-6);
    // An effect without a name is traced by its number, and the play line is written although the
    // channel has no clip.
    EXPECT_EQ(r.sounds.back(), "42 effect0 play");
}

// The two setters differ: the music one changes the channel and leaves the stored level alone,
// while the sound one stores the new level and rescales wind, magma and the first two effect
// channels.
TEST(AudioManager, VolumeChangesFromTheSettings) {
    AudioRig r(0.8f, 1);
    r.audio->ChangeMusicVolum(0.5f);
    // 0.5 x 0.5 = 0.25. The new level replaces the old 0.8 and is not multiplied by it.
    EXPECT_NEAR(r.music()->volume(), 0.25f, 1e-6);
    EXPECT_EQ(r.audio->backgroundMusicVolume, 0.8f);  // the slider's start stays
    r.audio->ChangeSoundVolum(0.5f);
    EXPECT_EQ(r.audio->soundEffectsVolume, 0.5f);
    EXPECT_NEAR(r.fx(0)->volume(), 0.7f, 1e-6);
    EXPECT_NEAR(r.fx(1)->volume(), 0.7f, 1e-6);
    // The third effect channel is not rescaled here; it gets its level from the next effect that
    // plays on it.
    EXPECT_EQ(r.fx(2)->volume(), 1.0f);
    EXPECT_NEAR(r.wind()->volume(), 0.25f, 1e-6);
    EXPECT_NEAR(r.magma()->volume(), 0.07f, 1e-6);
}

TEST(AudioManager, ChangeBGMChoosesTheTrackAndPlaysOnlyWhenAskedWithMusicOn) {
    struct Case {
        int first, type, play;
        bool musicOn;
        const char* clip;
        bool playing;
    };
    // Type 1 picks the menu track and 2 the game track, while 3 keeps what is there: after type 2
    // it plays bgm_game, and on a fresh channel there is nothing to play. The clip changes even
    // with music off, and a play value of 2 does not start it.
    for (Case c : {Case{0, 1, 0, true, "bgm_MainPanel", false}, Case{0, 2, 1, true, "bgm_game", true},
                   Case{2, 3, 1, true, "bgm_game", true}, Case{0, 3, 1, true, "-", false},
                   Case{1, 2, 1, false, "bgm_game", false}, Case{0, 1, 2, true, "bgm_MainPanel", false}}) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.type << " " << c.play << " " << c.musicOn);
        AudioRig r;
        // A first value of 0 means no earlier call. Otherwise the earlier track is chosen with
        // play 0, so it is loaded but silent.
        if (c.first) r.audio->ChangeBGM(c.first, 0);
        // Turned off on the player itself, so this row depends on the player's own flag and not on
        // GameData's switch.
        if (!c.musicOn) r.audio->isCanPlayMusic = false;
        r.audio->ChangeBGM(c.type, c.play);
        EXPECT_EQ(r.Clip(r.music()), c.clip);
        EXPECT_EQ(r.music()->isPlaying(), c.playing);
    }
}

TEST(AudioManager, MusicSwitchPausesAndResumesTheTrack) {
    AudioRig r;
    r.audio->ChangeBGM(1, 1);
    r.e.Step(0.5f);
    r.data->SetIsCanPlayBgm(false);
    EXPECT_TRUE(r.music()->isPaused());
    EXPECT_FALSE(r.audio->isCanPlayMusic);
    // Time passes while the track is paused. The position checked below stays at the 0.5 s reached
    // before the switch, not 1.0 s.
    r.e.Step(0.5f);
    r.audio->ChangeBGM(1, 1);  // the menu shown again: nothing plays with music off
    EXPECT_TRUE(r.music()->isPaused());
    r.data->SetIsCanPlayBgm(true);
    EXPECT_TRUE(r.music()->isPlaying());
    EXPECT_NEAR(r.music()->time(), 0.5f, 1e-5);  // on from where it was
    r.data->SetIsCanPlayBgm(true);               // raised again: the track is not restarted
    EXPECT_NEAR(r.music()->time(), 0.5f, 1e-5);
    // Three lines for five requests: asking for the track while music is off and raising a switch
    // that is already on leave no trace.
    EXPECT_EQ(r.sounds, (std::vector<std::string>{"bgm_MainPanel music play", "bgm_MainPanel music pause",
                                                  "bgm_MainPanel music play"}));
}

TEST(AudioManager, WindChannelIsSharedByBothWinds) {
    AudioRig r;
    r.audio->PlaySpecialBGM(SoundEffects::Wind_Up, 1);
    EXPECT_EQ(r.Clip(r.wind()), "wind_up");
    r.audio->PlaySpecialBGM(SoundEffects::Wind_Down, 1);
    EXPECT_EQ(r.Clip(r.wind()), "wind_down");
    EXPECT_TRUE(r.wind()->isPlaying());
    // The channel holds wind_down at this point, yet a pause asked for in the name of Wind_Up
    // stops it. The trace names the effect that was asked for, not the clip on the channel.
    r.audio->PlaySpecialBGM(SoundEffects::Wind_Up, 0);  // either wind pauses the channel
    EXPECT_TRUE(r.wind()->isPaused());
    r.audio->PlaySpecialBGM(SoundEffects::Magma, 1);
    EXPECT_TRUE(r.magma()->isPlaying());
    r.audio->PlaySpecialBGM(SoundEffects::Get_Coin, 1);  // not a loop: nothing
    EXPECT_EQ(r.sounds, (std::vector<std::string>{"Wind_Up wind play", "Wind_Down wind play", "Wind_Up wind pause",
                                                  "Magma magma play"}));
}

TEST(AudioManager, LoopsStartOnlyWithSoundOn) {
    AudioRig off;
    off.data->SetIsCanPlaySounEffect(false);
    off.audio->PlaySpecialBGM(SoundEffects::Magma, 1);
    off.audio->PlaySpecialBGM(SoundEffects::Wind_Up, 1);
    EXPECT_FALSE(off.magma()->isPlaying());
    EXPECT_FALSE(off.wind()->isPlaying());
    off.data->SetIsCanPlaySounEffect(true);  // a start refused while off is not made up for
    EXPECT_FALSE(off.magma()->isPlaying());
    EXPECT_TRUE(off.sounds.empty());
}

// Switching sound off must never leave a loop sounding for good: the switch pauses the running
// loops, pauses asked for while off are honoured, and switching on resumes only what the switch
// paused and is still wanted.
TEST(AudioManager, SoundSwitchPausesLoopsAndResumesTheOnesItPaused) {
    AudioRig r;
    r.audio->PlaySpecialBGM(SoundEffects::Wind_Up, 1);
    r.audio->PlaySpecialBGM(SoundEffects::Magma, 1);
    r.e.Step(0.5f);
    // Drops the two start lines, so the comparison below sees just what the switch itself caused.
    r.sounds.clear();
    r.data->SetIsCanPlaySounEffect(false);
    EXPECT_TRUE(r.wind()->isPaused());
    EXPECT_TRUE(r.magma()->isPaused());
    r.e.Step(1.0f);
    r.data->SetIsCanPlaySounEffect(true);
    EXPECT_TRUE(r.wind()->isPlaying());
    EXPECT_TRUE(r.magma()->isPlaying());
    // The loop had run 0.5 s when it was paused, and the 1.0 s spent with sound off adds nothing.
    EXPECT_NEAR(r.magma()->time(), 0.5f, 1e-5);
    EXPECT_EQ(r.sounds, (std::vector<std::string>{"Wind_Up wind pause", "Magma magma pause", "Wind_Up wind play",
                                                  "Magma magma play"}));

    // While off: the magma is paused by the game (death, game-over panel) and the wind is asked
    // to change; neither comes back when sound returns.
    r.data->SetIsCanPlaySounEffect(false);
    // Both loops were paused by the switch and would come back. The explicit pause cancels that
    // for the magma, and asking for the other wind cancels it for the shared wind channel.
    r.audio->PlaySpecialBGM(SoundEffects::Magma, 0);
    r.audio->PlaySpecialBGM(SoundEffects::Wind_Down, 1);
    r.data->SetIsCanPlaySounEffect(true);
    EXPECT_FALSE(r.magma()->isPlaying());
    EXPECT_FALSE(r.wind()->isPlaying());

    // A loop paused before the switch stays paused; the same loop asked for again while off is
    // still resumed.
    r.audio->PlaySpecialBGM(SoundEffects::Wind_Up, 1);
    r.audio->PlaySpecialBGM(SoundEffects::Magma, 1);
    // Paused by request while sound is still on, so the switch finds the magma silent and has
    // nothing of it to resume later.
    r.audio->PlaySpecialBGM(SoundEffects::Magma, 0);
    r.data->SetIsCanPlaySounEffect(false);
    r.audio->PlaySpecialBGM(SoundEffects::Wind_Up, 1);
    // A second "off" finds the wind already paused. It must not forget that the switch was what
    // paused it, or the wind would stay silent below.
    r.data->SetIsCanPlaySounEffect(false);  // raised again while off: nothing new
    r.data->SetIsCanPlaySounEffect(true);
    EXPECT_TRUE(r.wind()->isPlaying());
    EXPECT_TRUE(r.magma()->isPaused());
}

TEST(AudioManager, WithoutGameDataTheSwitchesStayOff) {
    // Opened before the rig, because the warning comes while the rig is being set up.
    LogCapture log;
    AudioRig r(1, 1, false);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no GameData"));
    r.audio->PlaySoundEffect(SoundEffects::Get_Coin);
    r.audio->ChangeBGM(1, 1);
    EXPECT_TRUE(r.sounds.empty());
}

// One source stands where six are needed. The calls must get through without the missing channels,
// and the effect index still moves on as if its channel were there.
TEST(AudioManager, MissingChannelsAreReportedAndSkipped) {
    Engine e;
    LogCapture log;
    GameObject* obj = e.CreateObject("AudioManager");
    obj->AddComponent<AudioSource>()->playOnAwake = false;
    auto* audio = obj->AddComponent<AudioManager>();
    audio->get_coin = AudioClip::Create("get_coin", 1);
    e.Step(0.02f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "audio sources"));
    // There is no GameData here to turn sound on, and with sound off the effect would be dropped
    // before it looked for a channel.
    audio->isCanPlaySound = true;
    audio->PlaySoundEffect(SoundEffects::Get_Coin);
    audio->PlaySpecialBGM(SoundEffects::Magma, 1);
    audio->ChangeSoundVolum(0.3f);
    EXPECT_EQ(audio->nextSoundEffectsAudioIndex, 1);
}

TEST(AudioManager, ARequestBeforeTheFirstFrameIsHeard) {
    Engine e;
    e.CreateObject("GameData")->AddComponent<GameData>()->isTest = true;  // a new player: all on
    GameObject* obj = e.CreateObject("AudioManager");
    AudioManager* audio = BuildAudioPlayer(obj);
    // No frame has run yet, so the player has to have its music channel and the music switch ready
    // at the time of this call. The step that follows must not stop or reset the track.
    audio->ChangeBGM(1, 1);
    EXPECT_TRUE(audio->BackMusicAudio()->isPlaying());
    e.Step(0.02f);
    EXPECT_TRUE(audio->BackMusicAudio()->isPlaying());
    EXPECT_TRUE(audio->BackMusicAudio()->loop());
}

TEST(AudioManager, LaunchObjectCarriesTheGeneratedClips) {
    Engine e;
    GameObject* obj = e.CreateObject("AudioManager");
    AudioManager* audio = BuildAudioPlayer(obj);
    ASSERT_EQ(obj->GetComponent<AudioManager>(), audio);
    EXPECT_EQ(audio->soundEffectsVolume, 0.7f);
    EXPECT_EQ(AudioManager::Instance(), audio);
    EXPECT_EQ(obj->GetComponents<AudioSource>().size(), 6u);
    for (const AudioClipPtr& clip : {audio->bgm_MainPanel, audio->bgm_game, audio->wind_down, audio->wind_up,
                                     audio->magma, audio->clickBtn, audio->get_coin, audio->gold2, audio->jump,
                                     audio->get_tool, audio->heartRevive, audio->death}) {
        // A hard stop, since the next line reads through the pointer.
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->hasSamples()) << clip->name;
    }
    EXPECT_EQ(audio->bgm_game->name, "bgm_game");
}

TEST(AudioClips, TwelveDeterministicClipsWithinRangeAndSeamlessLoops) {
    LogCapture made;  // each clip makes the samples its length promised: no error line
    for (std::string_view name : AudioClips::kNames) {
        SCOPED_TRACE(std::string(name));
        AudioClipPtr clip = AudioClips::Make(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->frequency(), AudioClips::kFrequency);
        const auto& s = clip->samples();
        ASSERT_FALSE(s.empty());
        float peak = 0;
        // The peak bounds the whole clip: above 0.3 it is loud enough to hear, and at most 1 it
        // stays within the sample range.
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        // The music, the winds and the magma repeat, so their ends must join up; the other clips
        // are played once and must die away.
        bool loop = name.starts_with("bgm") || name.starts_with("wind") || name == "magma";
        if (loop) {
            EXPECT_GE(clip->length(), 3.9f);
            // The last sample leads into the first without a click.
            EXPECT_LT(std::abs(s.back() - s.front()), 0.1f);
        } else {
            EXPECT_LT(clip->length(), 1.0f);
            EXPECT_LT(std::abs(s.back()), 0.05f);  // effects fade out
        }
        // A second build must match sample for sample, so the comparison is exact and has no
        // tolerance.
        EXPECT_EQ(AudioClips::Make(name)->samples(), s);
    }
    // Counted before the unknown name is asked for, since that request logs an error on purpose.
    EXPECT_EQ(made.Count(LogLevel::Error), 0);
    LogCapture log;
    EXPECT_EQ(AudioClips::Make("thunder"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "thunder"));
}

TEST(AudioClips, MusicGoesOnForOverAMinuteWithNothingHeardTwiceSampleForSample) {
    for (std::string_view name : {"bgm_MainPanel", "bgm_game"}) {
        SCOPED_TRACE(std::string(name));
        AudioClipPtr clip = AudioClips::Make(name);
        ASSERT_NE(clip, nullptr);
        // Lags below go up to 60 s. In a clip no longer than that, a lag could wrap round to zero
        // and a stretch would be compared with itself.
        EXPECT_GT(clip->length(), 64.0f);
        const std::vector<float>& s = clip->samples();
        const std::size_t n = s.size(), rate = std::size_t(clip->frequency());
        // A stretch of four seconds heard again at any whole number of eighths or sixths of a
        // second (where a tempo's notes fall) within a minute, the loop's seam included.
        auto sameAt = [&](std::size_t from, std::size_t lag) {
            // Indices wrap at n, so a stretch may run over the loop's seam. Most comparisons
            // should end at an early difference, which keeps the large search below affordable.
            for (std::size_t i = 0; i < 4 * rate; ++i)
                if (std::fabs(s[(from + i) % n] - s[(from + lag + i) % n]) > 1e-6f) return false;
            return true;
        };
        int repeats = 0;
        // Starts lie one second apart. For each start the lags run in eighths up to 480 steps and
        // in sixths up to about 360, each rounded to the nearest sample.
        for (std::size_t from = 0; from < n; from += rate)
            for (double step : {1.0 / 8, 1.0 / 6})
                for (int k = 1; k * step <= 60.0; ++k)
                    repeats += sameAt(from, std::size_t(std::lround(k * step * double(rate))));
        EXPECT_EQ(repeats, 0);
    }
}
