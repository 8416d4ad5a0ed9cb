/*
 * Checks what the bridge sends to the Java side and what it does with the answers, on each
 * platform and in test mode. The fixture loads a scene with a GameData and a GameBridge on a
 * recording Java channel, and collects three streams: trace lines, Java calls and raised
 * callbacks. Reading a stream through its helper also empties it, so each check covers what
 * happened since the last one. Answers sent through the channel or posted to the engine arrive on
 * the next step, so a test must step before it looks for their callbacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/RecordingJavaChannel.h"
#include "engine/scene/Engine.h"
#include "platform/GameBridge.h"

#include "data/GameData.h"
#include "data/LanguageData.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr const char* kShareUrl = "https://pic.example/s.png";

// The separator is left out while the result is still empty: "a" and "b" give "a,b", and an empty
// first part adds no separator either.
std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string s;
    for (auto& p : parts) s += (s.empty() ? "" : sep) + p;
    return s;
}

// "native:Method(a,b)" or "answer:Method(arg)".
std::string Describe(const TraceEvent& t) {
    // Expects an event of kind "native" with a list of args, or of kind "answer" with one text
    // arg. The listener in Make filters for these two kinds before calling it.
    std::string method = std::get<std::string>(*t.Find("method"));
    if (t.kind == "native") return "native:" + method + "(" + Join(std::get<std::vector<std::string>>(*t.Find("args")), ",") + ")";
    return "answer:" + method + "(" + std::get<std::string>(*t.Find("arg")) + ")";
}

// Splits at white space. The described calls can be split this way because none of the arguments
// used here contains a space.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

class BridgeTest : public ::testing::Test {
protected:
    // Shared with the bridge, so a test can read the calls and send answers through the same
    // channel object.
    std::shared_ptr<RecordingJavaChannel> java = std::make_shared<RecordingJavaChannel>();
    std::vector<std::string> traced;
    std::vector<CallBackType> raised;
    LogCapture log;
    Engine e;  // last, so it goes first and the bridge's teardown sees everything above alive
    GameBridge* bridge = nullptr;

    // Builds the scene and starts listening; a test calls it once before it uses bridge. With
    // defineHost false the host class is unknown when the bridge is created, which is the case the
    // retry test needs.
    void Make(BridgePlatform platform, bool isTest = false, bool defineHost = true) {
        if (defineHost) java->DefineClass(GameBridge::HOST_CLASS, {{"currentActivity", "activity"}});
        // The builder captures Make's parameters by reference, so the scene is loaded further
        // down, before Make returns.
        e.RegisterScene(0, [&](Engine& en) {
            en.CreateObject("GameData")->AddComponent<GameData>();
            bridge = en.CreateObject(GameBridge::OBJECT_NAME)->AddComponent<GameBridge>();
            bridge->platform = platform;
            bridge->isTest = isTest;
            bridge->javaChannel = java;
            bridge->shareUrl = kShareUrl;
        });
        // Holds neither bridge nor GameData, so a bridge found after loading this scene must have
        // survived from the first one.
        e.RegisterScene(1, [](Engine& en) { en.CreateObject("world"); });
        e.LoadSceneNow(0);
        e.trace.Add(this, [this](const TraceEvent& t) {
            if (t.kind == "native" || t.kind == "answer") traced.push_back(Describe(t));
        });
        Listen();
        // Drops what the set-up logged, so that a test sees the lines of its own calls.
        log.Clear();
    }
    // Kept apart from Make so that a test can remove the listener and add it again later. Every
    // callback seen by these tests must come with an empty info text.
    void Listen() {
        bridge->CallBackEvent.Add(this, [this](CallBackType type, std::string_view info) {
            EXPECT_EQ(info, "");
            raised.push_back(type);
        });
    }
    std::string Traced() {
        std::string s = Join(traced, " ");
        traced.clear();
        return s;
    }
    // Writes the calls in the same form as the trace, so the two can be compared as text, and
    // checks that each one went to the current activity.
    std::string JavaCalls() {
        std::vector<std::string> calls;
        for (auto& c : java->Calls()) {
            EXPECT_EQ(c.target, "activity") << c.method;
            calls.push_back("native:" + c.method + "(" + Join(c.args, ",") + ")");
        }
        java->ClearCalls();
        return Join(calls, " ");
    }
    std::vector<CallBackType> Raised() { return std::exchange(raised, {}); }
    // The run count decides whether an interstitial request goes out: on the first run it is
    // answered at once, from the second on it may be sent.
    void SetRuns(int runs) { GameData::Instance()->SetPlayGameNum(runs); }
};

using CB = CallBackType;

// Every outgoing call on every platform: what reaches the Java side, what is traced, what the
// desktop logs, and what test mode answers by itself.
struct CallRow {
    const char* op;
    std::function<void(GameBridge&)> call;
    const char* phone;     // the Java calls (Android) and the trace (Android and Script)
    const char* desktop;   // the trace on other platforms, simulated answers included
    const char* logLines;  // the desktop's log lines, "|"-separated
    const char* testMode;  // the trace in test mode; "platform" when the call ignores test mode
};

// Built once, on first use. An empty event parameter goes out as 事件触发, as the E_分享 row shows. The
// simulated interstitial answer differs by case: the desktop gives itself 2, while test mode gives
// itself 1.
const std::vector<CallRow>& CallTable() {
    static const std::vector<CallRow> rows = {
        {"PlayVedio", [](GameBridge& b) { b.OnClickPlayVedio(); }, "native:ShowVedioAd()",
         "native:ShowVedioAd() answer:VedioComplete(0) answer:VedioComplete(1)", "",
         "answer:VedioComplete(0) answer:VedioComplete(1)"},
        {"PlayInserAd", [](GameBridge& b) { b.OnClickPlayInserAd(); },
         "native:TDTriggerEvent(H_播放插屏,事件触发) native:ShowInserAd()",
         "native:TDTriggerEvent(H_播放插屏,事件触发) native:ShowInserAd() answer:InserComplete(2)",
         "TDTriggerEvent|play Inser", "answer:InserComplete(1)"},
        {"ShowBanner", [](GameBridge& b) { b.OnClickShowBanner(); }, "native:ShowBannerAd()", "native:ShowBannerAd()",
         "show banner", ""},
        {"HideBanner", [](GameBridge& b) { b.OnClickHideBanner(); }, "native:HideBannerAd()", "native:HideBannerAd()",
         "hide bannaer", ""},
        {"TriggerEvent", [](GameBridge& b) { b.OnClickTriggerEvent("E_分享", ""); },
         "native:TDTriggerEvent(E_分享,事件触发)", "native:TDTriggerEvent(E_分享,事件触发)", "TDTriggerEvent", ""},
        {"TriggerEventWithParameter", [](GameBridge& b) { b.OnClickTriggerEvent("A_结束位置", "主题2"); },
         "native:TDTriggerEvent(A_结束位置,主题2)", "native:TDTriggerEvent(A_结束位置,主题2)", "TDTriggerEvent", ""},
        {"StartMission", [](GameBridge& b) { b.OnClickStartMission("m1"); }, "native:TDStartMission(m1)",
         "native:TDStartMission(m1)", "TDStartMission", "platform"},
        {"MissionFailure", [](GameBridge& b) { b.OnClickMissionFailure("m1"); }, "native:TDMissionFailed(m1)",
         "native:TDMissionFailed(m1)", "TDMissionFailed", "platform"},
        {"Share", [](GameBridge& b) { b.OnClickShare(); }, "native:FBShare(https://pic.example/s.png)",
         "native:FBShare(https://pic.example/s.png) answer:ShareSuccess()", "FBShare", "answer:ShareSuccess()"},
    };
    return rows;
}

class BridgeCallTable : public BridgeTest,
                        public ::testing::WithParamInterface<std::tuple<BridgePlatform, bool>> {};

// Runs the whole table on one bridge, so each row has to leave the trace, the Java calls and the
// log empty for the next.
TEST_P(BridgeCallTable, EachCallReachesTheNativePartAsItsPlatformSays) {
    auto [platform, isTest] = GetParam();
    Make(platform, isTest);
    SetRuns(2);  // the interstitial gate lets the request through
    for (const CallRow& row : CallTable()) {
        SCOPED_TRACE(row.op);
        row.call(*bridge);
        // Script expects the same trace as Android, but nothing may reach Java there.
        bool phone = platform == BridgePlatform::Android || platform == BridgePlatform::Script;
        bool testModeAnswers = isTest && std::string(row.testMode) != "platform";
        // Test mode is looked at first, so it wins over the platform, except for the mission
        // calls, which ignore it. After that iOS stays silent, and the desktop column serves for
        // what remains.
        std::string expected = testModeAnswers ? row.testMode
                               : platform == BridgePlatform::IOS ? ""
                               : phone ? row.phone : row.desktop;
        EXPECT_EQ(Traced(), expected);
        // Only the Android path reaches Java, and it sends exactly what it traces.
        std::vector<std::string> sent;
        // Keeps the outgoing calls and drops the simulated answers, which never go through Java.
        // For the desktop video row this leaves one word out of three.
        for (auto& w : Words(expected))
            if (w.rfind("native:", 0) == 0) sent.push_back(w);
        EXPECT_EQ(JavaCalls(), platform == BridgePlatform::Android ? Join(sent, " ") : "");
        std::string lines;
        for (auto& l : log.Lines())
            if (l.level == LogLevel::Info) lines += (lines.empty() ? "" : "|") + l.text;
        // Info lines are expected on the desktop alone, and not even there when test mode has
        // answered in place of the platform.
        EXPECT_EQ(lines, platform == BridgePlatform::Other && !testModeAnswers ? row.logLines : "");
        // Traced and JavaCalls empty themselves, but the log has to be cleared by hand.
        log.Clear();
    }
}

// The names are indexed by the enum's value, so their order must follow BridgePlatform. The suffix
// keeps the two Android and the two desktop runs apart, since test names must be unique.
std::string PlatformName(const ::testing::TestParamInfo<std::tuple<BridgePlatform, bool>>& info) {
    static const char* names[] = {"Android", "IOS", "Other", "Script"};
    return std::string(names[int(std::get<0>(info.param))]) + (std::get<1>(info.param) ? "TestMode" : "");
}

INSTANTIATE_TEST_SUITE_P(Platforms, BridgeCallTable,
                         ::testing::Values(std::tuple{BridgePlatform::Android, false},
                                           std::tuple{BridgePlatform::Script, false},
                                           std::tuple{BridgePlatform::Other, false},
                                           std::tuple{BridgePlatform::IOS, false},
                                           std::tuple{BridgePlatform::Other, true},
                                           std::tuple{BridgePlatform::Android, true}),
                         PlatformName);

TEST_F(BridgeTest, AskingWhetherAVideoCanPlayAsksJavaOnlyOnAndroid) {
    // The answer is passed on as text and not turned into a yes or no, so "no" must come back
    // unchanged.
    java->SetStringResult("IsCanPlayVedio", "no");
    Make(BridgePlatform::Android);
    EXPECT_EQ(bridge->SureIsCanPlayVedio(), "no");
    EXPECT_EQ(JavaCalls(), "native:IsCanPlayVedio()");
    // Test mode answers by itself even on Android. The empty call list at the end covers this
    // question as well as those on the three other platforms.
    bridge->isTest = true;
    EXPECT_EQ(bridge->SureIsCanPlayVedio(), "true");
    for (BridgePlatform p : {BridgePlatform::IOS, BridgePlatform::Other, BridgePlatform::Script}) {
        bridge->isTest = false;
        bridge->platform = p;
        EXPECT_EQ(bridge->SureIsCanPlayVedio(), "true");
    }
    EXPECT_EQ(JavaCalls(), "");
}

// Answers of the native part to one video request, in every order that matters; they arrive
// through the Java channel and are delivered at the start of the next frame.
struct VideoRow {
    const char* answers;  // "|" is a new video request
    std::vector<CallBackType> raised;
};

// Answer 0 means the reward is earned, 1 that the video was closed and 2 that none was loaded. A
// close raises VedioClosed at once; the stored type follows when both 0 and 1 have come, in either
// order, and once per request. So "0 1 0 1" gives closed, reward, closed.
TEST_F(BridgeTest, VideoAnswersPayTheRewardOnceWhenEarnedAndClosed) {
    Make(BridgePlatform::Android);
    const std::vector<VideoRow> rows = {
        {"0 1", {CB::VedioClosed, CB::VedioMainGetDiamond}},
        {"1 0", {CB::VedioClosed, CB::VedioMainGetDiamond}},
        {"1", {CB::VedioClosed}},
        {"0", {}},
        {"2 0 1", {CB::VedioNoLoaded, CB::VedioClosed, CB::VedioMainGetDiamond}},
        {"0 0", {}},                             // earned twice, never closed: nothing to pay yet
        {"1 1", {CB::VedioClosed, CB::VedioClosed}},  // closed twice without the reward: no pay-out
        {"0 1 0 1", {CB::VedioClosed, CB::VedioMainGetDiamond, CB::VedioClosed}},
        {"0 0 1", {CB::VedioClosed, CB::VedioMainGetDiamond}},
        {"yes 0 3 1", {CB::VedioClosed, CB::VedioMainGetDiamond}},  // unknown texts are ignored
        {"0 | 1", {CB::VedioClosed}},                  // the reward of an earlier request does not carry
        {"1 | 0 1", {CB::VedioClosed, CB::VedioClosed, CB::VedioMainGetDiamond}},
    };
    for (const VideoRow& row : rows) {
        SCOPED_TRACE(row.answers);
        bridge->SetVedioBackType(CB::VedioMainGetDiamond);
        // A new request also clears what the row before left behind. After "0 0" a reward is still
        // open, and without the reset the first close of "1 1" would pay it.
        bridge->OnClickPlayVedio();
        std::vector<CallBackType> all;
        for (auto& a : Words(row.answers)) {
            if (a == "|") {
                bridge->OnClickPlayVedio();
                continue;
            }
            java->Answer(GameBridge::OBJECT_NAME, "VedioComplete", a);
            EXPECT_TRUE(raised.empty()) << "delivered before the next frame";
            // One answer is sent per frame, so the callbacks are gathered in the order of the row.
            e.Step(kDt);
            for (CallBackType t : Raised()) all.push_back(t);
        }
        EXPECT_EQ(all, row.raised);
    }
}

TEST_F(BridgeTest, SimulatedVideoPaysBeforeTheCallReturns) {
    Make(BridgePlatform::Other, /*isTest=*/true);
    bridge->SetVedioBackType(CB::VedioMainGetDiamond);
    // No step follows: the answers 0 and 1 are handled inside this call, so a requester must store
    // its type before it asks.
    bridge->OnClickPlayVedio();
    EXPECT_EQ(Raised(), (std::vector<CallBackType>{CB::VedioClosed, CB::VedioMainGetDiamond}));
    bridge->isTest = false;  // the desktop simulates the same answers
    bridge->SetVedioBackType(CB::VedioSkinDiamondNotEnough);
    bridge->OnClickPlayVedio();
    EXPECT_EQ(Raised(), (std::vector<CallBackType>{CB::VedioClosed, CB::VedioSkinDiamondNotEnough}));
}

