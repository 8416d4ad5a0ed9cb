// Every kind of input the game takes from outside, at its worst: one table per kind. Each row
// must give a clear line (printable, short, naming what was wrong) and a safe fallback, and
// must leave a player's saved progress as it was.
//
// The rows the component suites already hold are not repeated here: stored values in
// data_gamedata_test (ReadsEveryStoredKeyAtCreation, OwnershipListsLoadOnceAndFitTheCatalogue),
// catalogue files in data_catalogue_test (ClothCatalogueFixtures, RopeCatalogueRefusesCloths),
// resource names in data_catalogue_test (ResourcePathsStayInsideTheAssets) and
// engine_host_resources_test, native answers in platform_bridge_test, script lines in
// app_script_test (BadLinesStopWithFileLineAndWhatIsWrong), flags in app_commandline_test
// (BadCommandLinesSayWhatIsWrong). Fuzzing (fuzz/) runs the same readers on random input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "data/LanguageData.h"
#include "data/ResourcesManager.h"
#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "engine/host/RecordingJavaChannel.h"
#include "engine/host/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/GameBridge.h"
#include "TestFiles.h"

using namespace vantrell;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

constexpr float kDt = 1.0f / 60;
const std::string kLong(1 << 20, '7');  // a mebibyte of text

// A message is clear when a person can read it in a terminal: not empty, not endless, and no
// control bytes or broken UTF-8 thrown at the screen as they came.
::testing::AssertionResult IsClear(const std::string& text) {
    if (text.empty()) return ::testing::AssertionFailure() << "empty message";
    if (text.size() > 600) return ::testing::AssertionFailure() << "a message of " << text.size() << " bytes";
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t') return ::testing::AssertionFailure() << "control byte " << int(c) << " in: " << text;
        if (c >= 0x80) {
            std::size_t more = c >= 0xF5 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
            bool whole = more > 0 && i + more < text.size();
            for (std::size_t k = 1; whole && k <= more; ++k)
                whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (!whole) return ::testing::AssertionFailure() << "broken UTF-8 at byte " << i << " in: " << text;
            i += more;
        }
    }
    return ::testing::AssertionSuccess();
}

void ExpectClearLines(const LogCapture& log) {
    for (const LogLine& line : log.Lines())
        if (line.level != LogLevel::Info) {
            EXPECT_TRUE(IsClear(line.text));
        }
}

// A player who has played a while: what every row must leave as it was.
const std::map<std::string, std::string> kProgress = {
    {"GameMainData", "120/75"},        {"Skin_SelectedID", "2/3"}, {"Cloth_LockInfoID", "1/0/1/0/0/0/0/0"},
    {"Rope_LockInfoID", "1/0/0/1/0/0/0/0/0/0"}, {"Music", "True/False/True"},
};

void StoreProgress(PreferenceStore& store) {
    for (auto& [key, value] : kProgress) store.SetString(key, value);
    store.SetInt("FirstGame", 1);
}

void ExpectProgressKept(const PreferenceStore& store) {
    for (auto& [key, value] : kProgress) EXPECT_EQ(store.GetString(key), value) << key;
    EXPECT_EQ(store.GetInt("FirstGame"), 1);
}

GameData* LaunchGameData(Engine& engine) {
    GameObject* o = engine.CreateObject("GameData");
    o->SetActive(false);
    GameData* g = o->AddComponent<GameData>();
    g->isTest = true;
    o->SetActive(true);
    return g;
}

class TempAssets {
public:
    TempAssets() {
        static int counter = 0;
        root_ = fs::temp_directory_path() / fmt::format("vantrell-bad-{}-{}", getpid(), counter++) / "assets";
        fs::create_directories(root_ / "Config");
    }
    ~TempAssets() {
        std::error_code ec;
        fs::remove_all(root_.parent_path(), ec);
    }
    const fs::path& Root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << text;
    }

private:
    fs::path root_;
};

}  // namespace

