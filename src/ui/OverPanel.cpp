/*
 * Books a finished run and leads out of it. Opening the panel reads distance and coins from the
 * game controller, saves them and lowers the music; closing it restores the music. The buttons
 * only tag a request with a callback type and pass it to the native bridge, and
 * HandleCallBackEvent does the real work when that type is reported. Restart and home then reset
 * the HUD, start the reload of the main scene and close this panel.
 */
#include "ui/OverPanel.h"

#include <fmt/format.h>

#include "data/GameData.h"
#include "data/StringManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UISprite.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "platform/GameBridge.h"
#include "ui/InGamePanel.h"
#include "ui/LoadSceneManager.h"
#include "ui/UIManager.h"
#include "ui/PanelNames.h"

namespace vantrell {

namespace {
constexpr int kMainSceneIndex = 1;

void ClickSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect(SoundEffects::ClickBtn);
}

void ShowButton(TweenScale* tween) {
    if (!tween) return;
    tween->gameObject()->SetActive(true);
    // Rewound first so that the pop-in plays on every opening, not just the first.
    tween->ResetToBeginning();
    tween->PlayForward();
}

// Leaves for the main scene: the requested panel opens once the reload is in.
void Leave(Engine& engine, std::string_view panelName) {
    // The load runs on the loader's coroutine, not on one of this panel, which is closed right
    // after.
    if (LoadSceneManager* loader = LoadSceneManager::Instance()) loader->LoadEasyScene(kMainSceneIndex, panelName);
    if (UIManager* ui = UIManager::Instance(engine)) ui->ShowHidePanel(panels::kOverPanel, 0, 3);
}
}  // namespace

// ---------------------------------------------------------------- hooks

void OverPanel::OnEnable() {
    if (AudioManager* audio = AudioManager::Instance()) {
        // The music scaler halves what is passed, so this halves the music.
        if (AudioSource* music = audio->BackMusicAudio()) currentBGMusicVolum = music->volume();
        // The level has to be read before this call, since OnDisable works from what the music had
        // on opening: 0.4 is halved to 0.2, and passing 0.8 on closing gives 0.4 again.
        audio->ChangeMusicVolum(currentBGMusicVolum);
        audio->PlaySpecialBGM(SoundEffects::Magma, 0);
        audio->PlaySpecialBGM(SoundEffects::Wind_Down, 0);
    }
    GameController* gc = GameController::Instance();
    int s = gc ? gc->Score() : 0;
    int c = gc ? gc->CoinNum() : 0;
    ShowButton(restartTweenScale.get());
    ShowButton(homeTweenScale.get());
    GameData* data = GameData::Instance();
    // Must be worked out before SetScore replaces the old best.
    bool isNew = data && data->Score() < s;  // a tie is no new best
    if (isNewLabel) isNewLabel->gameObject()->SetActive(isNew);
    if (isNew) data->SetScore(s);
    // Every opening adds the run's coins, so the panel must open once per run.
    if (data) data->AddCoinAllNum(c);
    if (scoreLabel) scoreLabel->text = fmt::format("{}m", s);
    if (coinNumlabel) coinNumlabel->text = fmt::format("+{}", c);
    if (GameBridge* bridge = GameBridge::Instance()) {
        bridge->CallBackEvent.Add(this, &OverPanel::HandleCallBackEvent);
        bridgeSubscribed_ = bridge;
    }
}

void OverPanel::OnDisable() {
    if (bridgeSubscribed_) bridgeSubscribed_->CallBackEvent.Remove(this, &OverPanel::HandleCallBackEvent);
    // Cleared so that OnDestroy does not remove the handler again.
    bridgeSubscribed_ = nullptr;
    // Twice the halved level gives the music back what it had.
    if (AudioManager* audio = AudioManager::Instance()) audio->ChangeMusicVolum(currentBGMusicVolum * 2);
}

void OverPanel::OnDestroy() {
    if (bridgeSubscribed_) bridgeSubscribed_->CallBackEvent.Remove(this, &OverPanel::HandleCallBackEvent);
}

// ---------------------------------------------------------------- operations

void OverPanel::OnClickRestartBtn() {
    ClickSound();
    if (GameBridge* bridge = GameBridge::Instance()) {
        // The type goes in before the step is started; it tells HandleCallBackEvent which way to
        // leave.
        bridge->SetInserType(CallBackType::InserCallBack_Restart);
        bridge->OnClickPlayInserAd();
    }
}

void OverPanel::OnClickHomeBtn() {
    ClickSound();
    if (GameBridge* bridge = GameBridge::Instance()) {
        bridge->SetInserType(CallBackType::InserCallBack_Home);
        bridge->OnClickPlayInserAd();
    }
}

void OverPanel::OnClickShareBtn() {
    ClickSound();
    GameBridge* bridge = GameBridge::Instance();
    if (!bridge) return;
    bridge->SetShareBackType(CallBackType::ShareOverPanel);
    bridge->OnClickShare();
    bridge->OnClickTriggerEvent(StringManager::E_Share, "");
}

void OverPanel::HandleCallBackEvent(CallBackType type, std::string_view /*info*/) {
    switch (type) {
        case CallBackType::ShareOverPanel: {
            Ns.subject = "Vantrell - Popular Flip Game";
            Ns.title = "Vantrell";
            Ns.text = "Vantrell: Download & Play now! " + storePageUrl;
            engine().shareSheet().Share(Ns);
            break;
        }
        case CallBackType::InserCallBack_Restart: {
            // A restart does not pass the menu's start button, so the game is counted and reported
            // here.
            if (GameData* data = GameData::Instance()) data->SetPlayGameNum(data->PlayGameNum() + 1);
            if (GameBridge* bridge = GameBridge::Instance()) bridge->OnClickTriggerEvent(StringManager::A_StartGame, "");
            // The second argument is what sets a restart apart from going home: true has the HUD
            // start the next run by itself.
            if (InGamePanel* hud = InGamePanel::Instance()) hud->ResetDeathState(false, true);
            Leave(engine(), panels::kInGamePanel);
            Log::Info("重新开始");
            break;
        }
        case CallBackType::InserCallBack_Home: {
            if (InGamePanel* hud = InGamePanel::Instance()) hud->ResetDeathState(false, false);
            Leave(engine(), panels::kMainPanel);
            Log::Info("返回主界面");
            break;
        }
        default: break;
    }
}

}  // namespace vantrell
