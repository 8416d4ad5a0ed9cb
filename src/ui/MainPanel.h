#pragma once
// The main menu: best distance and diamond balance, the start, skin and settings buttons, and
// the free gift. The gift's countdown is kept by GameData and ticks on while the menu is
// closed; when it runs out an exclamation mark shows on the gift button, whose pop-up pays
// the gift for a rewarded video and starts the countdown again.
#include <string>
#include <string_view>

#include "data/GameDataType.h"
#include "engine/scene/GameObject.h"
#include "platform/CallBackType.h"

namespace vantrell {

class GameBridge;
class GameData;
class Label;
class TweenScale;
class UISprite;

class MainPanel : public Behaviour<MainPanel> {
public:
    Ref<Label> scoreLb;
    Ref<Label> coinNumlb;
    Ref<UISprite> tanHaoSp;
    Ref<Label> caltimeShowLabel;
    Ref<GameObject> calTimeObj;
    bool isNeedPopTanHao = false;
    // On the gift pop-up; the pop-up is its object.
    Ref<TweenScale> popTweenScale;
    int giftCoinNum = 1000;
    Ref<Label> giftLabel;
    Ref<Label> vedioSuccessCoinLabel;
    Ref<GameObject> tipPop;
    Ref<Label> vedioSuccessLb;
    Ref<Label> noVedioLb;

    // ---------------------------------------------------------------- hooks
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- operations
    void OnClickGameStartBtn();
    void OnClickSkinPanelBtn();
    void OnClickSetPanelBtn();
    void OnClickGiftBtn();
    void OnClickPopVedioGetCoinBtn();
    void OnClickClosePopBtn();
    void HandleCallBackEvent(CallBackType type, std::string_view info);
    void HandleGiftTimeEvent(int num);
    void HandGameDataChangeEvent(GameDataType type);
    void UpdateGiftState();
    // Seconds as "mm:ss": 600 → "10:00", 61 → "01:01".
    static std::string FormatTimeShow(int num);

    // ---------------------------------------------------------------- timed routines
    Routine WaitHideTipPop();

private:
    void ShowTip(bool success);
    void HidePopUps();

    // The countdown has been started (the first opening's set-up); before that it cannot
    // have run out.
    bool countdownStarted_ = false;
    // What this panel has subscribed to, so it leaves exactly those.
    Ref<GameData> dataSubscribed_;
    Ref<GameData> giftSubscribed_;
    Ref<GameBridge> bridgeSubscribed_;
};

}  // namespace vantrell
