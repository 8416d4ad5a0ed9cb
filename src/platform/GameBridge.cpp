/*
 * Turns the game's requests into calls to a Java activity, and the answers into events for
 * subscribers. The platform picks the route: Android sends through javaChannel, Script only
 * traces, IOS sends nothing, and Other logs or traces and answers video, interstitial and share
 * requests itself. Answers enter through OnMessage or straight from the request. Apart from the
 * language report they end in Raise, mostly with the type the requester stored. That type must be
 * set before asking, since an answer may come before the request returns.
 */
#include "platform/GameBridge.h"

#include "engine/core/Log.h"
#include "engine/core/TraceEvent.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include "data/GameData.h"
#include "data/LanguageData.h"
#include "data/StringManager.h"

namespace vantrell {

namespace {
// The Chinese text reads "event triggered". OnClickTriggerEvent sends it in place of an empty
// parameter name, so the Java method still gets two arguments.
constexpr std::string_view kNoParameter = "事件触发";
}  // namespace

void GameBridge::Awake() {
    vedioBackType = CallBackType::None;
    shareBackType = CallBackType::None;
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
    if (javaChannel) {
        // Java answers on its own threads; the engine's message queue brings them to the main
        // thread at the start of the next frame, in the order they came.
        Engine* e = &engine();
        // Captures the engine, not this bridge, and copies the three views into strings, because
        // the message is handled later than the call that carries them.
        javaChannel->SetAnswerHandler([e](std::string_view object, std::string_view method, std::string_view arg) {
            e->PostMessage(std::string(object), std::string(method), std::string(arg));
        });
    }
    // A failed fetch is not final: CallJava and SureIsCanPlayVedio try again while currentActivity
    // is null.
    if (platform == BridgePlatform::Android) FetchActivity();
}

void GameBridge::OnDestroy() {
    if (javaChannel) javaChannel->SetAnswerHandler(nullptr);
    // A later bridge's Awake replaces instance, so an older one being destroyed must not clear it.
    if (instance == this) instance = nullptr;
}

bool GameBridge::OnMessage(std::string_view method, std::string_view arg) {
    if (method == "VedioComplete") VedioComplete(arg);
    else if (method == "InserComplete") InserComplete(arg);
    else if (method == "ShareSuccess") ShareSuccess(arg);
    else if (method == "ReturnLanguage") ReturnLanguage(arg);
    else return false;
    return true;
}

// ---------------------------------------------------------------- calls to the native part

void GameBridge::OnClickPlayVedio() {
    // A new request forgets what the last one reported; an earned flag left over from it would let
    // a mere close pay out.
    vedioJudgeNum = 0;
    vedioEarned = false;
    vedioClosed = false;
    if (isTest) {
        VedioComplete("0");
        VedioComplete("1");
        return;
    }
    switch (platform) {
        case BridgePlatform::Android:
        case BridgePlatform::Script: CallJava("ShowVedioAd"); break;
        case BridgePlatform::IOS: break;
        case BridgePlatform::Other:
            TraceNative("ShowVedioAd", {});
            // Earned, then closed: the first answer sets vedioEarned and raises nothing, the
            // second raises VedioClosed and then vedioBackType, all before this method returns.
            VedioComplete("0");
            VedioComplete("1");
            break;
    }
}

std::string GameBridge::SureIsCanPlayVedio() {
    if (isTest || platform == BridgePlatform::IOS || platform == BridgePlatform::Other) return "true";
    TraceNative("IsCanPlayVedio", {});
    if (platform == BridgePlatform::Script) return "true";
    if (!currentActivity) FetchActivity();
    if (!currentActivity || !javaChannel) return "false";  // a bridge that cannot ask cannot play either
    return javaChannel->CallStaticString(currentActivity, "IsCanPlayVedio", {}).value_or("false");
}

void GameBridge::OnClickPlayInserAd() {
    // Test mode comes before the gate, so it answers "1" even on the first run or during the
    // cooldown.
    if (isTest) {
        InserComplete("1");
        return;
    }
    if (!InserGateOpen()) {
        // A closed gate still answers, so a caller waiting to restart or go home carries on
        // without an advertisement.
        InserComplete("2");
        return;
    }
    OnClickTriggerEvent(StringManager::H_PlayInserAds, "");
    switch (platform) {
        case BridgePlatform::Android:
        case BridgePlatform::Script: CallJava("ShowInserAd"); break;
        case BridgePlatform::IOS: break;
        case BridgePlatform::Other:
            LogCall("play Inser", "ShowInserAd");
            // No advertisement is shown here, so the step ends at once, as the native part ends
            // it when it has none to show; otherwise restart and home would wait for ever.
            InserComplete("2");
            break;
    }
}

void GameBridge::OnClickShowBanner() {
    if (isTest) return;
    switch (platform) {
        case BridgePlatform::Android:
        case BridgePlatform::Script: CallJava("ShowBannerAd"); break;
        case BridgePlatform::IOS: break;
        case BridgePlatform::Other: LogCall("show banner", "ShowBannerAd"); break;
    }
}

void GameBridge::OnClickHideBanner() {
    if (isTest) return;
    switch (platform) {
        case BridgePlatform::Android:
        case BridgePlatform::Script: CallJava("HideBannerAd"); break;
        case BridgePlatform::IOS: break;
        case BridgePlatform::Other: LogCall("hide bannaer", "HideBannerAd"); break;
    }
}

void GameBridge::OnClickTriggerEvent(std::string_view eventName, std::string_view paraName) {
    if (isTest) return;
    std::vector<std::string> args{std::string(eventName), std::string(paraName.empty() ? kNoParameter : paraName)};
    switch (platform) {
        case BridgePlatform::Android:
        case BridgePlatform::Script: CallJava("TDTriggerEvent", args); break;
        case BridgePlatform::IOS: break;
        case BridgePlatform::Other: LogCall("TDTriggerEvent", "TDTriggerEvent", args); break;
    }
}

// Missions have no test-mode check: they go out as on the platform.
void GameBridge::OnClickStartMission(std::string_view eventName) {
    std::vector<std::string> args{std::string(eventName)};
    switch (platform) {
        case BridgePlatform::Android:
        case BridgePlatform::Script: CallJava("TDStartMission", args); break;
        case BridgePlatform::IOS: break;
        case BridgePlatform::Other: LogCall("TDStartMission", "TDStartMission", args); break;
    }
}

void GameBridge::OnClickMissionFailure(std::string_view eventName) {
    std::vector<std::string> args{std::string(eventName)};
    switch (platform) {
        case BridgePlatform::Android:
        case BridgePlatform::Script: CallJava("TDMissionFailed", args); break;
        case BridgePlatform::IOS: break;
        case BridgePlatform::Other: LogCall("TDMissionFailed", "TDMissionFailed", args); break;
    }
}

void GameBridge::OnClickShare() {
    if (isTest) {
        ShareSuccess();
        return;
    }
    switch (platform) {
        case BridgePlatform::Android:
        case BridgePlatform::Script: CallJava("FBShare", {shareUrl}); break;
        case BridgePlatform::IOS: break;
        case BridgePlatform::Other:
            LogCall("FBShare", "FBShare", {shareUrl});
            ShareSuccess();
            break;
    }
}

// ---------------------------------------------------------------- answers of the native part

void GameBridge::VedioComplete(std::string_view vedioInfo) {
    TraceAnswer("VedioComplete", vedioInfo);
    // With no subscriber the answer is traced but leaves the counter and both flags untouched.
    if (!CallBackEvent.HasSubscribers()) return;
    if (vedioInfo == "0") {
        ++vedioJudgeNum;
        if (vedioEarned) return;
        vedioEarned = true;
        // Covers the order "1", "0": the close came first, so the reward waits until here. With
        // "0", "1" it is paid in the branch below. A second "0" or "1" stops at its own flag
        // check.
        if (vedioClosed) Raise(vedioBackType);
    } else if (vedioInfo == "1") {
        ++vedioJudgeNum;
        // Raised ahead of the repeat check, so panels hear every close report while the reward is
        // still paid once.
        Raise(CallBackType::VedioClosed);
        if (vedioClosed) return;
        vedioClosed = true;
        if (vedioEarned) Raise(vedioBackType);
    } else if (vedioInfo == "2") {
        Raise(CallBackType::VedioNoLoaded);
    }
}

void GameBridge::InserComplete(std::string_view inserInfo) {
    TraceAnswer("InserComplete", inserInfo);
    if (!CallBackEvent.HasSubscribers()) return;
    if (inserInfo == "1") {
        OnClickTriggerEvent(StringManager::H_PlayInserClose, "");
        // Cleared before Raise, so outside test mode a handler that asks for another interstitial
        // at once finds the gate shut and gets "2".
        if (GameData* data = GameData::Instance()) data->SetIsCanPlayInserAds(false);
        Raise(inserType);
    } else if (inserInfo == "0" || inserInfo == "2") {
        // No interstitial was shown and closed, so no cooldown starts, but the waiting panel is
        // still told to go on.
        Raise(inserType);
    }
}

void GameBridge::ShareSuccess(std::string_view ignored) {
    TraceAnswer("ShareSuccess", ignored);
    if (CallBackEvent.HasSubscribers()) Raise(shareBackType);
}

void GameBridge::ReturnLanguage(std::string_view lanStr) {
    TraceAnswer("ReturnLanguage", lanStr);
    // Keeps a pointer to the LanguageData table, not a copy. This answer only changes data and
    // does not go through CallBackEvent.
    if (GameData* data = GameData::Instance()) data->textArray = &LanguageData::GetTextData(lanStr);
    else Log::Warning("GameBridge: no GameData for the language report");
}

// ---------------------------------------------------------------- helpers

void GameBridge::FetchActivity() {
    if (!javaChannel) {
        Log::Error("GameBridge: no Java channel to reach the activity");
        return;
    }
    hostClass = javaChannel->FindClass(HOST_CLASS);
    // A class that is not found leaves currentActivity null as well, so callers need to test only
    // that handle.
    currentActivity = hostClass ? javaChannel->GetStaticObjectField(hostClass, "currentActivity") : nullptr;
}

bool GameBridge::CallJava(std::string_view method, const std::vector<std::string>& args) {
    TraceNative(method, args);
    // Reports success with nothing sent; the trace just written is what a headless run can see.
    if (platform == BridgePlatform::Script) return true;
    if (!currentActivity) FetchActivity();
    if (!currentActivity || !javaChannel) {
        Log::Errorf("GameBridge: no activity for {}", method);
        return false;
    }
    return javaChannel->CallStatic(currentActivity, method, args);
}

void GameBridge::LogCall(std::string_view line, std::string_view method, const std::vector<std::string>& args) {
    // The log text may differ from the Java name, as "play Inser" does from ShowInserAd; the trace
    // uses the Java name, so it matches a phone run.
    Log::Info(line);
    TraceNative(method, args);
}

void GameBridge::TraceNative(std::string_view method, const std::vector<std::string>& args) {
    engine().Emit(TraceEvent("native").Add("method", method).Add("args", args));
}

void GameBridge::TraceAnswer(std::string_view method, std::string_view arg) {
    engine().Emit(TraceEvent("answer").Add("method", method).Add("arg", arg));
}

void GameBridge::Raise(CallBackType type) { CallBackEvent.Invoke(type, std::string_view{}); }

bool GameBridge::InserGateOpen() const {
    // No interstitial before the second run of a launch, nor during the cooldown after one.
    const GameData* data = GameData::Instance();
    // Missing GameData counts as closed. With PlayGameNum at 1 the gate is shut whatever the flag
    // says; from 2 on the flag decides, and InserComplete clears it on "1".
    return data && data->PlayGameNum() > 1 && data->IsCanPlayInserAds();
}

}  // namespace vantrell
