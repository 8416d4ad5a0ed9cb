// The panel manager, the scene loader and the splash: opening and closing panels by name with
// their tweens, the return button's pause, loading the main scene under the panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/TweenAlpha.h"
#include "engine/widgets/TweenPosition.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UIRoot.h"
#include "ui/LoadSceneManager.h"
#include "ui/UIManager.h"

using namespace vantrell;
using vantrell::testing::kUiDt;

namespace {

// Counts a panel's enable and disable hooks.
class HookCounter : public Behaviour<HookCounter> {
public:
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// Notes whether the main scene's objects were there when a panel opened.
class SceneProbe : public Behaviour<SceneProbe> {
public:
    bool sawWorld = false;
    int opens = 0;
    void OnEnable() override {
        ++opens;
        sawWorld = engine().Find("World") != nullptr;
    }
};

struct PanelsFixture : ::testing::Test {
    LogCapture log;
    std::vector<std::string> panelTrace;
    Engine e;
    GameObject* root = nullptr;
    UIManager* ui = nullptr;

    // A root with: "Plain" (no tweeners), "Scaled" (scale tweener and a nested BtnReturn),
    // "Moved" (position tweener), "NotAPanel" (a direct child without a Panel), and the two
    // panels the manager opens by itself.
    void Build(bool isTest = false) {
        e.trace.Add(this, [this](const TraceEvent& t) {
            if (t.kind == "panel")
                panelTrace.push_back(std::get<std::string>(*t.Find("name")) + (std::get<bool>(*t.Find("open")) ? ":1" : ":0"));
        });
        e.RegisterScene(0, [this, isTest](Engine& en) {
            root = en.CreateObject("UI Root");
            root->AddComponent<UIRoot>();
            ui = root->AddComponent<UIManager>();
            ui->isTest = isTest;
            for (const char* name : {"LoadingPanel", "MainPanel", "Plain", "Scaled", "Moved"}) {
                GameObject* p = en.CreateObject(name, root->transform());
                p->AddComponent<Panel>();
                p->AddComponent<HookCounter>();
                p->SetActive(false);
            }
            GameObject* scaled = root->transform()->Find("Scaled")->gameObject();
            auto* ts = scaled->AddComponent<TweenScale>();
            ts->from = {0.5f, 0.5f, 1};
            ts->duration = 0.25f;
            ts->SetEnabled(false);
            GameObject* box = en.CreateObject("Box", scaled->transform());
            en.CreateObject("BtnReturn", box->transform());
            auto* tp = root->transform()->Find("Moved")->gameObject()->AddComponent<TweenPosition>();
            tp->from = {0, -400, 0};
            tp->SetEnabled(false);
            en.CreateObject("NotAPanel", root->transform())->SetActive(false);
        });
        e.LoadSceneNow(0);
        e.Step(kUiDt);  // the manager's first frame
    }
    GameObject* P(const char* name) { return root->transform()->Find(name)->gameObject(); }
    HookCounter* Hooks(const char* name) { return P(name)->GetComponent<HookCounter>(); }
    GameObject* ReturnBtn() { return P("Scaled")->transform()->FindDeep("BtnReturn")->gameObject(); }
    void Run(double s) {
        for (int i = 0; i < int(s / kUiDt + 0.5); ++i) e.Step(kUiDt);
    }
};

}  // namespace

TEST_F(PanelsFixture, StartsOnTheSplashAndSwitchesPanelsOnceAndTracesOnlyRealChanges) {
    Build();
    EXPECT_TRUE(P("LoadingPanel")->activeSelf());
    EXPECT_FALSE(P("MainPanel")->activeSelf());
    // Every Panel child is known; a child without one is not.
    EXPECT_EQ(ui->mPanleDic.size(), 5u);
    EXPECT_EQ(ui->mPanleDic.count("NotAPanel"), 0u);

    ui->ShowHidePanel("Plain", 1, 3);
    ui->ShowHidePanel("Plain", 1, 3);  // already open: its hooks do not run again
    EXPECT_EQ(Hooks("Plain")->enables, 1);
    ui->ShowHidePanel("Plain", 0, 3);
    ui->ShowHidePanel("Plain", 0, 3);
    EXPECT_EQ(Hooks("Plain")->disables, 1);
    ui->ShowHidePanel("Plain", 7, 3);  // any value but 1 closes
    EXPECT_EQ(panelTrace, (std::vector<std::string>{"LoadingPanel:1", "Plain:1", "Plain:0"}));
}

TEST_F(PanelsFixture, TestModeOpensTheMenuAtOnce) {
    Build(true);
    EXPECT_TRUE(P("MainPanel")->activeSelf());
    EXPECT_FALSE(P("LoadingPanel")->activeSelf());
    EXPECT_FALSE(root->survivesSceneLoad());
}

TEST_F(PanelsFixture, UnknownNamesAreLoggedAndChildrenWithoutAPanelAreFoundByNameAndRemembered) {
    Build();
    ui->ShowHidePanel("Nowhere", 1, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PANEL CanNot  Found:"));
    for (auto& line : log.Lines())
        if (line.text.find("PANEL CanNot") != std::string::npos) {
            EXPECT_EQ(line.text, "PANEL CanNot  Found:");
        }
    EXPECT_EQ(ui->mPanleDic.count("Nowhere"), 0u);

    ui->ShowHidePanel("NotAPanel", 1, 3);
    EXPECT_TRUE(P("NotAPanel")->activeSelf());
    EXPECT_EQ(ui->mPanleDic.count("NotAPanel"), 1u);
    // A slash path reaches below the root, and is remembered under that path.
    ui->ShowHidePanel("Scaled/Box", 0, 3);
    EXPECT_FALSE(P("Scaled")->transform()->Find("Box")->gameObject()->activeSelf());
    EXPECT_EQ(ui->mPanleDic.count("Scaled/Box"), 1u);
}

TEST_F(PanelsFixture, ScaleOpeningReplaysFromTheStartAndHoldsTheReturnButtonBackForThreeTenths) {
    Build();
    auto* tween = P("Scaled")->GetComponent<TweenScale>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ui->ShowHidePanel("Scaled", 1, 2);
        EXPECT_TRUE(P("Scaled")->activeSelf());
        EXPECT_FALSE(ReturnBtn()->activeSelf());
        e.Step(kUiDt);
        // Played from the beginning: one frame in, the scale is just past `from`.
        EXPECT_LT(P("Scaled")->transform()->localScale().x, 0.6f);
        EXPECT_TRUE(tween->enabled());
        Run(0.25);
        EXPECT_FALSE(ReturnBtn()->activeSelf());
        Run(0.05);
        EXPECT_TRUE(ReturnBtn()->activeSelf());
        EXPECT_FLOAT_EQ(P("Scaled")->transform()->localScale().x, 1.0f);
        ui->ShowHidePanel("Scaled", 0, 3);
    }
}

TEST_F(PanelsFixture, TweenedClosingPlaysBackAndLetsThePanelGoThreeTenthsLater) {
    Build();
    ui->ShowHidePanel("Scaled", 1, 2);
    Run(0.5);
    panelTrace.clear();
    double closedAt = e.time().time();
    ui->ShowHidePanel("Scaled", 0, 2);
    EXPECT_FALSE(ReturnBtn()->activeSelf());  // at once
    EXPECT_TRUE(P("Scaled")->activeSelf());
    EXPECT_FALSE(P("Scaled")->GetComponent<TweenScale>()->playingForward());
    double goneAt = -1;
    for (int i = 0; i < 60 && goneAt < 0; ++i) {
        e.Step(kUiDt);
        if (!P("Scaled")->activeSelf()) goneAt = e.time().time();
    }
    EXPECT_NEAR(goneAt - closedAt, 0.3, 2 * kUiDt);
    EXPECT_EQ(panelTrace, (std::vector<std::string>{"Scaled:0"}));
}

TEST_F(PanelsFixture, MissingTweenersFallBackToSwitchingAtOnce) {
    Build();
    // Opening by position without a position tweener: open, an error line, the button untouched.
    ui->ShowHidePanel("Scaled", 1, 1);
    EXPECT_TRUE(P("Scaled")->activeSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "null  tween:"));
    EXPECT_TRUE(ReturnBtn()->activeSelf());
    // Closing by position without one: gone at once.
    ui->ShowHidePanel("Scaled", 0, 1);
    EXPECT_FALSE(P("Scaled")->activeSelf());