// Stored values the game could not have written, beyond those of the keeper's own table: the
// wrong kind of entry, odd bytes, a negative rope. Each is reported, the game goes on with what
// reads and a safe value for the rest, and the stored text stays for the next write of the game
// to replace.
TEST(BadInput, StoredValues) {
    struct Row {
        const char* name;
        const char* key;
        std::optional<std::string> text;  // nullopt: an integer entry
        std::function<bool(GameData&)> fallback;
        LogLevel level;
    };
    auto fresh = [](GameData& g) { return g.Score() == 0 && g.CoinAllNum() == GameData::kFreshDiamonds; };
    auto zeroed = [](GameData& g) { return g.Score() == 0 && g.CoinAllNum() == 0; };
    auto noSkins = [](GameData& g) { return g.CurrentClothId() == 0 && g.CurrentRopeId() == 0; };
    auto loud = [](GameData& g) { return g.IsCanPlayBgm() && g.IsCanPlaySounEffect() && g.IsCanShake(); };
    auto progress = [](int best, int diamonds) {
        return [=](GameData& g) { return g.Score() == best && g.CoinAllNum() == diamonds; };
    };
    auto defaultList = [](GameData& g) {
        return g.AnalysisClothLockData(8) == std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0};
    };
    const Row rows[] = {
        {"progress of only a slash", "GameMainData", "/", zeroed, LogLevel::Error},
        {"progress with a line break", "GameMainData", "120/75\n", progress(120, 0), LogLevel::Error},
        {"progress with a NUL byte", "GameMainData", "12\0/75"s, progress(0, 75), LogLevel::Error},
        {"progress with a plus sign", "GameMainData", "+1/75", progress(0, 75), LogLevel::Error},
        {"progress in another script's digits", "GameMainData", "１/２", zeroed, LogLevel::Error},
        {"progress of a mebibyte", "GameMainData", kLong + "/" + kLong, zeroed, LogLevel::Error},
        {"empty progress counts as never written", "GameMainData", "", fresh, LogLevel::Info},
        {"skins as an integer entry", "Skin_SelectedID", std::nullopt, noSkins, LogLevel::Error},
        {"negative rope and a cloth never bought", "Skin_SelectedID", "1/-2", noSkins, LogLevel::Error},
        {"skins of only a slash", "Skin_SelectedID", "/", noSkins, LogLevel::Error},
        {"switches as an integer entry", "Music", std::nullopt, loud, LogLevel::Error},
        {"switches with empty parts", "Music", "//", loud, LogLevel::Error},
        {"switches spelt out", "Music", "yes/no/yes", loud, LogLevel::Error},
        {"cloths as an integer entry", "Cloth_LockInfoID", std::nullopt, defaultList, LogLevel::Error},
        {"cloths of only slashes", "Cloth_LockInfoID", "///////", defaultList, LogLevel::Error},
        {"cloths with a trailing slash", "Cloth_LockInfoID", "1/0/0/0/0/0/0/0/", defaultList, LogLevel::Error},
        {"cloths of a mebibyte", "Cloth_LockInfoID", kLong, defaultList, LogLevel::Error},
        {"first-run flag as text", "FirstGame", "yes", [](GameData& g) { return g.IsFirstPlayGame() == 0; },
         LogLevel::Error},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine engine;
        PreferenceStore& store = engine.store();
        store.SetString("GameMainData", "0/50");
        if (row.text) store.SetString(row.key, *row.text);
        else store.SetInt(row.key, 7);

        LogCapture log;
        GameData* g = LaunchGameData(engine);
        EXPECT_TRUE(row.fallback(*g));
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, row.level == LogLevel::Error);
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, row.level == LogLevel::Warning);
        if (row.level == LogLevel::Error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "数据有误"));
        }
        ExpectClearLines(log);
        // What was stored is left for the game's next write of that key, never dropped on reading.
        if (row.text && !row.text->empty()) {
            EXPECT_EQ(store.GetString(row.key), *row.text);
        }
        if (!row.text) {
            EXPECT_EQ(store.GetInt(row.key), 7);
        }
    }
}

