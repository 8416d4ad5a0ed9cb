/*
 * Drives the menu from events: the data keeper's change and gift-time events and the native
 * bridge's callbacks update the labels and the gift's state. One flag, isNeedPopTanHao, decides
 * whether the exclamation mark or the countdown shows and whether the gift button reacts; it is
 * raised when the countdown has run out and lowered when the rewarded video is reported, and
 * UpdateGiftState must follow a change to redraw it. Balance changes are followed from Start to
 * OnDestroy, the gift and bridge events only between OnEnable and OnDisable.
 */
#include "ui/MainPanel.h"

#include <fmt/format.h>

#include "data/GameData.h"
#include "data/StringManager.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UISprite.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "platform/GameBridge.h"
#include "ui/UIManager.h"
#include "ui/PanelNames.h"

namespace vantrell {

namespace {
constexpr double kTipSeconds = 2.0;

void ClickSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect(SoundEffects::ClickBtn);
}

void SendEvent(std::string_view eventName) {
    if (GameBridge* bridge = GameBridge::Instance()) bridge->OnClickTriggerEvent(eventName, "");
}

void ShowPanel(Engine& engine, std::string_view name, int showOrHide, int tweenState) {
    if (UIManager* ui = UIManager::Instance(engine)) ui->ShowHidePanel(name, showOrHide, tweenState);
}

// Accepts a reference to either a component, whose owning object is switched, or a game object
// itself. A null object fails both casts and nothing is switched.
void SetShown(const RefBase& target, bool shown) {
    auto* o = dynamic_cast<Component*>(target.GetObject());
    if (o) o->gameObject()->SetActive(shown);
    else if (auto* g = dynamic_cast<GameObject*>(target.GetObject())) g->SetActive(shown);
}
}  // namespace

// ---------------------------------------------------------------- hooks

void MainPanel::Start() {
    std::string amount = fmt::format("X{}", giftCoinNum);
    if (giftLabel) giftLabel->text = amount;
    if (vedioSuccessCoinLabel) vedioSuccessCoinLabel->text = amount;
    ShowPanel(engine(), panels::kLoadingPanel, 0, 3);
    GameData* data = GameData::Instance();
    // Without the data keeper the gift amounts are already written and the splash closed, but no
    // countdown starts.
    if (!data) return;
    data->GameDataChangeEvent.Add(this, &MainPanel::HandGameDataChangeEvent);
    dataSubscribed_ = data;
    // The countdown is not stored: every launch starts with the full time.
    data->SetIsNeedCaltime(true);
    countdownStarted_ = true;
    // OnEnable drew the gift state before the countdown was started, so it is drawn again with the
    // full time.
    UpdateGiftState();
}

