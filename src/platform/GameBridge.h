#pragma once
// The game's one link to the app's native part: advertisements (rewarded video, interstitial,
// banner), analytics events, the native share step and the device language. Calls go out as
// named static Java methods with text arguments; the native part answers by calling the
// bridge's methods by name on its scene object, and every answer reaches the panels through
// CallBackEvent. Several requests share that event, so a requester first stores the type it
// wants to hear (VedioBackType, ShareBackType, InserType) and each panel reacts to its own.
//
// Answers from outside (the Java side, a script) arrive through Engine::PostMessage on the
// object named OBJECT_NAME and are handled by OnMessage at the start of the next frame; the
// answers the bridge simulates itself (test mode, the desktop) are called at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/host/JavaChannel.h"
#include "engine/scene/Component.h"
#include "platform/BridgePlatform.h"
#include "platform/CallBackType.h"

namespace vantrell {

class GameBridge : public Behaviour<GameBridge> {
public:
    // The scene object the native part sends its answers to.
    static constexpr const char* OBJECT_NAME = "GameBridge";

    static inline GameBridge* instance = nullptr;
    bool isTest = false;  // scene value: answer everything at once, without the native part
    // The host's Java player class; its static "currentActivity" is the app's activity.
    static constexpr const char* HOST_CLASS = "vantrell.host.HostPlayer";
    JavaHandle hostClass;
    JavaHandle currentActivity;
    CallBackType vedioBackType = CallBackType::None;
    CallBackType shareBackType = CallBackType::None;
    Event<CallBackType, std::string_view> CallBackEvent;  // (type, info); info is always empty
    CallBackType inserType = CallBackType::VedioUnlockSkin;
    std::string shareUrl = "https://www.example.com/vantrell/share.png";  // scene value
    std::int32_t vedioJudgeNum = 0;
    // What the current video request has reported so far. The reward is paid once, when both
    // have been reported, whatever the order or the repeats.
    bool vedioEarned = false;
    bool vedioClosed = false;
    // Scene value: which native part to talk to (the build's own unless the app says otherwise,
    // e.g. Script for a headless run whose script plays the native part).
    BridgePlatform platform = CurrentBridgePlatform();
    // Scene value: the transport of the Android path.
    std::shared_ptr<JavaChannel> javaChannel;

    static GameBridge* Instance() { return instance; }
    CallBackType VedioBackType() const { return vedioBackType; }
    void SetVedioBackType(CallBackType type) { vedioBackType = type; }
    CallBackType ShareBackType() const { return shareBackType; }
    void SetShareBackType(CallBackType type) { shareBackType = type; }
    CallBackType InserType() const { return inserType; }
    void SetInserType(CallBackType type) { inserType = type; }

    void Awake() override;
    void OnDestroy() override;
    // The native part's answers by name; false for any other name (the engine logs a warning).
    bool OnMessage(std::string_view method, std::string_view arg) override;

    // ---------------------------------------------------------------- calls to the native part
    void OnClickPlayVedio();
    std::string SureIsCanPlayVedio();
    void OnClickPlayInserAd();
    void OnClickShowBanner();
    void OnClickHideBanner();
    void OnClickTriggerEvent(std::string_view eventName, std::string_view paraName);
    void OnClickStartMission(std::string_view eventName);
    void OnClickMissionFailure(std::string_view eventName);
    void OnClickShare();

    // ---------------------------------------------------------------- answers of the native part
    // "0" reward earned, "1" closed, "2" no video ready.
    void VedioComplete(std::string_view vedioInfo);
    // "1" an interstitial was shown and closed; "0" or "2" the step ended otherwise.
    void InserComplete(std::string_view inserInfo);
    void ShareSuccess(std::string_view ignored = {});
    void ReturnLanguage(std::string_view lanStr);

private:
    void FetchActivity();
    // The Android path of an outgoing call (traced; sent unless the platform is Script).
    bool CallJava(std::string_view method, const std::vector<std::string>& args = {});
    // A desktop stand-in for an outgoing call: the log line and the trace.
    void LogCall(std::string_view line, std::string_view method, const std::vector<std::string>& args = {});
    void TraceNative(std::string_view method, const std::vector<std::string>& args);
    void TraceAnswer(std::string_view method, std::string_view arg);
    void Raise(CallBackType type);
    bool InserGateOpen() const;
};

}  // namespace vantrell
