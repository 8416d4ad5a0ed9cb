/*
 * Builds the interface's object tree in code and connects it to the controllers that run it.
 * BuildUiPanels makes sure the sprites exist, puts the root components in place, and then has one
 * function per panel create the widgets through a shared ScreenBuilder. Those functions store
 * widgets in the public fields of MainPanel, InGamePanel and OverPanel and bind the buttons to
 * their handlers, so the controllers need not search for them. Parts shown only at certain moments
 * are built along with the rest and then set inactive. The scene loader gets an object of its own
 * outside the root.
 */
#include "scenes/UiPanels.h"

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
#include "scenes/ScreenBuilder.h"
#include "scenes/SkinSettingsPanels.h"
#include "scenes/ToolTable.h"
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
using namespace panels;
using namespace screen;
using Builder = scene::ScreenBuilder;

// The colours of the menu, the HUD and the game-over panel.
constexpr Color kShade{0.03f, 0.04f, 0.08f, 0.72f};
constexpr Color kSplash{0.07f, 0.09f, 0.16f, 1};
constexpr Color kCalm{0.22f, 0.55f, 0.95f, 1};
constexpr Color kWarn{0.95f, 0.25f, 0.22f, 1};
constexpr Color kDev{0.35f, 0.35f, 0.40f, 0.85f};
// Fully transparent: the guide's blocker uses it to take presses without showing anything.
constexpr Color kClear{0, 0, 0, 0};

// The HUD shows the badges the tools' pickups wear.
constexpr std::string_view kHeartBadge = tools::Find("Life")->badge;
// Find returns null for an unknown tag, and a constant expression may not dereference null, so a
// tag missing from the table stops the build here instead of failing at run time.
constexpr std::string_view kShieldBadge = tools::Find("Tool_Dun")->badge;
constexpr std::string_view kMagnetBadge = tools::Find("Tool_Magnet")->badge;

// The HUD's status column: the first slot and the height of one container.
constexpr Vector2 kColumnAt{-250, 470};
// Holds an icon and a bar side by side: the icon spans -96 to -44 and the bar -30 to 90, inside
// the container's -100 to 100.
constexpr Vector2 kContainerSize{200, 64};
constexpr Vector2 kHeartSize{52, 52};
constexpr Vector2 kBarSize{120, 18};

// How the scene loader's cover fades in.
constexpr float kPanelTweenSeconds = 0.3f;

void BuildLoadingPanel(const Builder& b, GameObject* root) {
    GameObject* p = b.MakePanel(root, kLoadingPanel, kPanelSplash)->gameObject();
    p->AddComponent<LoadingPanel>();
    // The background takes the ground depth so that the logo and title, at board depth, draw over
    // it.
    b.Blocker(p, "Background", "splash_bg", kInk, kDepthGround);
    b.Sprite(p, "Logo", {0, 140}, {220, 220}, "logo", kDepthBoard);
    b.Text(p, "Title", {0, -60}, "Vantrell", kTextSplash, kDepthBoard, {600, 100});
}