// Catalogue files that are broken in ways beyond the catalogue suite's fixtures: not text at
// all, another encoding, entities the reader does not know, a document of entities built to
// blow up, nesting past the reader's bound, a folder where the file should be. The catalogue
// is empty or holds only the sound entries, with a line naming the file.
TEST(BadInput, CatalogueFiles) {
    const std::string entry = "<SkinData ID=\"0\" PrefabName=\"a\" UnlockDiamondNum=\"0\" SkinType=\"0\"/>";
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = char(i * 37 + 11);
    std::string utf16 = "\xFF\xFE";
    for (char c : "<SkinDatas>" + entry + "</SkinDatas>") utf16 += std::string{c, '\0'};
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity is ten of the one before: ten thousand million letters if they were expanded.
    for (char e = 'b'; e <= 'j'; ++e) {
        std::string ten;
        for (int i = 0; i < 10; ++i) ten += fmt::format("&{};", char(e - 1));
        laughs += fmt::format("<!ENTITY {} \"{}\">", e, ten);
    }
    laughs += "]><SkinDatas><SkinData ID=\"0\" PrefabName=\"&j;\" UnlockDiamondNum=\"0\" SkinType=\"0\"/></SkinDatas>";
    std::string deep = "<SkinDatas>" + entry;
    for (int i = 0; i < 300; ++i) deep += "<x>";
    for (int i = 0; i < 300; ++i) deep += "</x>";
    deep += "</SkinDatas>";
    std::string many = "<SkinDatas>";
    for (int i = 0; i < 5000; ++i)
        many += fmt::format("<SkinData ID=\"{}\" PrefabName=\"c{}\" UnlockDiamondNum=\"{}\" SkinType=\"0\"/>", i, i, i);
    many += "</SkinDatas>";

    struct Row {
        const char* name;
        std::optional<std::string> text;  // nullopt: a folder stands where the file should be
        std::size_t entries;
        const char* line;  // a fragment of the first error line; "" when none is expected
    };
    const Row rows[] = {
        {"binary bytes", binary, 0, "Config/SkinData: not well-formed XML"},
        {"UTF-16", utf16, 0, "Config/SkinData: not well-formed XML"},
        {"an entity the reader does not know", "<SkinDatas><SkinData ID=\"0\" PrefabName=\"&nope;\" "
                                               "UnlockDiamondNum=\"0\" SkinType=\"0\"/></SkinDatas>",
         1, ""},
        {"entities built to blow up", laughs, 1, ""},
        {"nesting past the bound", deep, 0, "nested deeper than"},
        {"an attribute twice: the first counts",
         "<SkinDatas><SkinData ID=\"0\" ID=\"1\" PrefabName=\"a\" UnlockDiamondNum=\"0\" SkinType=\"0\"/></SkinDatas>", 1,
         ""},
        {"five thousand skins", many, 5000, ""},
        {"a folder", std::nullopt, 0, "加载资源没成功，请检查路径：Config/SkinData"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempAssets assets;
        Engine engine;
        engine.SetResources(std::make_unique<Resources>(assets.Root().string()));
        StoreProgress(engine.store());
        GameData* g = LaunchGameData(engine);  // binds the resources the catalogues are read from
        if (row.text) assets.Write("Config/SkinData.xml", *row.text);
        else fs::create_directories(assets.Root() / "Config/SkinData.xml");
        DataManager::Reset();

        LogCapture log;
        DataManager::m_SkinDataManager().GetSkinData(0);
        const auto& dic = DataManager::m_SkinDataManager().m_SkinDataDic;
        EXPECT_EQ(dic.size(), row.entries);
        for (auto& [id, skin] : dic) EXPECT_LT(skin.PrefabName().size(), 100u) << "an entity was expanded";
        if (*row.line) {
            ASSERT_GT(log.Count(LogLevel::Error), 0);
            EXPECT_TRUE(log.Contains(LogLevel::Error, row.line)) << log.Lines().front().text;
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        }
        ExpectClearLines(log);
        // The skin panel then asks for its lists; what the player owns stays owned.
        EXPECT_EQ(g->AnalysisClothLockData(8), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0}));
        ExpectProgressKept(engine.store());
        DataManager::Reset();
    }
}