TEST_F(BridgeTest, AnswersWithNobodyListeningAreDropped) {
    Make(BridgePlatform::Android);
    bridge->CallBackEvent.Remove(this);
    bridge->SetVedioBackType(CB::VedioMainGetDiamond);
    bridge->OnClickPlayVedio();
    // Called on the bridge directly, so there is no frame to wait for.
    bridge->VedioComplete("0");  // dropped: the counter does not see it
    EXPECT_EQ(bridge->vedioJudgeNum, 0);
    Listen();
    bridge->VedioComplete("1");
    // The close arrives alone, because the reward answer before it was lost while nobody listened.
    // A dropped answer is not kept for a later listener.
    EXPECT_EQ(Raised(), std::vector<CallBackType>{CB::VedioClosed});
    // Both answers are in the trace, the dropped one too: an answer is traced whether or not
    // anyone is listening.
    EXPECT_EQ(Traced(), "native:ShowVedioAd() answer:VedioComplete(0) answer:VedioComplete(1)");
}

TEST_F(BridgeTest, ShareAnswerRaisesTheStoredTypeWhateverItsArgument) {
    Make(BridgePlatform::Android);
    bridge->SetShareBackType(CB::ShareOverPanel);
    // The answer itself does not say who asked, so the type stored here decides which callback is
    // raised.
    bridge->OnClickShare();
    EXPECT_EQ(JavaCalls(), "native:FBShare(https://pic.example/s.png)");
    java->Answer(GameBridge::OBJECT_NAME, "ShareSuccess", "ignored");
    EXPECT_TRUE(Raised().empty());
    e.Step(kDt);
    EXPECT_EQ(Raised(), std::vector<CallBackType>{CB::ShareOverPanel});
}

