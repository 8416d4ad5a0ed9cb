// The native part's answers: any sequence of answers by name with any text, mixed with the
// game's own requests, time passing and panels coming and going. One line is one step: its
// first byte picks what happens, the rest of the line is the answer's text:
//   v i s l   VedioComplete, InserComplete, ShareSuccess, ReturnLanguage with the text
//   u         "uMethod text": an answer under some other name
//   p a h     the game asks for a rewarded video, an interstitial ("a<runs so far>"), a share
//   t         the listening panel is shown or hidden
//   f         "f<c>": (c % 40) seconds pass
// Lower case delivers at once (SendMessage); upper case queues for the next frame
// (PostMessage), as answers from the Java side's threads arrive.
//
// Whatever arrives: unknown methods are refused, a video request pays its reward at most once
// and only after the video was reported closed, and the language report always leaves one of
// the two text tables in place.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/GameData.h"
#include "data/LanguageData.h"
#include "engine/host/PreferenceStore.h"
#include "engine/host/RecordingJavaChannel.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/GameBridge.h"
#include "FuzzCheck.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr const char* kAnswers[] = {"VedioComplete", "InserComplete", "ShareSuccess", "ReturnLanguage"};

struct Listener {
    int rewards = 0;
    bool closedSeen = false;
    void On(CallBackType type, std::string_view info) {
        FUZZ_CHECK(info.empty(), "an answer carried info");
        if (type == CallBackType::VedioClosed) closedSeen = true;
        if (type == CallBackType::VedioMainGetDiamond) {
            FUZZ_CHECK(closedSeen, "the reward came before the video was closed");
            ++rewards;
            FUZZ_CHECK(rewards == 1, "one video paid %d rewards", rewards);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto java = std::make_shared<RecordingJavaChannel>();
    Listener listener;
    Engine engine;
    engine.SetStore(MakeMemoryStore());
    engine.RegisterScene(0, [&](Engine& e) {
        e.CreateObject("GameData")->AddComponent<GameData>();
        GameBridge* b = e.CreateObject(GameBridge::OBJECT_NAME)->AddComponent<GameBridge>();
        b->platform = BridgePlatform::Script;
        b->javaChannel = java;
    });
    engine.LoadSceneNow(0);
    GameBridge* bridge = GameBridge::Instance();
    FUZZ_CHECK(bridge, "no bridge");
    bool listening = false;
    auto listen = [&](bool on) {
        if (on && !listening) bridge->CallBackEvent.Add(&listener, &Listener::On);
        if (!on && listening) bridge->CallBackEvent.Remove(&listener, &Listener::On);
        listening = on;
    };
    listen(true);

    int steps = 0;
    while (!text.empty() && steps++ < 256) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty()) continue;
        unsigned char op = static_cast<unsigned char>(line[0]);
        std::string arg(line.substr(1));
        // Letters name the step, lower case at once and upper case queued; any other byte stands
        // for one of them, so every mutation still means something.
        bool letter = (op >= 'a' && op <= 'z') || (op >= 'A' && op <= 'Z');
        bool queued = letter ? op < 'a' : (op / 10) % 2 == 1;
        char action = letter ? char(op | 0x20) : "visluphatf"[op % 10];
        auto deliver = [&](const std::string& method) {
            if (queued) {
                engine.PostMessage(GameBridge::OBJECT_NAME, method, arg);
                return;
            }
            bool known = engine.SendMessage(GameBridge::OBJECT_NAME, method, arg);
            bool answer = false;
            for (const char* a : kAnswers) answer = answer || method == a;
            FUZZ_CHECK(known == answer, "method %s was %s", method.c_str(), known ? "taken" : "refused");
        };
        switch (action) {
            case 'v': deliver("VedioComplete"); break;
            case 'i': deliver("InserComplete"); break;
            case 's': deliver("ShareSuccess"); break;
            case 'l':
                deliver("ReturnLanguage");
                if (!queued) {
                    const auto* table = GameData::Instance()->textArray;
                    FUZZ_CHECK(table == (arg == "zh" ? &LanguageData::ChineseDataArray : &LanguageData::EnglishDataArray),
                               "language %s chose the wrong table", arg.c_str());
                }
                break;
            case 'u': {
                // Some other name, as a misspelt or newer native part would send: "uMethod text".
                std::size_t space = arg.find(' ');
                std::string method = arg.substr(0, space);
                arg = space == std::string::npos ? std::string() : arg.substr(space + 1);
                deliver(method);
                break;
            }
            case 'p':  // the main menu's gift video
                bridge->SetVedioBackType(CallBackType::VedioMainGetDiamond);
                listener.rewards = 0;
                listener.closedSeen = false;
                bridge->OnClickPlayVedio();
                break;
            case 'a':  // restart or home after a run: "a<runs so far>"
                GameData::Instance()->SetPlayGameNum(arg.empty() ? 2 : arg[0] - '0');
                bridge->SetInserType(arg.size() % 2 ? CallBackType::InserCallBack_Restart : CallBackType::InserCallBack_Home);
                bridge->OnClickPlayInserAd();
                break;
            case 'h':  // the game-over panel's share button
                bridge->SetShareBackType(CallBackType::ShareOverPanel);
                bridge->OnClickShare();
                break;
            case 't': listen(!listening); break;  // a panel shown or hidden
            case 'f':  // "f<seconds>": frames pass, for the interstitial cooldown
                for (int i = 0, n = arg.empty() ? 1 : arg[0] % 40; i < n; ++i) engine.Step(1.0f);
                break;
            default: {  // any other letter: an unknown method of that name
                std::string method(1, char(op));
                deliver(method);
                break;
            }
        }
    }
    engine.Step(kDt);  // whatever was queued is delivered
    listen(false);
    return 0;
}