    log.Clear();
    ui->ShowHidePanel("Plain", 1, 2);  // no scale tweener: open, nothing said
    EXPECT_TRUE(P("Plain")->activeSelf());
    EXPECT_TRUE(log.Lines().empty());
    ui->ShowHidePanel("Plain", 0, 2);
    EXPECT_FALSE(P("Plain")->activeSelf());

    // The position tweener plays where there is one; a panel without BtnReturn is fine.
    ui->ShowHidePanel("Moved", 1, 1);
    e.Step(kUiDt);
    EXPECT_LT(P("Moved")->transform()->localPosition().y, -300.0f);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "null  tween:"));
}

// ---------------------------------------------------------------- loading

namespace {

struct LoaderFixture : ::testing::Test {
    Engine e;
    GameObject* root = nullptr;
    LoadSceneManager* loader = nullptr;
    SceneProbe* probe = nullptr;
    int worldBuilds = 0;

    void SetUp() override {
        e.RegisterScene(0, [this](Engine& en) {
            root = en.CreateObject("UI Root");
            root->AddComponent<UIRoot>();
            root->AddComponent<UIManager>();
            for (const char* name : {"LoadingPanel", "InGamePanel", "LoadPanel"}) {
                GameObject* p = en.CreateObject(name, root->transform());
                p->AddComponent<Panel>();
                p->SetActive(false);
            }
            probe = root->transform()->Find("InGamePanel")->gameObject()->AddComponent<SceneProbe>();
            loader = en.CreateObject("LoadSceneManager")->AddComponent<LoadSceneManager>();
            en.CreateObject("LaunchOnly");
        });
        e.RegisterScene(1, [this](Engine& en) {
            ++worldBuilds;
            en.CreateObject("World");
        });
        e.LoadSceneNow(0);
        e.Step(kUiDt);
    }
};

}  // namespace

