// The JNI Java channel against a real embedded JVM, with Java classes that play the host: they
// record every call and answer back through the channel's native method, on the calling thread
// or from threads of their own. The bridge's Android path runs over the same channel.
#include <gtest/gtest.h>
#include <jni.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/jni/JniJavaChannel.h"
#include "engine/scene/Engine.h"
#include "platform/GameBridge.h"

#include "data/GameData.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;
// The class whose native method the channel binds to for answers; its static currentActivity field
// leads to the activity.
constexpr const char* kHost = "vantrell.host.HostPlayer";
constexpr const char* kActivity = "vantrell.host.RecordingActivity";

// One JVM per process: made on first use, kept until the process ends.
JavaVM* Jvm() {
    // The initialiser runs once, even with several threads. If the JVM cannot be created the null
    // is kept as well, and each test then stops at the first assertion in SetUp.
    static JavaVM* vm = [] {
        // Needs its own variable: the option holds a bare pointer into this string, which must
        // stay valid until JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + VANTRELL_JAVA_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the JVM does not know makes the start fail instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

// Receives messages by name on a scene object, as the bridge does; notes the thread.
class Probe : public Behaviour<Probe> {
public:
    std::vector<std::string>* got = nullptr;
    std::thread::id mainThread;
    bool OnMessage(std::string_view method, std::string_view arg) override {
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << "answers are delivered on the main thread";
        // Copies both views, because they do not own their text and the list is read after the
        // call.
        got->push_back(std::string(method) + "(" + std::string(arg) + ")");
        return true;
    }
};

// Gives each test a fresh engine and channel, while the JVM and the static state of its Java
// classes are shared by the whole run. SetUp therefore resets that state, and TearDown waits for
// the Java threads.
class JniTest : public ::testing::Test {
protected:
    std::vector<std::string> got;
    std::vector<CallBackType> raised;
    Engine e;
    // Declared after the engine, so the fixture drops its reference first; the answer handler
    // inside posts into that engine.
    std::shared_ptr<JniJavaChannel> channel;
    JavaHandle activityClass;

    void SetUp() override {
        ASSERT_NE(Jvm(), nullptr) << "the JVM did not start";
        channel = std::make_shared<JniJavaChannel>(Jvm(), kHost);
        ASSERT_TRUE(channel->AnswersBound());
        // May run on a Java thread, so it only queues the message; Step delivers it later on the
        // main thread. The views become strings because the queue outlives this call.
        channel->SetAnswerHandler([this](std::string_view o, std::string_view m, std::string_view a) {
            e.PostMessage(std::string(o), std::string(m), std::string(a));
        });
        activityClass = channel->FindClass(kActivity);
        ASSERT_TRUE(activityClass);
        JavaVoid("SetAnswerMode", {"sync"});
        // Empties the record of calls, which would otherwise still hold those of the test before.
        Java("TakeCalls");
        auto* probe = e.CreateObject("Probe")->AddComponent<Probe>();
        probe->got = &got;
        probe->mainThread = std::this_thread::get_id();
    }
    void TearDown() override {
        // The channel is null here if SetUp stopped early.
        if (channel) Java("JoinAnswerThreads");  // no thread of a test outlives it
    }
    std::string Java(const char* method, const std::vector<std::string>& args = {}) {
        // A failed call turns into a text that no test expects, so a comparison shows it.
        auto text = channel->CallStaticString(activityClass, method, args);
        return text ? *text : "<failed>";
    }
    void JavaVoid(const char* method, const std::vector<std::string>& args = {}) {
        EXPECT_TRUE(channel->CallStatic(activityClass, method, args)) << method;
    }
    std::vector<std::string> Got() {
        e.Step(kDt);
        // Hands over the messages and leaves the list empty, so each call returns just what
        // arrived since the last one.
        return std::exchange(got, {});
    }
};

TEST_F(JniTest, TextCrossesBothWaysIntactAndAnswersWaitForTheNextFrame) {
    static const char kText[] = "E_分享 事件触发 🎉 a\0b";  // beyond the BMP, and a NUL inside
    // The length is given because a string made from the pointer alone would end at the inner NUL;
    // the - 1 drops only the closing one. JNI's modified UTF-8 encodes both this NUL and the emoji
    // differently from standard UTF-8.
    const std::string text(kText, sizeof kText - 1);
    JavaVoid("Echo", {text});
    // Java has already answered inside the Echo call, yet nothing may arrive before a Step.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(Got(), std::vector<std::string>{"Echo(" + text + ")"});
    EXPECT_EQ(Java("TakeCalls"), "Echo(" + text + ") @main");
    JavaVoid("TDTriggerEvent", {"A_结束位置", "主题2"});
    EXPECT_EQ(Java("TakeCalls"), "TDTriggerEvent(A_结束位置,主题2) @main");
}

TEST_F(JniTest, AnswersFromJavaThreadsAllArriveInTheirOrder) {
    JavaVoid("Burst", {"4", "250"});
    // All threads must be done before Got() steps, since it runs a single frame and expects 4 ×
    // 250 = 1000 answers in it.
    EXPECT_EQ(Java("JoinAnswerThreads"), "4");
    std::vector<std::string> all = Got();
    ASSERT_EQ(all.size(), 1000u);
    std::map<char, int> next;  // per thread, the answers come in the order they were sent
    for (const std::string& m : all) {
        ASSERT_EQ(m.rfind("Burst(", 0), 0u) << m;
        // "Burst(" takes positions 0 to 5, so the thread's mark is at 6, a separator at 7 and the
        // number starts at 8; stoi stops at the first character that is not a digit. The threads
        // may mix freely, as only the order within each is checked.
        char thread = m[6];
        int index = std::stoi(m.substr(8));
        EXPECT_EQ(index, next[thread]++) << m;
    }
    EXPECT_EQ(next.size(), 4u);
}

TEST_F(JniTest, CallsFromANativeThreadAttachItAndAnswerBack) {
    bool ok = false;
    // Uses a class handle found on the main thread, which a JNI local reference would not allow,
    // as it is valid only on its own thread.
    std::thread worker([&] { ok = channel->CallStatic(activityClass, "Echo", {"from a native thread"}); });
    worker.join();  // the thread detaches from the VM as it ends
    EXPECT_TRUE(ok);
    EXPECT_EQ(Got(), std::vector<std::string>{"Echo(from a native thread)"});
    EXPECT_EQ(Java("TakeCalls"), "Echo(from a native thread) @vantrell-native");
}

// Makes calls fail in several ways in a row on one channel. A Java exception left pending would
// spoil the next JNI call, so the good calls at the end matter as much as the logged errors.
TEST_F(JniTest, FailuresAreLoggedAndTheChannelGoesOn) {
    LogCapture log;
    EXPECT_FALSE(channel->CallStatic(activityClass, "NoSuchMethod", {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchMethod"));
    // Echo exists but takes one argument; the number of arguments is part of finding the method.
    EXPECT_FALSE(channel->CallStatic(activityClass, "Echo", {"one", "too many"}));
    EXPECT_FALSE(channel->CallStatic(activityClass, "Fail", {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    EXPECT_FALSE(channel->FindClass("vantrell.host.NoSuchClass"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchClass"));
    JavaHandle host = channel->FindClass(kHost);
    ASSERT_TRUE(host);
    EXPECT_FALSE(channel->GetStaticObjectField(host, "noSuchField"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "noSuchField"));
    JavaHandle activity = channel->GetStaticObjectField(host, "currentActivity");
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->Describe(), kActivity);
    // Calls through the activity object reach the static methods of its class.
    EXPECT_EQ(channel->CallStaticString(activity, "IsCanPlayVedio", {}), "no");
    JavaVoid("Echo", {"still working"});
    EXPECT_EQ(Got(), std::vector<std::string>{"Echo(still working)"});
}

TEST_F(JniTest, AChannelThatIsGoneTakesNoAnswers) {
    LogCapture log;
    // Drops the last reference, so the answer handler goes as well. The class handle stays usable
    // and serves the next channel.
    channel.reset();
    JniJavaChannel caller(Jvm(), "vantrell.host.NoAnswerClass");  // calls out, takes no answers
    EXPECT_FALSE(caller.AnswersBound());
    // The call itself succeeds even though its answer has nowhere to go.
    EXPECT_TRUE(caller.CallStatic(activityClass, "Echo", {"nobody hears this"}));
    EXPECT_TRUE(Got().empty());
    channel = std::make_shared<JniJavaChannel>(Jvm(), kHost);
    // The handler belongs to the channel object, so a new channel needs it set again.
    channel->SetAnswerHandler([this](std::string_view o, std::string_view m, std::string_view a) {
        e.PostMessage(std::string(o), std::string(m), std::string(a));
    });
    JavaVoid("Echo", {"heard again"});
    EXPECT_EQ(Got(), std::vector<std::string>{"Echo(heard again)"});
}

class JniBridgeTest : public JniTest {
protected:
    GameBridge* bridge = nullptr;
    void SetUp() override {
        // Must come first: it creates the channel that the scene builder hands to the bridge.
        JniTest::SetUp();
        e.RegisterScene(0, [this](Engine& en) {
            en.CreateObject("GameData")->AddComponent<GameData>();
            // Answers are addressed to a scene object by name, so the object has to carry exactly
            // this one.
            bridge = en.CreateObject(GameBridge::OBJECT_NAME)->AddComponent<GameBridge>();
            bridge->platform = BridgePlatform::Android;
            bridge->javaChannel = channel;
            bridge->shareUrl = "https://pic.example/s.png";
        });
        e.LoadSceneNow(0);
        bridge->CallBackEvent.Add(this, [this](CallBackType t, std::string_view) { raised.push_back(t); });
        JavaVoid("SetAnswerMode", {"thread"});
    }
    std::vector<CallBackType> Raised() {
        // Joins before stepping; an answer still on its way in a Java thread would miss the frame.
        Java("JoinAnswerThreads");
        e.Step(kDt);
        return std::exchange(raised, {});
    }
};

TEST_F(JniBridgeTest, TheAndroidPathCallsTheActivityAndHearsItsAnswers) {
    ASSERT_TRUE(bridge->currentActivity);
    EXPECT_EQ(bridge->currentActivity->Describe(), kActivity);

    bridge->SetVedioBackType(CallBackType::VedioMainGetDiamond);
    bridge->OnClickPlayVedio();  // the activity answers "1" and then "0" from its own thread
    // Closing is announced before the reward, and the reward is the type chosen with
    // SetVedioBackType.
    EXPECT_EQ(Raised(), (std::vector<CallBackType>{CallBackType::VedioClosed, CallBackType::VedioMainGetDiamond}));

    bridge->SetShareBackType(CallBackType::ShareOverPanel);
    bridge->OnClickShare();
    EXPECT_EQ(Raised(), std::vector<CallBackType>{CallBackType::ShareOverPanel});

    bridge->OnClickShowBanner();
    bridge->OnClickTriggerEvent("E_分享", "");
    bridge->OnClickStartMission("m1");
    bridge->OnClickMissionFailure("m1");
    bridge->OnClickHideBanner();
    EXPECT_EQ(bridge->SureIsCanPlayVedio(), "no");
    // TakeCalls returns one line per call, in the order made, and names the thread of each.
    EXPECT_EQ(Java("TakeCalls"),
              "ShowVedioAd() @main\n"
              "FBShare(https://pic.example/s.png) @main\n"
              "ShowBannerAd() @main\n"
              "TDTriggerEvent(E_分享,事件触发) @main\n"
              "TDStartMission(m1) @main\n"
              "TDMissionFailed(m1) @main\n"
              "HideBannerAd() @main\n"
              "IsCanPlayVedio() @main");
}

TEST_F(JniBridgeTest, AClosedInterstitialEndsTheStepAndStartsTheCooldown) {
    GameData::Instance()->SetPlayGameNum(2);
    bridge->SetInserType(CallBackType::InserCallBack_Restart);
    bridge->OnClickPlayInserAd();
    EXPECT_EQ(Raised(), std::vector<CallBackType>{CallBackType::InserCallBack_Restart});
    EXPECT_FALSE(GameData::Instance()->IsCanPlayInserAds());
    // The closing event is sent while Raised() delivers the answer, so the record is read only
    // afterwards. It is marked @main although the answer came from a Java thread, because the
    // bridge handles it during the frame.
    EXPECT_EQ(Java("TakeCalls"),
              "TDTriggerEvent(H_播放插屏,事件触发) @main\n"
              "ShowInserAd() @main\n"
              "TDTriggerEvent(H_插屏关闭,事件触发) @main");
}

}  // namespace