void BuildMainPanel(const Builder& b, GameObject* root) {
    GameObject* p = b.MakePanel(root, kMainPanel, kPanelBase)->gameObject();
    // Created before the widgets because the buttons below bind to this very instance.
    MainPanel* menu = p->AddComponent<MainPanel>();

    // The name is the label's; the ribbon behind it is a picture.
    // On a tall screen the title and the counters keep to the top, the buttons to the bottom.
    b.Sprite(p, "TitleBanner", {0, 430}, {600, 200}, "title", kDepthGround)->anchor = WidgetAnchor::Top;
    // Shares the banner's anchor; with different ones the name would drift off its ribbon on a
    // tall screen.
    b.Text(p, "Title", {0, 440}, "Vantrell", kTextTitle, kDepthBoard, {600, 110})->anchor = WidgetAnchor::Top;
    // Only the group is anchored. Its background, icon and label are placed relative to it, so
    // they move together when the screen is taller.
    Widget* bestGroup = b.Group(p, "Best", {0, 300}, {360, 60});
    bestGroup->anchor = WidgetAnchor::Top;
    GameObject* best = bestGroup->gameObject();
    b.Sprite(best, "BestBg", {-5, 0}, {290, 62}, "counter_bg", kDepthGround);
    b.Sprite(best, "BestIcon", {-110, 0}, {48, 48}, "icon_best", kDepthBoard);
    menu->scoreLb = b.Text(best, "ScoreLb", {20, 0}, "0 m", kTextHeading, kDepthBoard, {260, 60});
    Widget* gemsGroup = b.Group(p, "Diamond", {200, 580}, {260, 56});
    gemsGroup->anchor = WidgetAnchor::Top;
    GameObject* gems = gemsGroup->gameObject();
    b.Sprite(gems, "CounterBg", {10, 0}, {260, 56}, "counter_bg", kDepthGround);
    b.Sprite(gems, "DiamondIcon", {-90, 0}, {44, 44}, "icon_diamond", kDepthBoard);
    menu->coinNumlb = b.Text(gems, "CoinNumLb", {30, 0}, "0", kTextTip, kDepthBoard, {180, 56});

    b.Btn(p, "GameStartBtn", {0, -300}, {360, 120}, "btn_start", menu, &MainPanel::OnClickGameStartBtn, "点击开始");
    b.Btn(p, "SkinPanelBtn", {-240, -500}, {120, 120}, "btn_skin", menu, &MainPanel::OnClickSkinPanelBtn);
    b.Btn(p, "SetPanelBtn", {240, -500}, {120, 120}, "btn_set", menu, &MainPanel::OnClickSetPanelBtn);
    // The button's object is kept because the mark and the countdown become its children and
    // follow it to the bottom of the screen.
    GameObject* gift =
        b.Btn(p, "GiftBtn", {0, -500}, {120, 120}, "btn_gift", menu, &MainPanel::OnClickGiftBtn)->gameObject();
    // Looks the buttons up by name under the panel, so a button renamed above must be renamed here
    // too.
    for (std::string_view name : {"GameStartBtn", "SkinPanelBtn", "SetPanelBtn", "GiftBtn"})
        b.AnchorTo(p, name, WidgetAnchor::Bottom);
    UISprite* tanHao = b.Sprite(gift, "TanHao", {48, 48}, {46, 46}, "tanhao", kDepthDetail);
    // Starts hidden; the menu holds the sprite and can show it later.
    tanHao->gameObject()->SetActive(false);
    menu->tanHaoSp = tanHao;
    // Lies below the button, whose lower edge is at -60. The menu gets both the group, to show or
    // hide the countdown as a whole, and the label inside it, to change the time.
    GameObject* calTime = b.Group(gift, "CalTime", {0, -84}, {160, 40})->gameObject();
    menu->calTimeObj = calTime;
    menu->caltimeShowLabel = b.Text(calTime, "CalTimeLabel", {0, 0}, "10:00", kTextSmall, kDepthDetail, {160, 40});

    // The gift pop-up lies over the whole menu and stops presses from reaching it.
    UISprite* pop = b.Blocker(p, "GiftPop", "pop_shade", kShade, kDepthPop);
    GameObject* popObj = pop->gameObject();
    // The tween sits on the backdrop's own object, so the box, icon, text and buttons, being its
    // children, scale with it.
    menu->popTweenScale = b.PopIn(popObj, {0.6f, 0.6f, 1});
    // Depths within the pop-up go up in steps: backdrop, box at + 1, contents at + 2. A new item
    // left at a default depth could end up behind the box.
    b.Sprite(popObj, "GiftBox", {0, 80}, {440, 520}, "pop_gift", kDepthPop + 1);
    b.Sprite(popObj, "GiftIcon", {0, 160}, {160, 160}, "icon_diamond", kDepthPop + 2);
    menu->giftLabel = b.Text(popObj, "GiftLabel", {0, 30}, "X1000", kTextAward, kDepthPop + 2, {300, 70});
    // Above the pop-up's own backdrop, which stops presses from reaching the menu.
    b.Btn(popObj, "PopVedioGetCoinBtn", {0, -100}, {280, 100}, "btn_video", menu,
          &MainPanel::OnClickPopVedioGetCoinBtn, "看视频", kDepthPop + 2);
    // The empty braces stand for no caption; they are needed to reach the depth argument after it.
    b.Btn(popObj, "ClosePopBtn", {190, 310}, {72, 72}, "btn_close", menu, &MainPanel::OnClickClosePopBtn, {},
          kDepthPop + 2);
    popObj->SetActive(false);

    GameObject* tip = b.Sprite(p, "TipPop", {0, 100}, {520, 140}, "tip_bg", kDepthTip)->gameObject();
    // The menu keeps the whole tip as well as the labels inside, so it can show the tip and choose
    // the message separately.
    menu->tipPop = tip;
    Label* success = b.Text(tip, "VedioSuccessLb", {-60, 0}, "获得钻石", kTextTip, kDepthTip + 1, {260, 60});
    menu->vedioSuccessLb = success;
    // A child of the success label, so hiding that label hides the amount too. Its x of 200 counts
    // from the parent at -60, which puts it at 140 in the tip.
    menu->vedioSuccessCoinLabel = b.Text(success->gameObject(), "VedioSuccessCoinLabel", {200, 0}, "X1000", kTextTip,
                                         kDepthTip + 1, {160, 60});
    // Centred over the same area as the success message, so the two are alternatives and would
    // overlap if shown together.
    menu->noVedioLb = b.Text(tip, "NoVedioLb", {0, 0}, "视频未加载完成", kTextTip, kDepthTip + 1, {480, 60});
    tip->SetActive(false);
}