// Resource names, beyond those the resource suites refuse: control bytes, names longer than
// any path, a name that climbs out and back in. Each gives the resource layer's line with the
// path, shown so that it can be read, and nothing is loaded.
TEST(BadInput, ResourceNames) {
    TempAssets assets;
    assets.Write("Config/SkinData.xml", "<SkinDatas/>");
    Engine engine;
    engine.SetResources(std::make_unique<Resources>(assets.Root().string()));
    ResourcesManager* rm = ResourcesManager::Instance();
    rm->Bind(&engine);
    const std::string rows[] = {
        "Skin\0Data"s, "SkinData\n", std::string(5000, 'n'), "../Config/SkinData", "../assets/Config/SkinData",
        "~/SkinData", "\x1b[2J", "\xff\xfe",
    };
    for (const std::string& name : rows) {
        SCOPED_TRACE(::testing::PrintToString(name.substr(0, 40)));
        LogCapture log;
        EXPECT_EQ(rm->GetDataAsset(name), std::nullopt);
        EXPECT_EQ(rm->GetTex(name), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 2);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "加载资源没成功，请检查路径：Config/"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "资源加载错误：Tex/"));
        ExpectClearLines(log);
    }
    rm->Unbind(&engine);
}

namespace {

// The game's long-lived pair as the launch scene makes them, with a panel listening and each
// kind of request waiting for its answer.
class NativeAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(0, [&](Engine& e) {
            StoreProgress(e.store());
            LaunchGameData(e);
            bridge = e.CreateObject(GameBridge::OBJECT_NAME)->AddComponent<GameBridge>();
            bridge->platform = BridgePlatform::Script;
            bridge->javaChannel = java;
        });
        engine.LoadSceneNow(0);
        bridge->CallBackEvent.Add(this, [this](CallBackType type, std::string_view) {
            raised.push_back(type);
            if (std::this_thread::get_id() != mainThread) offThread = true;
        });
        engine.trace.Add(this, [this](const TraceEvent& t) {
            if (t.kind == "answer") answers.push_back(std::get<std::string>(*t.Find("arg")));
        });
        GameData::Instance()->SetPlayGameNum(3);
        bridge->SetVedioBackType(CallBackType::VedioMainGetDiamond);
        bridge->SetShareBackType(CallBackType::ShareOverPanel);
        bridge->SetInserType(CallBackType::InserCallBack_Restart);
        bridge->OnClickPlayVedio();
        bridge->OnClickPlayInserAd();
        bridge->OnClickShare();
    }

    std::shared_ptr<RecordingJavaChannel> java = std::make_shared<RecordingJavaChannel>();
    std::vector<CallBackType> raised;
    std::vector<std::string> answers;
    std::thread::id mainThread = std::this_thread::get_id();
    bool offThread = false;
    Engine engine;
    GameBridge* bridge = nullptr;
};

}  // namespace

