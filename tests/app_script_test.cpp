/*
 * Follows timed input scripts from their text to the press a button receives. The parser tests pin
 * the exact fault messages and the fields of good commands. The player tests run a script against
 * an Engine in steps of 0.1 s: before each frame the player turns the commands that are due into
 * pointer input or messages, then the frame runs and a recording component logs what it saw under
 * the frame's number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISprite.h"
#include "engine/widgets/Widget.h"

using namespace vantrell;
using Kind = ScriptCommand::Kind;

TEST(InputScriptParse, BadLinesStopWithFileLineAndWhatIsWrong) {
    struct Case {
        std::string text, message;
    };
    // The number cases include forms that common C parsers accept, such as nan, inf, 0x10 and 1.5
    // with a tail. The range cases sit just past the edge: x 721 on a canvas 720 wide, 11 touches
    // where 10 is the most.
    const std::vector<Case> cases = {
        {"1 jump", "s.txt:1: unknown command \"jump\" (press, release, tap, touches, click, native, quit)"},
        {"# intro\n\n  1 press\n2 Press", "s.txt:4: unknown command \"Press\" (press, release, tap, touches, click, native, quit)"},
        {"x press", "s.txt:1: \"x\" is not a time in seconds"},
        {"1.5s press", "s.txt:1: \"1.5s\" is not a time in seconds"},
        {"nan press", "s.txt:1: \"nan\" is not a time in seconds"},
        {"inf quit", "s.txt:1: \"inf\" is not a time in seconds"},
        {"-1 press", "s.txt:1: time -1 is negative"},
        {"2 press\n1.5 release", "s.txt:2: time 1.5 is earlier than the line before (2)"},
        {"3", "s.txt:1: a command is missing after the time 3"},
        {"1 press 10", "s.txt:1: press takes either no position or two numbers x y, not 1 argument"},
        {"1 tap 1 2 3", "s.txt:1: tap takes either no position or two numbers x y, not 3 arguments"},
        {"1 press ten 5", "s.txt:1: press: x \"ten\" is not a number"},
        {"1 tap 5 0x10", "s.txt:1: tap: y \"0x10\" is not a number"},
        {"1 press 721 5", "s.txt:1: press: (721, 5) is outside the 720 x 1280 canvas"},
        {"1 tap 5 -1", "s.txt:1: tap: (5, -1) is outside the 720 x 1280 canvas"},
        {"1 release now", "s.txt:1: release takes no arguments (found \"now\")"},
        {"1 quit 2", "s.txt:1: quit takes no arguments (found \"2\")"},
        {"1 touches", "s.txt:1: touches takes one whole number N"},
        {"1 touches 1.5", "s.txt:1: touches: \"1.5\" is not a whole number"},
        {"1 touches 11", "s.txt:1: touches: 11 is not between 0 and 10"},
        {"1 click MainPanel", "s.txt:1: click: \"MainPanel\" is not Panel/ButtonName"},
        {"1 click /GameStartBtn", "s.txt:1: click: \"/GameStartBtn\" is not Panel/ButtonName"},
        {"1 click A/B/C", "s.txt:1: click: \"A/B/C\" is not Panel/ButtonName"},
        {"1 click A/B C/D", "s.txt:1: click takes one Panel/ButtonName"},
        {"1 native", "s.txt:1: native needs a method name"},
        {"1 native 0 VedioComplete", "s.txt:1: native: \"0\" is not a method name"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(InputScriptParse, GoodScriptReadsEveryCommand) {
    // Mixes what the parser has to tolerate: a byte order mark, CRLF and LF line ends, tabs,
    // comments after a command, and equal times. 1e0 is read as 1, the time of the line before it,
    // which is allowed because times may repeat but not go back.
    const std::string text =
        "\xEF\xBB\xBF# a run\r\n"
        "0 press\r\n"
        "0.5 release   # lift\n"
        "0.5 tap 100 200\n"
        "1 touches 2\n"
        "1e0 click MainPanel/GameStartBtn\n"
        "2 native VedioComplete 0\n"
        "2 native ReturnLanguage   zh  cn a#1 # comment\n"
        "2 native ShareSuccess\n"
        "\t3\tquit\n";
    std::string error;
    auto script = InputScript::Parse(text, "s.txt", error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].kind, Kind::Press);
    EXPECT_FALSE(c[0].position);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Release);
    EXPECT_EQ(c[1].time, 0.5);
    EXPECT_EQ(c[2].kind, Kind::Tap);
    EXPECT_EQ(c[2].position, Vector2(100, 200));
    EXPECT_EQ(c[3].touches, 2);
    EXPECT_EQ(c[4].kind, Kind::Click);
    EXPECT_EQ(c[4].target, "MainPanel/GameStartBtn");
    EXPECT_EQ(c[5].target, "VedioComplete");
    EXPECT_EQ(c[5].arg, "0");
    EXPECT_EQ(c[6].arg, "zh  cn a#1");  // the rest of the line, a '#' inside a word kept
    EXPECT_EQ(c[7].arg, "");
    EXPECT_EQ(c[8].kind, Kind::Quit);
    EXPECT_EQ(c[8].line, 10);
    EXPECT_EQ(script->QuitTime(), 3.0);

    // A script with no commands is still a valid one: the result is set, the list is empty and
    // there is no quit time.
    auto empty = InputScript::Parse("# nothing\n\n", "e.txt", error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->commands().empty());
    EXPECT_FALSE(empty->QuitTime());
}

// Faults of the file itself carry the path without a line number, and a folder is told apart from
// a path that cannot be read.
TEST(InputScriptParse, UnreadableFileIsAFault) {
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", error));
    EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the script");
    EXPECT_FALSE(InputScript::Load("/tmp", error));
    EXPECT_EQ(error, "/tmp: is a folder, not a script");
}

namespace {

// Writes what the pointer did each frame ("f3:down@100,200", "f4:up") and the messages it got.
struct Recorder : Behaviour<Recorder> {
    std::vector<std::string>* log = nullptr;
    void Update() override {
        Input& in = engine().input();
        long f = engine().time().frameCount();
        if (in.GetMouseButtonDown(0))
            log->push_back(fmt::format("f{}:down@{},{}", f, in.mousePosition().x, in.mousePosition().y));
        if (in.GetMouseButtonUp(0)) log->push_back(fmt::format("f{}:up", f));
        // The assignment inside the arguments stores the new count, so a change is logged once and
        // not again in each later frame.
        if (in.touchCount() != touches) log->push_back(fmt::format("f{}:touches={}", f, touches = in.touchCount()));
    }
    bool OnMessage(std::string_view method, std::string_view arg) override {
        log->push_back(fmt::format("f{}:{}({})", engine().time().frameCount(), method, arg));
        return true;
    }
    int touches = 0;
};

// Plays `text` at 10 frames a second for `frames` frames; returns what the recorder saw.
std::vector<std::string> Play(const std::string& text, int frames, Engine& engine, bool* quit = nullptr) {
    std::string error;
    auto script = InputScript::Parse(text, "s.txt", error);
    EXPECT_TRUE(script) << error;
    std::vector<std::string> log;
    // The recorder has to sit on the object with the bridge's name, as that is where native
    // commands are delivered.
    auto* r = engine.CreateObject(ScriptPlayer::kBridgeObjectName)->AddComponent<Recorder>();
    r->log = &log;
    ScriptPlayer player(std::move(*script));
    // The wish to quit is tested before a frame begins, so the frame that plays quit still runs to
    // its end.
    for (int i = 0; i < frames && !player.WantsToQuit(); ++i) {
        // Input goes in before the step, so Update sees a press in the same frame that reached its
        // time.
        player.BeforeFrame(engine);
        engine.Step(0.1f);
    }
    if (quit) *quit = player.WantsToQuit();
    return log;
}

}  // namespace

TEST(ScriptPlayer, AppliesCommandsInTheFrameThatReachesTheirTime) {
    Engine engine;
    bool quit = false;
    // Frame n starts at about n x 0.1 s. The quit falls in frame 7, so frames 0 to 7 run, eight in
    // all, and the press at 0.8 is not played. The limit of 20 frames is not reached.
    auto log = Play(
        "0 tap 100 200\n"
        "0.3 press\n"
        "0.35 release\n"  // between frames: seen in the frame at 0.4
        "0.5 touches 2\n"
        "0.6 native VedioComplete 0 1\n"
        "0.7 quit\n"
        "0.8 press\n",
        20, engine, &quit);
    EXPECT_TRUE(quit);
    EXPECT_EQ(engine.time().frameCount(), 8);  // the frame at 0.7 was the last
    const std::vector<std::string> want = {
        "f0:down@100,200", "f1:up",                 // a tap is released one frame later
        "f3:down@360,640", "f4:up",                 // press with no position: the centre
        "f5:touches=2",
        "f6:VedioComplete(0 1)",                    // native answers arrive at the start of the frame
    };
    EXPECT_EQ(log, want);
}

TEST(ScriptPlayer, ClickOnAMissingOrHiddenTargetWarnsAndPressesNothing) {
    Engine engine;
    GameObject* panel = engine.CreateObject("MainPanel");
    // An extra level between panel and button: the name must be found among deeper descendants,
    // not just direct children.
    GameObject* group = engine.CreateObject("Buttons", panel->transform());
    // Offsets add up: (100, 0) from the group, (0, 200) from the button and (50, 50) to its centre
    // make (150, 250). Root space has its origin at the canvas centre with y upwards, so the pixel
    // is 360 + 150 = 510 and 640 - 250 = 390.
    group->transform()->SetLocalPosition({100, 0, 0});
    GameObject* start = engine.CreateObject("GameStartBtn", group->transform());
    start->transform()->SetLocalPosition({0, 200, 0});
    start->AddComponent<Widget>()->pivot = {0, 0};  // 100 x 100 from its origin: centre (50, 50)
    engine.CreateObject("SkinBtn", group->transform())->AddComponent<Widget>()->SetEnabled(false);
    engine.CreateObject("Label", group->transform());
    // The button in here stays enabled; only the panel is switched off, so the warning must name
    // the panel.
    GameObject* hidden = engine.CreateObject("SettingPanel");
    engine.CreateObject("BtnReturn", hidden->transform())->AddComponent<Widget>();
    hidden->SetActive(false);

    LogCapture capture;
    auto log = Play(
        "0 click NoPanel/GameStartBtn\n"
        "0 click SettingPanel/BtnReturn\n"
        "0 click MainPanel/NoBtn\n"
        "0 click MainPanel/SkinBtn\n"
        "0 click MainPanel/Label\n"
        "0.2 click MainPanel/GameStartBtn\n",
        5, engine);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "click NoPanel/GameStartBtn: there is no panel \"NoPanel\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "click SettingPanel/BtnReturn: the panel \"SettingPanel\" is hidden"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "click MainPanel/NoBtn: there is no \"NoBtn\" under the panel"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "click MainPanel/SkinBtn: \"SkinBtn\" is hidden"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "click MainPanel/Label: \"Label\" is not a widget"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 5);
    // Only the button that is there and shown is pressed, at its centre (root space (150, 250)
    // is canvas pixel (510, 390)), and released a frame later.
    EXPECT_EQ(log, (std::vector<std::string>{"f2:down@510,390", "f3:up"}));
}

TEST(ScriptPlayer, ClickReachesTheButtonThroughTheWidgets) {
    Engine engine;
    GameObject* root = engine.CreateObject("UIRoot");
    root->AddComponent<UIRoot>();
    GameObject* panel = engine.CreateObject("MainPanel", root->transform());
    panel->AddComponent<Panel>();
    GameObject* start = engine.CreateObject("GameStartBtn", panel->transform());
    // On the canvas this is 360 - 200 = 160 and 640 + 400 = 1040, the pixel the log must show.
    start->transform()->SetLocalPosition({-200, -400, 0});
    start->AddComponent<UISprite>()->SetDimensions(120, 60);
    Button* button = start->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add(&clicks, [&clicks] { ++clicks; });

    auto log = Play("0.1 click MainPanel/GameStartBtn\n", 4, engine);
    EXPECT_EQ(log, (std::vector<std::string>{"f1:down@160,1040", "f2:up"}));
    EXPECT_EQ(clicks, 1);
}