void BuildInGamePanel(const Builder& b, GameObject* root, bool devSwitches) {
    GameObject* p = b.MakePanel(root, kInGamePanel, kPanelBase)->gameObject();
    InGamePanel* hud = p->AddComponent<InGamePanel>();

    b.Sprite(p, "ScoreBg", {0, 560}, {340, 90}, "hud_score_bg", kDepthGround);
    b.Sprite(p, "DepthIcon", {-125, 560}, {52, 52}, "icon_depth", kDepthBoard);
    hud->scoreLabel = b.Text(p, "ScoreLabel", {20, 560}, "0 m", kTextDistance, kDepthBoard, {300, 90});
    // Icon and record label share this group, so one anchor call below moves both.
    GameObject* least = b.Group(p, "ScoreLeast", {0, 480}, {300, 50})->gameObject();
    b.Sprite(least, "RecordIcon", {-110, 0}, {40, 40}, "icon_best", kDepthBoard);
    hud->scoreLeastLabel = b.Text(least, "ScoreLeastLabel", {20, 0}, "0 m", kTextBody, kDepthBoard, {220, 50});

    // The column: every container starts at the top slot; the HUD moves them as they show.
    GameObject* column = b.Group(p, "StatusColumn", kColumnAt)->gameObject();
    // The distance and the column keep to the top of a tall screen.
    for (std::string_view name : {"ScoreBg", "DepthIcon", "ScoreLabel", "ScoreLeast", "StatusColumn"})
        b.AnchorTo(p, name, WidgetAnchor::Top);
    GameObject* hearts = b.Group(column, "HeartContainer", {0, 0}, kContainerSize)->gameObject();
    hearts->SetActive(false);
    // The order of these additions is the order of the list: hearts, then shield, then magnet.
    // Rearranging the calls changes which container an index refers to.
    hud->containerList.push_back(hearts->transform());
    auto toolContainer = [&](std::string_view name, Color color, std::string_view icon) {
        GameObject* c = b.Group(column, name, {0, 0}, kContainerSize)->gameObject();
        UISprite* iconSprite = b.Sprite(c, "Icon", {-70, 0}, {52, 52}, icon, kDepthBoard);
        // Only the icon gets the pop-in; the bar is its sibling and keeps its size meanwhile.
        b.PopIn(iconSprite->gameObject(), {0.2f, 0.2f, 1});
        GameObject* bar = b.Group(c, "Bar", {30, 0}, kBarSize)->gameObject();
        b.Sprite(bar, "Back", {0, 0}, kBarSize, "bar_back", kDepthBoard);
        // The fill has the same place and size as the back and lies one depth higher, so a full
        // bar hides the back completely. The colour tells one tool's bar from another's.
        UISprite* fill = b.Sprite(bar, "Fill", {0, 0}, kBarSize, "bar_fill", kDepthBoard + 1, color);
        bar->AddComponent<ProgressBar>()->foreground = fill;
        c->SetActive(false);
        hud->containerList.push_back(c->transform());
    };
    toolContainer("DunContainer", kCalm, kShieldBadge);
    toolContainer("MagnetContainer", kWarn, kMagnetBadge);

    // One heart icon, cloned into the hearts row for every heart held.
    GameObject* heart = b.e.CreateTemplate("HeartIcon");
    b.SpriteOn(heart, kHeartSize, kHeartBadge, kDepthBoard);
    // Placed on the template so that the hearts cloned from it carry the pop-in as well.
    b.PopIn(heart, {0, 0, 1});
    // The template outlives the scene that built it, like the HUD that clones it.
    b.e.DontDestroyOnLoad(heart);
    hud->heartObj = heart;

    // The first-game guide: pressing anywhere dismisses it and lets the magma loose.
    UISprite* d1 = b.Sprite(p, "Director1", {0, -120}, {160, 220}, "guide_hand", kDepthGuide + 1);
    UISprite* d2 = b.Sprite(p, "Director2", {0, 120}, {460, 140}, "guide_hold", kDepthGuide + 1);
    b.Text(d2->gameObject(), "Text", {0, 0}, "按住下降，松开刹车", kTextTip, kDepthGuide + 2, {440, 80});
    // Lies one depth below the hand and the text, which therefore stay visible above it while it
    // spreads over the panel.
    UISprite* dBtn = b.Blocker(p, "DirectorBtn", "guide_blocker", kClear, kDepthGuide);
    // The guide starts hidden as three separate objects; the caption is a child of the second and
    // goes with it.
    for (Widget* w : {static_cast<Widget*>(d1), static_cast<Widget*>(d2), static_cast<Widget*>(dBtn)})
        w->gameObject()->SetActive(false);
    hud->director1 = d1->gameObject();
    hud->director2 = d2->gameObject();
    hud->directorBtn = dBtn->gameObject();

    // Switches for trying the game out; hidden in a normal game.
    GameObject* dev = b.Group(p, "DevSwitches", {250, 200}, {200, 600})->gameObject();
    Vector2 size{190, 56};
    // Position of the next switch, lowered by devBtn through its reference capture. With a height
    // of 56 and a step of 66 there are gaps of 10; the seven switches run from 240 down to 240 - 6
    // * 66 = -156.
    float y = 240;
    auto devBtn = [&](std::string_view name, void (InGamePanel::*handler)(), std::string_view caption) {
        // The button's own caption stays empty because the text is added as a separate label in
        // the tiny style, one depth above the button.
        Button* btn = b.Btn(dev, name, {0, y}, size, "btn_dev", hud, handler, {}, kDepthButton, kDev);
        b.Text(btn->gameObject(), "Caption", {0, 0}, caption, kTextTiny, kDepthButton + 1, size);
        y -= 66;
        return btn->gameObject();
    };
    GameObject* death = devBtn("ChangeIsCanDeathBtn", &InGamePanel::OnClickChangeIsCanDeath, "无敌");
    // Sits left of its switch: the label spans -300 to -100 and the button begins at -95, so the
    // state text doesn't cover the caption.
    hud->testNodeDeathLabel =
        b.Text(death, "TestNodeDeathLabel", {-200, 0}, "", kTextTiny, kDepthButton + 1, {200, 56});
    devBtn("ClearBtn", &InGamePanel::OnClickClearBtn, "清除数据");
    devBtn("GetOneToolBtn", &InGamePanel::OnClickGetOneTool, "+1 ♥");
    devBtn("UseOneHeartBtn", &InGamePanel::OnClickUseOneHeart, "-1 ♥");
    GameObject* state = devBtn("ShowPlayerStateTipBtn", &InGamePanel::OnClickShowPlayerStateTip, "状态");
    hud->tiplb = b.Text(state, "TipLabel", {-200, 0}, "", kTextTiny, kDepthButton + 1, {200, 56});
    devBtn("ReviveBtn", &InGamePanel::OnClickRevive, "复活");
    devBtn("GenerateOneNewTool", &InGamePanel::GenerateOneNewTool, "道具");
    // The switches are built even when they are turned off, so the HUD's testNodeDeathLabel and
    // tiplb point at real labels in a normal game too.
    dev->SetActive(devSwitches);
}