TEST_F(BridgeTest, UnknownAnswersAreLoggedAndIgnored) {
    Make(BridgePlatform::Script);
    bridge->SetVedioBackType(CB::VedioMainGetDiamond);
    // Two kinds of unknown: here the method name does not exist, which gives a warning and no
    // answer in the trace. In the next line the method exists but its argument means nothing, so
    // it is traced and raises no callback.
    e.PostMessage(GameBridge::OBJECT_NAME, "VedioCompleted", "0");
    e.PostMessage(GameBridge::OBJECT_NAME, "InserComplete", "9");
    e.Step(kDt);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "VedioCompleted"));
    EXPECT_EQ(Traced(), "answer:InserComplete(9)");
    EXPECT_TRUE(Raised().empty());
}

TEST_F(BridgeTest, OnlyTheDesktopAndTestModeAnswerByThemselves) {
    // On the phone (and under a script playing it) the requester waits for the native answer.
    Make(BridgePlatform::Script);
    // On the first run the gate would answer the interstitial request at once, and the check that
    // nothing is raised would fail.
    SetRuns(2);
    bridge->SetInserType(CB::InserCallBack_Home);
    bridge->SetShareBackType(CB::ShareOverPanel);
    bridge->OnClickShare();
    bridge->OnClickPlayVedio();
    bridge->OnClickPlayInserAd();
    // Gives an answer that was queued by mistake the chance to arrive before the check.
    e.Step(kDt);
    EXPECT_TRUE(Raised().empty());
    e.PostMessage(GameBridge::OBJECT_NAME, "ShareSuccess", "");
    e.Step(kDt);
    EXPECT_EQ(Raised(), std::vector<CallBackType>{CB::ShareOverPanel});
}

