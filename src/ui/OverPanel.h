#pragma once
// The game-over panel, opened after the player's death once the HUD has closed. It books the
// run's distance (a new best) and coins into saved progress and shows them, and offers restart,
// home and share. Restart and home pass through the interstitial step of the native bridge and
// act only when the bridge reports that step as ended. While it is open the music plays at
// reduced volume and the magma and wind loops are paused.
#include <string>
#include <string_view>

#include "engine/host/ShareSheet.h"
#include "engine/scene/GameObject.h"
#include "platform/CallBackType.h"

namespace vantrell {

class GameBridge;
class Label;
class TweenScale;
class UISprite;

class OverPanel : public Behaviour<OverPanel> {
public:
    Ref<Label> scoreLabel;
    Ref<UISprite> isNewLabel;
    Ref<Label> coinNumlabel;
    // On the restart and home buttons; each button is its tweener's object.
    Ref<TweenScale> restartTweenScale;
    Ref<TweenScale> homeTweenScale;
    // The share sheet request: subject, title, text.
    ShareRequest Ns;
    float currentBGMusicVolum = 0;
    // Scene value: the store page the share text points to.
    std::string storePageUrl = "https://www.example.com/vantrell";

    // ---------------------------------------------------------------- hooks
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- operations
    void OnClickRestartBtn();
    void OnClickHomeBtn();
    void OnClickShareBtn();
    void HandleCallBackEvent(CallBackType type, std::string_view info);

private:
    Ref<GameBridge> bridgeSubscribed_;
};

}  // namespace vantrell
