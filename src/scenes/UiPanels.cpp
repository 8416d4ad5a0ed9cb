#include "scenes/UiPanels.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/TweenAlpha.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISprite.h"
#include "scenes/LabelLanguage.h"
#include "scenes/SkinSettingsPanels.h"
#include "scenes/UiSprites.h"
#include "ui/InGamePanel.h"
#include "ui/LoadSceneManager.h"
#include "ui/LoadingPanel.h"
#include "ui/MainPanel.h"
#include "ui/OverPanel.h"
#include "ui/UIManager.h"

namespace vantrell {

namespace {

using namespace uipanels;

// The look of the interface; positions are canvas pixels from the canvas centre, y up.
constexpr Color kInk{1, 1, 1, 1};
constexpr Color kShade{0.03f, 0.04f, 0.08f, 0.72f};
constexpr Color kSplash{0.07f, 0.09f, 0.16f, 1};
constexpr Color kCalm{0.22f, 0.55f, 0.95f, 1};
constexpr Color kWarn{0.95f, 0.25f, 0.22f, 1};
constexpr Color kDev{0.35f, 0.35f, 0.40f, 0.85f};
constexpr Color kClear{0, 0, 0, 0};

// Panel depths: screens opened over another lie above it.
constexpr int kBaseDepth = 1;
constexpr int kOverDepth = 2;
constexpr int kSplashDepth = 20;
constexpr int kCoverDepth = 30;

// The HUD's status column: the first slot and the height of one container.
constexpr Vector2 kColumnAt{-250, 470};
constexpr Vector2 kContainerSize{200, 64};
constexpr Vector2 kHeartSize{52, 52};
constexpr Vector2 kBarSize{120, 18};

// How the panels' tweens play.
constexpr float kPanelTweenSeconds = 0.3f;
constexpr float kPopInSeconds = 0.25f;

struct Builder {
    Engine& e;