TEST_F(LoaderFixture, OpensThePanelOnceTheNewSceneIsInAndKeepsTheLongLivedObjects) {
    EXPECT_EQ(loader->LoadProgress(), 0.0f);
    loader->LoadEasyScene(1, "InGamePanel");
    std::vector<float> seen;
    while (!probe->opens && seen.size() < 20) {
        e.Step(kUiDt);
        seen.push_back(loader->LoadProgress());
    }
    ASSERT_EQ(probe->opens, 1);
    EXPECT_TRUE(probe->sawWorld);
    EXPECT_EQ(worldBuilds, 1);
    EXPECT_EQ(loader->LoadProgress(), 1.0f);
    EXPECT_EQ(loader->async, nullptr);
    // It moved before it was done, and never went back.
    EXPECT_GT(seen.size(), 2u);
    EXPECT_GT(seen[0], 0.0f);
    EXPECT_LT(seen[0], 1.0f);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // The launch scene's own objects went; the root and the loader stayed.
    EXPECT_EQ(e.FindIncludingInactive("LaunchOnly"), nullptr);
    EXPECT_NE(e.Find("UI Root"), nullptr);
    EXPECT_EQ(LoadSceneManager::Instance(), loader);

    for (int i = 0; i < 10; ++i) e.Step(kUiDt);
    EXPECT_EQ(loader->LoadProgress(), 1.0f);

    // A second load (a restart) builds a fresh world under the same panels.
    root->transform()->Find("InGamePanel")->gameObject()->SetActive(false);
    loader->LoadEasyScene(1, "InGamePanel");
    for (int i = 0; i < 10; ++i) e.Step(kUiDt);
    EXPECT_EQ(worldBuilds, 2);
    EXPECT_EQ(probe->opens, 2);
}

TEST_F(LoaderFixture, FadedLoadOpensThePanelThenFadesTheCoverAndClosesIt) {
    GameObject* cover = root->transform()->Find("LoadPanel")->gameObject();
    cover->SetActive(true);
    auto* fade = cover->AddComponent<TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    fade->duration = 0.5f;
    fade->Sample(1, true);
    fade->SetEnabled(false);
    loader->LoadScene(1, "InGamePanel", fade, 1.0f);
    while (!probe->opens) e.Step(kUiDt);
    double openedAt = e.time().time();
    while (!fade->enabled() && e.time().time() < openedAt + 2) e.Step(kUiDt);
    EXPECT_NEAR(e.time().time() - openedAt, 0.1, 2 * kUiDt);
    EXPECT_FALSE(fade->playingForward());
    while (cover->activeSelf() && e.time().time() < openedAt + 3) e.Step(kUiDt);
    EXPECT_NEAR(e.time().time() - openedAt, 1.1, 2 * kUiDt);
    EXPECT_EQ(loader->async, nullptr);
}

// ---------------------------------------------------------------- the real interface

class SplashTest : public vantrell::testing::UiWorld {};

TEST_F(SplashTest, TheSplashOpensAtLaunchAndTheMenuThreePointThreeSecondsLaterOverTheMainScene) {
    Launch();
    RunUntil([&] { return IsOpen("MainPanel"); }, 5);
    EXPECT_EQ(PanelTrace(), "LoadingPanel:1 MainPanel:1");
    EXPECT_NEAR(FirstAt("panel", "name", std::string("MainPanel")), 3.3, 0.1);
    EXPECT_EQ(mainLoads, 1);
    EXPECT_NE(GameController::Instance(), nullptr);
    e.Step(kUiDt);  // the menu's first frame closes the splash
    EXPECT_EQ(PanelTrace(), "LoadingPanel:1 MainPanel:1 LoadingPanel:0");
    // Every screen is under the root, closed unless shown.
    for (auto name : {"InGamePanel", "OverPanel", "SetPanel", "SkinPanel", "LoadPanel"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Widget(name), nullptr);
        EXPECT_FALSE(IsOpen(name));
    }
}

TEST(UIManagerInstance, WithNoneRegisteredTheSceneIsSearchedAndTheOneFoundRegistered) {
    Engine e;
    GameObject* first = e.CreateObject("UI Root");
    auto* kept = first->AddComponent<UIManager>();
    GameObject* second = e.CreateObject("UI Root 2");
    second->AddComponent<UIManager>();
    ASSERT_NE(UIManager::Instance(), kept);  // the last one woken registered itself
    e.Destroy(second);
    ASSERT_EQ(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance(e), kept);
    EXPECT_EQ(UIManager::Instance(), kept);
    e.Destroy(first);
    EXPECT_EQ(UIManager::Instance(e), nullptr);
}