// Answers the native part might send by mistake, or a newer native part might send: each
// either does exactly what its method does or is dropped with a readable warning, and none of
// them touches saved progress.
TEST_F(NativeAnswers, AnyNameAnyText) {
    using CB = CallBackType;
    struct Row {
        const char* name;
        std::string object, method, arg;
        std::vector<CallBackType> raised;
        const char* warning;  // a fragment; "" when none
    };
    const std::string longName(100000, 'M');
    const Row rows[] = {
        {"unknown method", GameBridge::OBJECT_NAME, "VedioCompleted", "0", {}, "has no method \"VedioCompleted\""},
        {"method in other letters", GameBridge::OBJECT_NAME, "vediocomplete", "0", {}, "has no method"},
        {"empty method", GameBridge::OBJECT_NAME, "", "0", {}, "has no method"},
        {"a method name of 100 000 bytes", GameBridge::OBJECT_NAME, longName, "0", {}, "has no method \"MMMM"},
        {"control bytes in the method", GameBridge::OBJECT_NAME, "Vedio\nComplete\x1b[0m", "0", {}, "has no method"},
        {"unknown object", "Bridge", "VedioComplete", "0", {}, "no object named \"Bridge\""},
        {"video: unknown text", GameBridge::OBJECT_NAME, "VedioComplete", "3", {}, ""},
        {"video: padded text", GameBridge::OBJECT_NAME, "VedioComplete", " 0", {}, ""},
        {"video: text with a NUL", GameBridge::OBJECT_NAME, "VedioComplete", "0\0"s, {}, ""},
        {"video: empty text", GameBridge::OBJECT_NAME, "VedioComplete", "", {}, ""},
        {"video: a mebibyte", GameBridge::OBJECT_NAME, "VedioComplete", kLong, {}, ""},
        {"interstitial: unknown text", GameBridge::OBJECT_NAME, "InserComplete", "true", {}, ""},
        {"interstitial: empty text", GameBridge::OBJECT_NAME, "InserComplete", "", {}, ""},
        {"interstitial: a mebibyte", GameBridge::OBJECT_NAME, "InserComplete", kLong, {}, ""},
        {"share: a mebibyte", GameBridge::OBJECT_NAME, "ShareSuccess", kLong, {CB::ShareOverPanel}, ""},
        {"language: empty", GameBridge::OBJECT_NAME, "ReturnLanguage", "", {}, ""},
        {"language: broken UTF-8", GameBridge::OBJECT_NAME, "ReturnLanguage", "\xff\xfezh", {}, ""},
        {"language: zh and a NUL", GameBridge::OBJECT_NAME, "ReturnLanguage", "zh\0"s, {}, ""},
        {"language: a mebibyte", GameBridge::OBJECT_NAME, "ReturnLanguage", kLong, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        raised.clear();
        LogCapture log;
        engine.PostMessage(row.object, row.method, row.arg);
        engine.Step(kDt);
        EXPECT_EQ(raised, row.raised);
        if (*row.warning) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, row.warning))
                << (log.Lines().empty() ? "no line" : log.Lines().front().text);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
        }
        ExpectClearLines(log);
        if (row.method == "ReturnLanguage") {
            EXPECT_EQ(GameData::Instance()->textArray, &LanguageData::EnglishDataArray);
        }
        ExpectProgressKept(engine.store());
    }
    // The requests still wait for their real answers: a reward earned and closed pays once.
    raised.clear();
    engine.PostMessage(GameBridge::OBJECT_NAME, "VedioComplete", "0");
    engine.PostMessage(GameBridge::OBJECT_NAME, "VedioComplete", "1");
    engine.PostMessage(GameBridge::OBJECT_NAME, "InserComplete", "2");
    engine.Step(kDt);
    EXPECT_EQ(raised, (std::vector<CallBackType>{CB::VedioClosed, CB::VedioMainGetDiamond, CB::InserCallBack_Restart}));
}

// Answers sent from the native part's own threads while frames run: every one reaches the game
// on the main thread at the start of a frame, none is lost, and each thread's come in the order
// it sent them.
TEST_F(NativeAnswers, FromOtherThreadsWhileFramesRun) {
    constexpr int kThreads = 4, kEach = 500;
    std::atomic<int> running = kThreads;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                engine.PostMessage(GameBridge::OBJECT_NAME, "ShareSuccess", fmt::format("{}:{}", t, i));
            --running;
        });
    }
    answers.clear();
    raised.clear();
    for (int frames = 0; running > 0 && frames < 100000; ++frames) engine.Step(kDt);
    for (auto& t : threads) t.join();
    engine.Step(kDt);

    EXPECT_FALSE(offThread);
    EXPECT_EQ(raised.size(), std::size_t(kThreads * kEach));
    ASSERT_EQ(answers.size(), std::size_t(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const std::string& a : answers) {
        int t = a[0] - '0';
        EXPECT_EQ(std::stoi(a.substr(2)), next[t]) << "thread " << t << " out of order";
        ++next[t];
    }
    ExpectProgressKept(engine.store());
}