    GameObject* Node(std::string_view name, GameObject* parent, Vector2 at) {
        GameObject* o = e.CreateObject(std::string(name), parent ? parent->transform() : nullptr);
        o->transform()->SetLocalPosition({at.x, at.y, 0});
        return o;
    }
    Widget* Group(std::string_view name, GameObject* parent, Vector2 at, Vector2 size = {0, 0}) {
        Widget* w = Node(name, parent, at)->AddComponent<Widget>();
        w->SetDimensions(size.x, size.y);
        return w;
    }
    UISprite* Sprite(std::string_view name, GameObject* parent, Vector2 at, Vector2 size, Color color,
                     std::string_view spriteName, int depth = 0) {
        UISprite* s = Node(name, parent, at)->AddComponent<UISprite>();
        s->SetDimensions(size.x, size.y);
        s->color = color;
        s->spriteName = std::string(spriteName);
        s->depth = depth;
        return s;
    }
    Label* Text(std::string_view name, GameObject* parent, Vector2 at, std::string_view text, int fontSize,
                Vector2 size = {400, 60}, int depth = 1) {
        Label* l = Node(name, parent, at)->AddComponent<Label>();
        l->SetDimensions(size.x, size.y);
        l->text = std::string(text);
        l->fontSize = fontSize;
        l->color = kInk;
        l->depth = depth;
        return l;
    }
    // A sprite that can be clicked, with an optional caption on it.
    template <typename T>
    Button* Btn(std::string_view name, GameObject* parent, Vector2 at, Vector2 size, Color color,
                std::string_view spriteName, T* target, void (T::*handler)(), std::string_view caption = {},
                int depth = 2) {
        UISprite* s = Sprite(name, parent, at, size, color, spriteName, depth);
        Button* b = s->gameObject()->AddComponent<Button>();
        if (target && handler) b->onClick.Add(target, handler);
        // A little above the middle, as the button's lip is below its face, and right of the
        // icon at its left end.
        if (!caption.empty()) Text("Caption", s->gameObject(), {size.y * 0.22f, 6}, caption, 44, size, depth + 1);
        return b;
    }
    // Keeps the named child of `parent` to an edge of a tall screen.
    void AnchorTo(GameObject* parent, std::string_view name, WidgetAnchor anchor) {
        Transform* t = parent->transform()->Find(name);
        Widget* w = t ? t->gameObject()->GetComponent<Widget>() : nullptr;
        if (w) w->anchor = anchor;
        else Log::Errorf("UI: no widget \"{}\" to anchor", name);
    }
    // A closed screen under the root.
    Panel* MakePanel(std::string_view name, GameObject* root, int depth) {
        GameObject* o = Node(name, root, {0, 0});
        Panel* p = o->AddComponent<Panel>();
        p->depth = depth;
        o->SetActive(false);
        return p;
    }
    // A tweener that waits to be played (an enabled one would start by itself when shown).
    TweenScale* PopIn(GameObject* o, Vector3 from, float seconds = kPopInSeconds) {
        TweenScale* t = o->AddComponent<TweenScale>();
        t->from = from;
        t->to = Vector3::One();
        t->duration = seconds;
        t->method = Ease::OutBack;
        t->SetEnabled(false);
        return t;
    }
};

void BuildLoadingPanel(Builder& b, GameObject* root) {
    GameObject* p = b.MakePanel(kLoadingPanel, root, kSplashDepth)->gameObject();
    p->AddComponent<LoadingPanel>();
    UISprite* background = b.Sprite("Background", p, {0, 0}, {720, 1280}, kInk, "splash_bg", 0);
    background->raycastTarget = true;
    background->anchor = WidgetAnchor::Stretch;
    b.Sprite("Logo", p, {0, 140}, {220, 220}, kInk, "logo", 1);
    b.Text("Title", p, {0, -60}, "Vantrell", 72, {600, 100});
}

void BuildMainPanel(Builder& b, GameObject* root) {
    GameObject* p = b.MakePanel(kMainPanel, root, kBaseDepth)->gameObject();
    MainPanel* menu = p->AddComponent<MainPanel>();

    // The name is the label's; the ribbon behind it is a picture.
    // On a tall screen the title and the counters keep to the top, the buttons to the bottom.
    b.Sprite("TitleBanner", p, {0, 430}, {600, 200}, kInk, "title", 0)->anchor = WidgetAnchor::Top;
    b.Text("Title", p, {0, 440}, "Vantrell", 80, {600, 110})->anchor = WidgetAnchor::Top;
    Widget* bestGroup = b.Group("Best", p, {0, 300}, {360, 60});
    bestGroup->anchor = WidgetAnchor::Top;
    GameObject* best = bestGroup->gameObject();
    b.Sprite("BestBg", best, {-5, 0}, {290, 62}, kInk, "counter_bg", 0);
    b.Sprite("BestIcon", best, {-110, 0}, {48, 48}, kInk, "icon_best", 1);
    menu->scoreLb = b.Text("ScoreLb", best, {20, 0}, "0 m", 44, {260, 60});
    Widget* gemsGroup = b.Group("Diamond", p, {200, 580}, {260, 56});
    gemsGroup->anchor = WidgetAnchor::Top;
    GameObject* gems = gemsGroup->gameObject();
    b.Sprite("CounterBg", gems, {10, 0}, {260, 56}, kInk, "counter_bg", 0);
    b.Sprite("DiamondIcon", gems, {-90, 0}, {44, 44}, kInk, "icon_diamond", 1);
    menu->coinNumlb = b.Text("CoinNumLb", gems, {30, 0}, "0", 36, {180, 56});

    b.Btn("GameStartBtn", p, {0, -300}, {360, 120}, kInk, "btn_start", menu, &MainPanel::OnClickGameStartBtn,
          "点击开始");
    b.Btn("SkinPanelBtn", p, {-240, -500}, {120, 120}, kInk, "btn_skin", menu, &MainPanel::OnClickSkinPanelBtn);
    b.Btn("SetPanelBtn", p, {240, -500}, {120, 120}, kInk, "btn_set", menu, &MainPanel::OnClickSetPanelBtn);
    GameObject* gift =
        b.Btn("GiftBtn", p, {0, -500}, {120, 120}, kInk, "btn_gift", menu, &MainPanel::OnClickGiftBtn)->gameObject();
    for (std::string_view name : {"GameStartBtn", "SkinPanelBtn", "SetPanelBtn", "GiftBtn"})
        b.AnchorTo(p, name, WidgetAnchor::Bottom);
    UISprite* tanHao = b.Sprite("TanHao", gift, {48, 48}, {46, 46}, kInk, "tanhao", 4);
    tanHao->gameObject()->SetActive(false);
    menu->tanHaoSp = tanHao;
    GameObject* calTime = b.Group("CalTime", gift, {0, -84}, {160, 40})->gameObject();
    menu->calTimeObj = calTime;
    menu->caltimeShowLabel = b.Text("CalTimeLabel", calTime, {0, 0}, "10:00", 28, {160, 40}, 4);

    // The gift pop-up lies over the whole menu and stops presses from reaching it.
    UISprite* pop = b.Sprite("GiftPop", p, {0, 0}, {720, 1280}, kShade, "pop_shade", 10);
    pop->raycastTarget = true;
    pop->anchor = WidgetAnchor::Stretch;
    GameObject* popObj = pop->gameObject();
    menu->popTweenScale = b.PopIn(popObj, {0.6f, 0.6f, 1});
    b.Sprite("GiftBox", popObj, {0, 80}, {440, 520}, kInk, "pop_gift", 11);
    b.Sprite("GiftIcon", popObj, {0, 160}, {160, 160}, kInk, "icon_diamond", 12);
    menu->giftLabel = b.Text("GiftLabel", popObj, {0, 30}, "X1000", 48, {300, 70}, 12);
    // Above the pop-up's own backdrop, which stops presses from reaching the menu.
    b.Btn("PopVedioGetCoinBtn", popObj, {0, -100}, {280, 100}, kInk, "btn_video", menu,
          &MainPanel::OnClickPopVedioGetCoinBtn, "看视频", 12);
    b.Btn("ClosePopBtn", popObj, {190, 310}, {72, 72}, kInk, "btn_close", menu, &MainPanel::OnClickClosePopBtn, {},
          12);
    popObj->SetActive(false);

    GameObject* tip = b.Sprite("TipPop", p, {0, 100}, {520, 140}, kInk, "tip_bg", 20)->gameObject();
    menu->tipPop = tip;
    Label* success = b.Text("VedioSuccessLb", tip, {-60, 0}, "获得钻石", 36, {260, 60}, 21);
    menu->vedioSuccessLb = success;
    menu->vedioSuccessCoinLabel = b.Text("VedioSuccessCoinLabel", success->gameObject(), {200, 0}, "X1000", 36,
                                         {160, 60}, 21);
    menu->noVedioLb = b.Text("NoVedioLb", tip, {0, 0}, "视频未加载完成", 36, {480, 60}, 21);
    tip->SetActive(false);
}

void BuildInGamePanel(Builder& b, GameObject* root, bool devSwitches) {
    GameObject* p = b.MakePanel(kInGamePanel, root, kBaseDepth)->gameObject();
    InGamePanel* hud = p->AddComponent<InGamePanel>();

    b.Sprite("ScoreBg", p, {0, 560}, {340, 90}, kInk, "hud_score_bg", 0);
    b.Sprite("DepthIcon", p, {-125, 560}, {52, 52}, kInk, "icon_depth", 1);
    hud->scoreLabel = b.Text("ScoreLabel", p, {20, 560}, "0 m", 64, {300, 90});
    GameObject* least = b.Group("ScoreLeast", p, {0, 480}, {300, 50})->gameObject();
    b.Sprite("RecordIcon", least, {-110, 0}, {40, 40}, kInk, "icon_best", 1);
    hud->scoreLeastLabel = b.Text("ScoreLeastLabel", least, {20, 0}, "0 m", 34, {220, 50});

    // The column: every container starts at the top slot; the HUD moves them as they show.
    GameObject* column = b.Group("StatusColumn", p, kColumnAt)->gameObject();
    // The distance and the column keep to the top of a tall screen.
    for (std::string_view name : {"ScoreBg", "DepthIcon", "ScoreLabel", "ScoreLeast", "StatusColumn"})
        b.AnchorTo(p, name, WidgetAnchor::Top);
    GameObject* hearts = b.Group("HeartContainer", column, {0, 0}, kContainerSize)->gameObject();
    hearts->SetActive(false);
    hud->containerList.push_back(hearts->transform());
    auto toolContainer = [&](std::string_view name, Color color, std::string_view icon) {
        GameObject* c = b.Group(name, column, {0, 0}, kContainerSize)->gameObject();
        UISprite* iconSprite = b.Sprite("Icon", c, {-70, 0}, {52, 52}, kInk, icon, 1);
        b.PopIn(iconSprite->gameObject(), {0.2f, 0.2f, 1});
        GameObject* bar = b.Group("Bar", c, {30, 0}, kBarSize)->gameObject();
        b.Sprite("Back", bar, {0, 0}, kBarSize, kInk, "bar_back", 1);
        UISprite* fill = b.Sprite("Fill", bar, {0, 0}, kBarSize, color, "bar_fill", 2);
        bar->AddComponent<ProgressBar>()->foreground = fill;
        c->SetActive(false);
        hud->containerList.push_back(c->transform());
    };
    toolContainer("DunContainer", kCalm, "icon_dun");
    toolContainer("MagnetContainer", kWarn, "icon_magnet");

    // One heart icon, cloned into the hearts row for every heart held.
    GameObject* heart = b.e.CreateTemplate("HeartIcon");
    UISprite* heartSprite = heart->AddComponent<UISprite>();
    heartSprite->SetDimensions(kHeartSize.x, kHeartSize.y);
    heartSprite->color = kInk;
    heartSprite->spriteName = "icon_heart";
    heartSprite->depth = 1;
    b.PopIn(heart, {0, 0, 1});
    // The template outlives the scene that built it, like the HUD that clones it.
    b.e.DontDestroyOnLoad(heart);
    hud->heartObj = heart;

    // The first-game guide: pressing anywhere dismisses it and lets the magma loose.
    UISprite* d1 = b.Sprite("Director1", p, {0, -120}, {160, 220}, kInk, "guide_hand", 6);
    UISprite* d2 = b.Sprite("Director2", p, {0, 120}, {460, 140}, kInk, "guide_hold", 6);
    b.Text("Text", d2->gameObject(), {0, 0}, "按住下降，松开刹车", 36, {440, 80}, 7);
    UISprite* dBtn = b.Sprite("DirectorBtn", p, {0, 0}, {720, 1280}, kClear, "guide_blocker", 5);
    dBtn->raycastTarget = true;
    dBtn->anchor = WidgetAnchor::Stretch;
    for (Widget* w : {static_cast<Widget*>(d1), static_cast<Widget*>(d2), static_cast<Widget*>(dBtn)})
        w->gameObject()->SetActive(false);
    hud->director1 = d1->gameObject();
    hud->director2 = d2->gameObject();
    hud->directorBtn = dBtn->gameObject();

    // Switches for trying the game out; hidden in a normal game.
    GameObject* dev = b.Group("DevSwitches", p, {250, 200}, {200, 600})->gameObject();
    Vector2 size{190, 56};
    float y = 240;
    auto devBtn = [&](std::string_view name, void (InGamePanel::*handler)(), std::string_view caption) {
        Button* btn = b.Btn(name, dev, {0, y}, size, kDev, "btn_dev", hud, handler);
        b.Text("Caption", btn->gameObject(), {0, 0}, caption, 20, size, 3);
        y -= 66;
        return btn->gameObject();
    };
    GameObject* death = devBtn("ChangeIsCanDeathBtn", &InGamePanel::OnClickChangeIsCanDeath, "无敌");
    hud->testNodeDeathLabel = b.Text("TestNodeDeathLabel", death, {-200, 0}, "", 20, {200, 56}, 3);
    devBtn("ClearBtn", &InGamePanel::OnClickClearBtn, "清除数据");
    devBtn("GetOneToolBtn", &InGamePanel::OnClickGetOneTool, "+1 ♥");
    devBtn("UseOneHeartBtn", &InGamePanel::OnClickUseOneHeart, "-1 ♥");
    GameObject* state = devBtn("ShowPlayerStateTipBtn", &InGamePanel::OnClickShowPlayerStateTip, "状态");
    hud->tiplb = b.Text("TipLabel", state, {-200, 0}, "", 20, {200, 56}, 3);
    devBtn("ReviveBtn", &InGamePanel::OnClickRevive, "复活");
    devBtn("GenerateOneNewTool", &InGamePanel::GenerateOneNewTool, "道具");
    dev->SetActive(devSwitches);
}

void BuildOverPanel(Builder& b, GameObject* root, const UiPanelsOptions& options) {
    GameObject* p = b.MakePanel(kOverPanel, root, kOverDepth)->gameObject();
    OverPanel* over = p->AddComponent<OverPanel>();
    over->storePageUrl = options.storePageUrl;

    UISprite* shade = b.Sprite("Shade", p, {0, 0}, {720, 1280}, kShade, "over_shade", 0);
    shade->raycastTarget = true;
    shade->anchor = WidgetAnchor::Stretch;
    b.Sprite("Board", p, {0, 210}, {560, 460}, kInk, "over_board", 1);
    b.Sprite("Ribbon", p, {0, 445}, {450, 150}, kInk, "title", 2);
    b.Text("Heading", p, {0, 455}, "游戏结束", 44, {360, 70}, 3);
    over->scoreLabel = b.Text("ScoreLabel", p, {0, 320}, "0m", 96, {500, 130}, 3);
    // The new-best mark is a small ribbon that says so, stamped under the distance.
    UISprite* isNew = b.Sprite("IsNewLabel", p, {0, 238}, {200, 76}, kInk, "new_best", 4);
    b.Text("Text", isNew->gameObject(), {0, 6}, "新纪录", 28, {160, 50}, 5);
    isNew->gameObject()->SetActive(false);
    over->isNewLabel = isNew;
    b.Sprite("CoinIcon", p, {-40, 120}, {64, 64}, kInk, "icon_diamond", 3);
    over->coinNumlabel = b.Text("CoinNumLabel", p, {122, 120}, "+0", 52, {240, 70}, 3);
    over->coinNumlabel->alignment = TextAlignment::Left;

    auto popButton = [&](std::string_view name, Vector2 at, Vector2 size, std::string_view sprite,
                         void (OverPanel::*handler)()) {
        GameObject* btn = b.Btn(name, p, at, size, kInk, sprite, over, handler)->gameObject();
        return b.PopIn(btn, {0.8f, 0.8f, 1});
    };
    over->restartTweenScale = popButton("RestartBtn", {0, -220}, {340, 120}, "btn_restart", &OverPanel::OnClickRestartBtn);
    over->homeTweenScale = popButton("HomeBtn", {-200, -400}, {140, 120}, "btn_home", &OverPanel::OnClickHomeBtn);
    b.Btn("ShareBtn", p, {200, -400}, {140, 120}, kInk, "btn_share", over, &OverPanel::OnClickShareBtn);
}

void BuildLoadPanel(Builder& b, GameObject* root) {
    Panel* p = b.MakePanel(kLoadPanel, root, kCoverDepth);
    p->raycastTarget = true;
    b.Sprite("Cover", p->gameObject(), {0, 0}, {720, 1280}, kSplash, "load_cover", 0)->anchor = WidgetAnchor::Stretch;
    TweenAlpha* fade = p->gameObject()->AddComponent<TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    fade->duration = kPanelTweenSeconds;
    fade->SetEnabled(false);
}

}  // namespace

void BuildUiPanels(Engine& engine, GameObject* root, const UiPanelsOptions& options) {
    Builder b{engine};
    EnsureUiSprites(engine.render().sprites());
    root->AddComponent<UIRoot>();
    root->AddComponent<UIManager>()->isTest = options.isTest;

    BuildLoadingPanel(b, root);
    BuildMainPanel(b, root);
    BuildInGamePanel(b, root, options.devSwitches);
    BuildOverPanel(b, root, options);
    BuildSetPanel(engine, root->transform());
    BuildSkinPanel(engine, root->transform());
    BuildLoadPanel(b, root);
    // Last, so it finds every label of the panels.
    root->AddComponent<LabelLanguage>();

    GameObject* loader = b.Node(kLoaderName, nullptr, {0, 0});
    loader->AddComponent<LoadSceneManager>()->isTest = options.isTest;
}

GameObject* BuildUiPanels(Engine& engine, const UiPanelsOptions& options) {
    GameObject* root = engine.CreateObject(std::string(kRootName));
    BuildUiPanels(engine, root, options);
    return root;
}

}  // namespace vantrell