// Without an activity a call logs an error that names the method and sends nothing. Once the
// activity has been found it is kept for the calls after.
TEST_F(BridgeTest, TheActivityIsFetchedOnceAndAgainOnlyWhileMissing) {
    Make(BridgePlatform::Android, false, /*defineHost=*/false);
    // Created before the host class could be reached: an error line, and the calls retry.
    bridge->OnClickShowBanner();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ShowBannerAd"));
    EXPECT_EQ(JavaCalls(), "");
    java->DefineClass(GameBridge::HOST_CLASS, {{"currentActivity", "activity"}});
    // Taken after the failed attempt, so the difference below counts just the lookups made from
    // here on. Two calls share one lookup.
    int lookups = java->ClassLookups();
    bridge->OnClickShowBanner();
    bridge->OnClickHideBanner();
    EXPECT_EQ(JavaCalls(), "native:ShowBannerAd() native:HideBannerAd()");
    EXPECT_EQ(java->ClassLookups(), lookups + 1);
}

TEST_F(BridgeTest, OneBridgeLivesAcrossSceneLoadsAndStopsTakingAnswersWhenGone) {
    Make(BridgePlatform::Android);
    EXPECT_EQ(GameBridge::Instance(), bridge);
    // The types a new bridge starts with. The interstitial one is not None like the other two, but
    // VedioUnlockSkin.
    EXPECT_EQ(bridge->VedioBackType(), CB::None);
    EXPECT_EQ(bridge->ShareBackType(), CB::None);
    EXPECT_EQ(bridge->InserType(), CB::VedioUnlockSkin);
    e.LoadSceneNow(1);
    EXPECT_EQ(GameBridge::Instance(), bridge);
    EXPECT_NE(e.Find(GameBridge::OBJECT_NAME), nullptr);
    e.Destroy(e.Find(GameBridge::OBJECT_NAME));
    // The instance is gone as soon as the object is destroyed, without waiting for a frame.
    EXPECT_EQ(GameBridge::Instance(), nullptr);
    java->Answer(GameBridge::OBJECT_NAME, "ShareSuccess", "");
    e.Step(kDt);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "ShareSuccess"));  // not even queued
}