// Script lines beyond the script suite's table: line endings of other systems, bytes no editor
// shows, numbers too large to be numbers. Each stops the run before it starts with
// "FILE:LINE: what is wrong", readable in a terminal.
TEST(BadInput, ScriptLines) {
    struct Row {
        std::string text;
        const char* message;  // "" when the script is good
    };
    const Row rows[] = {
        {"0 press\r\n1 release\r\n2 quit\r\n", ""},
        {"1e999 press", "s.txt:1: \"1e999\" is not a time in seconds"},
        {"+1 press", "s.txt:1: \"+1\" is not a time in seconds"},
        {"0x10 press", "s.txt:1: \"0x10\" is not a time in seconds"},
        {"1 pr\0ess"s, "s.txt:1: unknown command \"pr\\x00ess\""},
        {"1 \x1b[2Jquit", "s.txt:1: unknown command \"\\x1b[2Jquit\""},
        {"1 \xff\xfe", "s.txt:1: unknown command \"\\xff\\xfe\""},
        {"1 " + std::string(100000, 'p'), "s.txt:1: unknown command \"pppp"},
        {"1 touches 99999999999999999999", "s.txt:1: touches: \"99999999999999999999\" is not a whole number"},
        {"1 press 1e400 5", "s.txt:1: press: x \"1e400\" is not a number"},
        {"1 press 5 nan", "s.txt:1: press: y \"nan\" is not a number"},
        {"1 native Vedio\xc3\x28", "s.txt:1: native: \"Vedio\\xc3(\" is not a method name"},
        {"1 native VedioComplete " + kLong, ""},
        {"0 press\n" + std::string(100000, '\n') + "0.5 jump", "s.txt:100002: unknown command \"jump\""},
        {"1e308 quit", "s.txt:1: time 1e308 is beyond a year of game time (at most 31536000 s)"},
        {"0 press\n31536000.5 release", "s.txt:2: time 31536000.5 is beyond a year of game time"},
        {"31536000 quit", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.text.substr(0, 40)));
        std::string error;
        auto script = InputScript::Parse(row.text, "s.txt", error);
        if (!*row.message) {
            EXPECT_TRUE(script) << error;
            continue;
        }
        EXPECT_FALSE(script);
        EXPECT_TRUE(error.starts_with(row.message)) << error.substr(0, 200);
        EXPECT_TRUE(IsClear(error));
    }
}