void BuildOverPanel(const Builder& b, GameObject* root, const UiPanelsOptions& options) {
    GameObject* p = b.MakePanel(root, kOverPanel, kPanelOver)->gameObject();
    OverPanel* over = p->AddComponent<OverPanel>();
    // Copied into the panel at build time; later changes to the options don't reach it.
    over->storePageUrl = options.storePageUrl;

    b.Blocker(p, "Shade", "over_shade", kShade, kDepthGround);
    b.Sprite(p, "Board", {0, 210}, {560, 460}, "over_board", kDepthBoard);
    b.Sprite(p, "Ribbon", {0, 445}, {450, 150}, "title", kDepthBoard + 1);
    b.Text(p, "Heading", {0, 455}, "游戏结束", kTextHeading, kDepthItem, {360, 70});
    over->scoreLabel = b.Text(p, "ScoreLabel", {0, 320}, "0m", kTextResult, kDepthItem, {500, 130});
    // The new-best mark is a small ribbon that says so, stamped under the distance.
    UISprite* isNew = b.Sprite(p, "IsNewLabel", {0, 238}, {200, 76}, "new_best", kDepthDetail);
    b.Text(isNew->gameObject(), "Text", {0, 6}, "新纪录", kTextSmall, kDepthDetail + 1, {160, 50});
    isNew->gameObject()->SetActive(false);
    // The controller gets the ribbon, not the text, and since the text is the ribbon's child,
    // showing one shows both.
    over->isNewLabel = isNew;
    b.Sprite(p, "CoinIcon", {-40, 120}, {64, 64}, "icon_diamond", kDepthItem);
    over->coinNumlabel = b.Text(p, "CoinNumLabel", {122, 120}, "+0", kTextGain, kDepthItem, {240, 70});
    // Left alignment keeps the gain next to its icon however many digits it has: the label's left
    // edge is at 122 - 120 = 2, and the icon ends at -40 + 32 = -8.
    over->coinNumlabel->alignment = TextAlignment::Left;

    // Makes a button and returns its pop-in tween rather than the button, because the tween is
    // what the panel stores for restart and home. The share button is made directly and has no
    // such tween.
    auto popButton = [&](std::string_view name, Vector2 at, Vector2 size, std::string_view sprite,
                         void (OverPanel::*handler)()) {
        GameObject* btn = b.Btn(p, name, at, size, sprite, over, handler)->gameObject();
        return b.PopIn(btn, {0.8f, 0.8f, 1});
    };
    over->restartTweenScale =
        popButton("RestartBtn", {0, -220}, {340, 120}, "btn_restart", &OverPanel::OnClickRestartBtn);
    over->homeTweenScale = popButton("HomeBtn", {-200, -400}, {140, 120}, "btn_home", &OverPanel::OnClickHomeBtn);
    b.Btn(p, "ShareBtn", {200, -400}, {140, 120}, "btn_share", over, &OverPanel::OnClickShareBtn);
}