// The interstitial goes out only from the second run of a launch and at most once every 30 s.
TEST_F(BridgeTest, InterstitialGateCountsRunsAndCoolsDownAfterAClosedAdvertisement) {
    Make(BridgePlatform::Android);
    GameData* data = GameData::Instance();
    SetRuns(1);
    bridge->SetInserType(CB::InserCallBack_Restart);
    // A refused request still raises the stored type at once, so the requester can go on without
    // an advertisement.
    bridge->OnClickPlayInserAd();
    EXPECT_EQ(Raised(), std::vector<CallBackType>{CB::InserCallBack_Restart});
    EXPECT_EQ(JavaCalls(), "");

    SetRuns(2);
    bridge->OnClickPlayInserAd();
    EXPECT_EQ(JavaCalls(), "native:TDTriggerEvent(H_播放插屏,事件触发) native:ShowInserAd()");
    EXPECT_TRUE(Raised().empty());  // waits for the native answer
    java->Answer(GameBridge::OBJECT_NAME, "InserComplete", "1");
    e.Step(kDt);  // closed at time 0
    EXPECT_EQ(Raised(), std::vector<CallBackType>{CB::InserCallBack_Restart});
    // An advertisement that was shown and closed sends its own event to the native part, and from
    // now on the gate stays shut for 30 s.
    EXPECT_EQ(JavaCalls(), "native:TDTriggerEvent(H_插屏关闭,事件触发)");
    EXPECT_FALSE(data->IsCanPlayInserAds());

    while (e.time().time() < 20) e.Step(0.5f);
    // At about 20 s the cooldown that began at 0 still holds, so the request is answered at once
    // and nothing is sent. At 31 s the next one goes out again.
    bridge->SetInserType(CB::InserCallBack_Home);
    bridge->OnClickPlayInserAd();
    EXPECT_EQ(Raised(), std::vector<CallBackType>{CB::InserCallBack_Home});
    EXPECT_EQ(JavaCalls(), "");
    while (e.time().time() < 31) e.Step(0.5f);
    bridge->OnClickPlayInserAd();
    EXPECT_EQ(JavaCalls(), "native:TDTriggerEvent(H_播放插屏,事件触发) native:ShowInserAd()");

    // Both answers end the request for the caller, but neither means that an advertisement was
    // shown. One request serves for the two, as the callback does not depend on how many were
    // sent.
    for (const char* other : {"0", "2"}) {
        java->Answer(GameBridge::OBJECT_NAME, "InserComplete", other);
        e.Step(kDt);
        EXPECT_EQ(Raised(), std::vector<CallBackType>{CB::InserCallBack_Home}) << other;
    }
    EXPECT_TRUE(data->IsCanPlayInserAds());  // only a shown advertisement starts the cooldown
}