void MainPanel::OnEnable() {
    GameData* data = GameData::Instance();
    if (data) {
        if (scoreLb) scoreLb->text = std::to_string(data->Score()) + " m";
        if (coinNumlb) coinNumlb->text = std::to_string(data->CoinAllNum());
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->ChangeBGM(1, 1);
    if (GameBridge* bridge = GameBridge::Instance()) {
        bridge->CallBackEvent.Add(this, &MainPanel::HandleCallBackEvent);
        bridgeSubscribed_ = bridge;
    }
    if (data) {
        data->GiftTimeEvent.Add(this, &MainPanel::HandleGiftTimeEvent);
        giftSubscribed_ = data;
        // The countdown may have run out while the menu was closed. At the very first opening
        // it has not started yet, and the keeper may not have set its time yet either.
        if (countdownStarted_ && data->CurrentGiftTime() <= 0) isNeedPopTanHao = true;
    }
    UpdateGiftState();
    if (GameBridge* bridge = GameBridge::Instance()) bridge->OnClickShowBanner();
}

void MainPanel::OnDisable() {
    if (bridgeSubscribed_) bridgeSubscribed_->CallBackEvent.Remove(this, &MainPanel::HandleCallBackEvent);
    if (giftSubscribed_) giftSubscribed_->GiftTimeEvent.Remove(this, &MainPanel::HandleGiftTimeEvent);
    // The handlers were removed through the stored references; clearing these keeps OnDestroy from
    // removing them a second time.
    bridgeSubscribed_ = nullptr;
    giftSubscribed_ = nullptr;
    // The next opening then starts without a leftover gift pop-up or tip.
    HidePopUps();
}

void MainPanel::OnDestroy() {
    if (dataSubscribed_) dataSubscribed_->GameDataChangeEvent.Remove(this, &MainPanel::HandGameDataChangeEvent);
    if (bridgeSubscribed_) bridgeSubscribed_->CallBackEvent.Remove(this, &MainPanel::HandleCallBackEvent);
    if (giftSubscribed_) giftSubscribed_->GiftTimeEvent.Remove(this, &MainPanel::HandleGiftTimeEvent);
}

// ---------------------------------------------------------------- operations

void MainPanel::OnClickGameStartBtn() {
    if (AudioManager* audio = AudioManager::Instance()) audio->ChangeBGM(2, 1);
    SendEvent(StringManager::A_StartGame);
    // Raised before the HUD opens, so code run by that opening sees this game counted.
    if (GameData* data = GameData::Instance()) data->SetPlayGameNum(data->PlayGameNum() + 1);
    ShowPanel(engine(), panels::kInGamePanel, 1, 3);
    ShowPanel(engine(), panels::kMainPanel, 0, 3);
    if (GameController* gc = GameController::Instance()) gc->ChangeCiniCamera1();
}

void MainPanel::OnClickSkinPanelBtn() {
    ClickSound();
    ShowPanel(engine(), panels::kSkinPanel, 1, 2);
}

void MainPanel::OnClickSetPanelBtn() {
    ClickSound();
    ShowPanel(engine(), panels::kSetPanel, 1, 3);
}

void MainPanel::OnClickGiftBtn() {
    ClickSound();
    // Until the gift is due, a press only makes the click sound.
    if (!isNeedPopTanHao) return;
    if (popTweenScale) {
        popTweenScale->gameObject()->SetActive(true);
        popTweenScale->ResetToBeginning();
        popTweenScale->PlayForward();
    }
    SendEvent(StringManager::B_Vedio_OpenGift);
}

void MainPanel::OnClickPopVedioGetCoinBtn() {
    ClickSound();
    SendEvent(StringManager::B_Vedio_ClickGift);
    SetShown(popTweenScale, false);
    if (GameBridge* bridge = GameBridge::Instance()) {
        // Nothing is paid here: HandleCallBackEvent pays when this same type comes back, so it is
        // set before the video is asked for.
        bridge->SetVedioBackType(CallBackType::VedioMainGetDiamond);
        bridge->OnClickPlayVedio();
    }
}

void MainPanel::OnClickClosePopBtn() {
    ClickSound();
    SetShown(popTweenScale, false);
}

void MainPanel::HandleCallBackEvent(CallBackType type, std::string_view /*info*/) {
    // No video was available: the flag stays as it is, so the gift can be tried again.
    if (type == CallBackType::VedioNoLoaded) {
        ShowTip(false);
        StartCoroutine(WaitHideTipPop());
        return;
    }
    if (type != CallBackType::VedioMainGetDiamond) return;
    GameData* data = GameData::Instance();
    if (data) data->SetIsNeedCaltime(true);  // from the full time again
    // The flag is lowered before UpdateGiftState, which reads it to bring the countdown back in
    // place of the mark. The countdown is restarted before both, so that its label gets the new
    // time.
    isNeedPopTanHao = false;
    UpdateGiftState();
    ShowTip(true);
    // Stored; the Diamond change refreshes the balance label.
    if (data) data->AddCoinAllNum(giftCoinNum);
    StartCoroutine(WaitHideTipPop());
    SendEvent(StringManager::B_Vedio_GiftSuccess);
}

void MainPanel::HandleGiftTimeEvent(int num) {
    // Any value but 0 is only a new reading for the label; 0 makes the gift due and swaps the
    // countdown for the mark.
    if (num != 0) {
        if (caltimeShowLabel) caltimeShowLabel->text = FormatTimeShow(num);
        return;
    }
    isNeedPopTanHao = true;
    UpdateGiftState();
}

void MainPanel::HandGameDataChangeEvent(GameDataType type) {
    if (type != GameDataType::Diamond) return;
    GameData* data = GameData::Instance();
    if (data && coinNumlb) coinNumlb->text = std::to_string(data->CoinAllNum());
}

void MainPanel::UpdateGiftState() {
    SetShown(tanHaoSp, isNeedPopTanHao);
    SetShown(calTimeObj, !isNeedPopTanHao);
    GameData* data = GameData::Instance();
    if (caltimeShowLabel) caltimeShowLabel->text = FormatTimeShow(data ? data->CurrentGiftTime() : 0);
}

std::string MainPanel::FormatTimeShow(int num) {
    if (num < 0) num = 0;  // a countdown never shows less than nothing
    // 599 gives 9 and 59, shown as "09:59"; 3725 gives 62 and 5, shown as "62:05", as hours are
    // not split off.
    int m = num / 60;
    int s = num % 60;
    // Minutes take two digits below ten minutes and as many as they need from there.
    return num >= 600 ? fmt::format("{}:{:02}", m, s) : fmt::format("{:02}:{:02}", m, s);
}

// ---------------------------------------------------------------- private

void MainPanel::ShowTip(bool success) {
    if (tipPop) tipPop->SetActive(true);
    // Both messages are set each time, so the one from the last tip does not linger.
    SetShown(vedioSuccessLb, success);
    SetShown(noVedioLb, !success);
}

void MainPanel::HidePopUps() {
    SetShown(popTweenScale, false);
    if (tipPop) tipPop->SetActive(false);
}

// ---------------------------------------------------------------- timed routines

Routine MainPanel::WaitHideTipPop() {
    co_await WaitForSeconds(kTipSeconds);
    if (tipPop) tipPop->SetActive(false);
}

}  // namespace vantrell