void BuildLoadPanel(const Builder& b, GameObject* root) {
    Panel* p = b.MakePanel(root, kLoadPanel, kPanelCover);
    // Makes the panel itself a target for presses, so they don't go through to the panels beneath
    // while the cover is up.
    p->raycastTarget = true;
    // Stretching fills screens whose shape differs from the canvas, where a cover of fixed size
    // would leave strips open.
    b.Sprite(p->gameObject(), "Cover", {0, 0}, kCanvasSize, "load_cover", kDepthGround, kSplash)->anchor =
        WidgetAnchor::Stretch;
    TweenAlpha* fade = p->gameObject()->AddComponent<TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    fade->duration = kPanelTweenSeconds;
    // Left disabled so that the fade doesn't play as soon as the panel exists; it runs once
    // something enables it.
    fade->SetEnabled(false);
}

}  // namespace

void BuildUiPanels(Engine& engine, GameObject* root, const UiPanelsOptions& options) {
    Builder b{engine};
    // Comes before the panels because their widgets refer to sprites by name.
    EnsureUiSprites(engine.render().sprites());
    root->AddComponent<UIRoot>();
    // The root's components are added before any panel is created beneath it.
    root->AddComponent<UIManager>()->isTest = options.isTest;

    BuildLoadingPanel(b, root);
    BuildMainPanel(b, root);
    BuildInGamePanel(b, root, options.devSwitches);
    BuildOverPanel(b, root, options);
    // These two panels are built by functions of their own, which take the engine and the parent
    // transform instead of the shared builder.
    BuildSetPanel(engine, root->transform());
    BuildSkinPanel(engine, root->transform());
    BuildLoadPanel(b, root);
    // Last, so it finds every label of the panels.
    root->AddComponent<LabelLanguage>();

    // Has no parent, so the loader doesn't belong to the root's tree and isn't removed along with
    // it. It receives the same isTest flag as UIManager, which keeps the two in agreement.
    GameObject* loader = b.Node(nullptr, kLoaderName, {0, 0});
    loader->AddComponent<LoadSceneManager>()->isTest = options.isTest;
}

// For callers without a root of their own: creates one under the standard name, fills it through
// the overload above and returns it.
GameObject* BuildUiPanels(Engine& engine, const UiPanelsOptions& options) {
    GameObject* root = engine.CreateObject(std::string(kRootName));
    BuildUiPanels(engine, root, options);
    return root;
}

}  // namespace vantrell