// The same answer as in the test above, but with no listener it is dropped as a whole: neither the
// closing event nor the cooldown follows.
TEST_F(BridgeTest, InterstitialClosedWhileNobodyListensStartsNoCooldown) {
    Make(BridgePlatform::Android);
    bridge->CallBackEvent.Remove(this);
    java->Answer(GameBridge::OBJECT_NAME, "InserComplete", "1");
    e.Step(kDt);
    EXPECT_TRUE(GameData::Instance()->IsCanPlayInserAds());
    EXPECT_EQ(JavaCalls(), "");
}

TEST_F(BridgeTest, DesktopInterstitialEndsAtOnceAfterItsLogLine) {
    Make(BridgePlatform::Other);
    SetRuns(3);
    bridge->SetInserType(CB::InserCallBack_Home);
    bridge->OnClickPlayInserAd();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "play Inser"));
    // The callback is there without a step, since the desktop answers inside the call.
    EXPECT_EQ(Raised(), std::vector<CallBackType>{CB::InserCallBack_Home});
    EXPECT_TRUE(GameData::Instance()->IsCanPlayInserAds());  // nothing was shown: no cooldown
}

TEST_F(BridgeTest, LanguageReportChoosesTheTextTable) {
    Make(BridgePlatform::Android);
    struct Row {
        const char* code;
        const char* skin;
    };
    // "zh" selects the Chinese table. "en" has to switch back from it, and an unknown or empty
    // code ends on the English text too.
    for (Row row : {Row{"zh", "皮肤"}, Row{"en", "Skin"}, Row{"fr", "Skin"}, Row{"", "Skin"}}) {
        java->Answer(GameBridge::OBJECT_NAME, "ReturnLanguage", row.code);
        e.Step(kDt);
        const std::vector<std::string>* texts = GameData::Instance()->textArray;
        // A hard stop, because the next line reads the first entry through the pointer.
        ASSERT_TRUE(texts && !texts->empty()) << row.code;
        EXPECT_EQ((*texts)[0], row.skin) << row.code;
    }
}


}  // namespace