// Command lines beyond the command-line suite's table: empty arguments, numbers past every
// limit, frame times so short a run would never end, bytes no terminal shows.
TEST(BadInput, CommandLineFlags) {
    struct Row {
        std::vector<std::string> args;
        const char* error;
    };
    const Row rows[] = {
        {{""}, "unexpected argument \"\" (see --help)"},
        {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\" is not a whole number of 0 or more"},
        {{"--duration", "1e400"}, "--duration: \"1e400\" is not a number of seconds"},
        {{"--duration", "inf"}, "--duration: \"inf\" is not a number of seconds"},
        {{"--fixed-dt", "1e-320"}, "--fixed-dt: 1e-320 is shorter than 0.0001 s"},
        {{"--fixed-dt", "0.00001"}, "--fixed-dt: 0.00001 is shorter than 0.0001 s"},
        {{"--size", "99999999999x5"}, "--size: \"99999999999x5\" is not WIDTHxHEIGHT"},
        {{"--size", "720X1280"}, "--size: \"720X1280\" is not WIDTHxHEIGHT"},
        {{"--lang", std::string(17, 'z')}, "--lang: \"zzzzzzzzzzzzzzzzz\" is not a language code"},
        {{"--lang", "z\x1b[0m"}, "--lang: \"z\\x1b[0m\" is not a language code"},
        {{"--\xff"}, "unknown option \"--\\xff\" (see --help)"},
        {{"--native", "script\n"}, "--native: \"script\\x0a\" is neither script nor sim"},
        {{std::string(100000, '-')}, "unknown option \"------"},
        {{"--duration", "1e308"}, "--duration: 1e308 is beyond a year of game time (at most 31536000 s)"},
        {{"--screenshot", "a.png", "--at", "31536001"}, "--at: 31536001 is beyond a year of game time"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        CommandLine line = CommandLine::Parse(row.args);
        ASSERT_FALSE(line.ok());
        EXPECT_TRUE(line.error().starts_with(row.error)) << line.error().substr(0, 200);
        EXPECT_TRUE(IsClear(line.error()));
    }
    // The shortest frame and the latest time still allowed run.
    EXPECT_TRUE(CommandLine::Parse(std::vector<std::string>{"--fixed-dt", "0.0001"}).ok());
    EXPECT_TRUE(CommandLine::Parse(std::vector<std::string>{"--duration", "31536000"}).ok());
}

// Output paths and runs of the program that would destroy what it reads or never end: an output
// that is the store (by any spelling or link), a companion of it, the script or the other output
// is refused with 2 before anything is written; a picture that cannot be written in full is a
// failure; a window with no display is one line and 1. The store and the script stay byte for byte.
TEST(BadInput, OutputPathsAndWindowsWithNowhereToGo) {
    vantrell::testfiles::TempDir dir;
    const fs::path data = dir.Path() / "data";
    const fs::path store = data / "prefs.sqlite";
    {
        auto s = OpenPreferenceStore(store.string());
        StoreProgress(*s);
    }
    const std::string script = dir.Write("s.txt", "0.5 quit\n");
    fs::create_symlink(store, dir.Path() / "link.sqlite");
    fs::create_hard_link(store, dir.Path() / "hard.sqlite");
    const std::string storeBytes = vantrell::testfiles::ReadFile(store), scriptBytes = vantrell::testfiles::ReadFile(script);
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* error;  // the start of the only line on stderr; "" for none
        std::vector<std::string> env = {};
    };
    const std::string spelt = (dir.Path() / "data" / ".." / "data" / "." / "prefs.sqlite").string();
    const Row rows[] = {
        {"trace onto the store", {"--trace", store.string()}, 2, "vantrell: --trace "},
        {"trace onto the store spelt otherwise", {"--trace", spelt}, 2, "vantrell: --trace "},
        {"trace onto a link to the store", {"--trace", dir / "link.sqlite"}, 2, "vantrell: --trace "},
        {"trace onto a hard link of the store", {"--trace", dir / "hard.sqlite"}, 2, "vantrell: --trace "},
        {"picture onto the store's log", {"--screenshot", store.string() + "-wal", "--at", "0.2"}, 2,
         "vantrell: --screenshot "},
        {"trace onto the script", {"--script", script, "--trace", dir / "./s.txt"}, 2, "vantrell: --trace "},
        {"trace and picture in one file", {"--trace", dir / "x", "--screenshot", dir / "x", "--at", "0.2"}, 2,
         "vantrell: --trace and --screenshot name the same file"},
        {"picture onto a full disk", {"--screenshot", "/dev/full", "--at", "0.2"}, 1, "[error] Screenshot: cannot write"},
        {"picture written whole", {"--screenshot", dir / "ok.png", "--at", "0.2"}, 0, ""},
        {"window with no display", {"--duration", "0.2"}, 1, "vantrell: no window could be opened: ",
         {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER="}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args{VANTRELL_BINARY, "--data-dir", data.string()};
        if (row.name != std::string("window with no display")) args.push_back("--headless");
        args.insert(args.end(), row.args.begin(), row.args.end());
        auto r = vantrell::testfiles::RunProgram(dir, args, row.env);
        EXPECT_EQ(r.code, row.code) << r.err;
        if (*row.error) {
            EXPECT_TRUE(r.err.starts_with(row.error)) << r.err;
            if (row.code == 2 || row.env.size()) {
                EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
            }
        } else {
            EXPECT_EQ(r.err, "");
        }
        if (!r.err.empty()) {
            EXPECT_TRUE(IsClear(r.err.substr(0, r.err.find('\n'))));
        }
        EXPECT_EQ(vantrell::testfiles::ReadFile(store), storeBytes);
        EXPECT_EQ(vantrell::testfiles::ReadFile(script), scriptBytes);
        for (auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
    EXPECT_GT(fs::file_size(dir.Path() / "ok.png"), 1000u);
    EXPECT_FALSE(fs::exists(dir.Path() / "x"));
}
