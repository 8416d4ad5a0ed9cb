#include "scenes/SkinSettingsPanels.h"

#include <string>
#include <string_view>

#include "data/GameData.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UISprite.h"
#include "scenes/MainSceneValues.h"
#include "scenes/SkinSettingsSprites.h"
#include "ui/SetPanel.h"
#include "ui/SkinItem.h"
#include "ui/SkinPanel.h"
#include "ui/PanelNames.h"

namespace vantrell {

namespace {

// ---------------------------------------------------------------- layout
// Canvas pixels from the centre of the 720 x 1280 canvas, y up.

// Both panels open over the main menu, as the interface's other pop-up panels do.
constexpr int kPanelDepth = 3;
constexpr Color kMaskColor{0, 0, 0, 0.6f};

// Settings.
constexpr Vector2 kSetBgSize{600, 620};
constexpr float kSetBgOpenScale = 0.6f;
constexpr float kSetBgOpenSeconds = 0.25f;
constexpr Vector2 kSetReturnAt{250, 260};
constexpr Vector2 kSetTitleAt{0, 240};
constexpr float kSoundRowY = 90;
constexpr float kMusicRowY = -90;
constexpr float kRowLabelX = -215;
constexpr float kSwitchX = -110;
constexpr Vector2 kSwitchSize{100, 100};
constexpr float kSliderX = 110;
constexpr Vector2 kSliderSize{280, 36};
constexpr Vector2 kThumbSize{44, 44};

// Skins.
constexpr float kSkinOpenScale = 0.3f;
constexpr float kSkinOpenSeconds = 0.3f;
constexpr Vector2 kSkinBgSize{680, 1180};
constexpr Vector2 kSkinTitleAt{-220, 535};
constexpr Vector2 kSkinReturnAt{290, 545};
constexpr Vector2 kCoinIconAt{-70, 535};
constexpr Vector2 kCoinLabelAt{40, 535};
constexpr Vector2 kClothTabAt{-115, 430};
constexpr Vector2 kRopeTabAt{115, 430};
constexpr Vector2 kTabSize{210, 86};
constexpr Vector2 kTabIconSize{64, 64};
// The first cell's place; cells go three to a line, lines downward. Ten ropes take four lines.
constexpr Vector2 kGridAt{-215, 275};
constexpr int kCellsPerLine = 3;
constexpr Vector2 kCellPitch{215, 230};
constexpr Vector2 kCellSize{195, 215};
constexpr Vector2 kCellIconAt{0, 22};
constexpr Vector2 kCellIconSize{130, 130};
constexpr Vector2 kCellPriceAt{0, -78};
constexpr Vector2 kCellPriceSize{160, 44};
constexpr Vector2 kCellLockAt{62, 72};
constexpr Vector2 kCellEquipAt{-62, 72};
constexpr Vector2 kCellMarkSize{56, 56};
constexpr Vector2 kPopBgSize{520, 420};
constexpr Vector2 kPopWatchAt{0, -100};
constexpr Vector2 kPopWatchSize{260, 90};
constexpr Vector2 kPopCloseAt{215, 165};
constexpr Vector2 kTipBgSize{460, 150};

// Widget depths inside a panel: the pop-up and the tips lie above the pages.
constexpr int kDepthMask = 0;
constexpr int kDepthBack = 1;
constexpr int kDepthItem = 3;
constexpr int kDepthItemDetail = 4;
constexpr int kDepthPop = 10;
constexpr int kDepthTip = 20;

// Texts.
constexpr std::string_view kSetTitle = "设置";
constexpr std::string_view kSoundLabel = "音效";
constexpr std::string_view kMusicLabel = "音乐";
constexpr std::string_view kSkinTitle = "皮肤";
constexpr std::string_view kPopText = "钻石不足";
constexpr std::string_view kPopWatchText = "看视频";
constexpr std::string_view kNoVideoText = "视频未加载完成";
constexpr std::string_view kVideoPaidText = "获得钻石";
constexpr std::string_view kNotSavedText = "购买未能保存";

// ---------------------------------------------------------------- helpers

GameObject* Node(Engine& e, std::string_view name, Transform* parent, Vector2 at) {
    GameObject* o = e.CreateObject(std::string(name), parent);
    o->transform()->SetLocalPosition({at.x, at.y, 0});
    return o;
}

UISprite* Sprite(Engine& e, std::string_view name, Transform* parent, Vector2 at, Vector2 size,
                 std::string_view spriteName, int depth) {
    auto* s = Node(e, name, parent, at)->AddComponent<UISprite>();
    s->SetDimensions(size.x, size.y);
    s->spriteName = std::string(spriteName);
    s->depth = depth;
    return s;
}

Label* Text(Engine& e, std::string_view name, Transform* parent, Vector2 at, std::string_view text, int fontSize,
            int depth) {
    auto* l = Node(e, name, parent, at)->AddComponent<Label>();
    l->SetDimensions(400, float(fontSize) * 1.4f);
    l->text = std::string(text);
    l->fontSize = fontSize;
    l->depth = depth;
    return l;
}

// A full-canvas shade that keeps the pointer from what lies beneath.
UISprite* Blocker(Engine& e, std::string_view name, Transform* parent, int depth) {
    UISprite* s = Sprite(e, name, parent, {0, 0}, {720, 1280}, "common_mask", depth);
    s->color = kMaskColor;
    s->raycastTarget = true;
    s->anchor = WidgetAnchor::Stretch;  // the whole screen, however tall
    return s;
}

template <typename Owner>
Button* ButtonOf(UISprite* sprite, Owner* owner, void (Owner::*handler)()) {
    auto* b = sprite->gameObject()->AddComponent<Button>();
    b->onClick.Add(owner, handler);
    return b;
}

// The pictures are made once per app, whichever panel is built first.
void EnsureSprites(Engine& e) {
    SpriteLibrary& sprites = e.render().sprites();
    if (sprites.Contains("BagPanel_noSelect")) return;
    RegisterSkinSettingsSprites(sprites, mainscene::kClothSkinCount, GameData::kRopeSkinCount);
}

Panel* MakePanel(Engine& e, std::string_view name, Transform* uiRoot) {
    EnsureSprites(e);
    auto* p = e.CreateObject(std::string(name), uiRoot)->AddComponent<Panel>();
    p->depth = kPanelDepth;
    return p;
}

// One volume row: the label, the icon button and the slider with its fill and thumb. The
// slider's listener sits on the slider's own object, so its handlers read the value the press
// has just set.
Slider* VolumeRow(Engine& e, Transform* parent, std::string_view rowName, std::string_view label, float y,
                  UISprite*& icon) {
    std::string row(rowName);
    Text(e, row + "Label", parent, {kRowLabelX, y}, label, 34, kDepthItem);
    icon = Sprite(e, row + "Btn", parent, {kSwitchX, y}, kSwitchSize, "", kDepthItem);
    UISprite* bar = Sprite(e, row + "Slider", parent, {kSliderX, y}, kSliderSize, "setPanel_sliderBg", kDepthItem);
    Transform* barT = bar->transform();
    UISprite* fill = Sprite(e, "Fill", barT, {0, 0}, kSliderSize, "setPanel_sliderFill", kDepthItemDetail);
    UISprite* thumb = Sprite(e, "Thumb", barT, {0, 0}, kThumbSize, "setPanel_sliderThumb", kDepthItemDetail + 1);
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->foreground = fill;
    slider->thumb = thumb->transform();
    bar->gameObject()->AddComponent<EventListener>();
    return slider;
}

// One cell template: background, icon, price, lock and equipped mark.
GameObject* CellTemplate(Engine& e, std::string_view name, Transform* grid) {
    UISprite* bg = Sprite(e, name, grid, {0, 0}, kCellSize, "BagPanel_noSelect", kDepthItem);
    Transform* t = bg->transform();
    GameObject* o = bg->gameObject();
    o->AddComponent<EventListener>();  // the click listener the panel adds its handler to
    auto* item = o->AddComponent<SkinItem>();
    item->itemBg = bg;
    item->skinIcon = Sprite(e, "Icon", t, kCellIconAt, kCellIconSize, "", kDepthItemDetail);
    item->priceBg = Sprite(e, "PriceBg", t, kCellPriceAt, kCellPriceSize, "BagPanel_default", kDepthItemDetail);
    Transform* priceT = item->priceBg->transform();
    Sprite(e, "Diamond", priceT, {-55, 0}, {34, 34}, "BagPanel_diamond", kDepthItemDetail + 1);
    item->unlockNum = Text(e, "Price", priceT, {15, 0}, "0", 28, kDepthItemDetail + 1);
    item->lockIcon = Sprite(e, "Lock", t, kCellLockAt, kCellMarkSize, "BagPanel_lock", kDepthItemDetail + 1);
    item->equipSp = Sprite(e, "Equip", t, kCellEquipAt, kCellMarkSize, "BagPanel_equip", kDepthItemDetail + 1);
    item->equipSp->gameObject()->SetActive(false);
    return o;
}

Grid* CellGrid(Engine& e, std::string_view name, Transform* page) {
    auto* g = Node(e, name, page, kGridAt)->AddComponent<Grid>();
    g->maxPerLine = kCellsPerLine;
    g->cellWidth = kCellPitch.x;
    g->cellHeight = kCellPitch.y;
    return g;
}

}  // namespace

// ---------------------------------------------------------------- settings

GameObject* BuildSetPanel(Engine& e, Transform* uiRoot) {
    GameObject* root = MakePanel(e, panels::kSetPanel, uiRoot)->gameObject();
    auto* set = root->AddComponent<SetPanel>();
    Transform* rootT = root->transform();

    Blocker(e, "Mask", rootT, kDepthMask);
    UISprite* bg = Sprite(e, "Bg", rootT, {0, 0}, kSetBgSize, "setPanel_bg", kDepthBack);
    Transform* bgT = bg->transform();
    // Disabled, so it waits for the panel's enable hook to play it.
    auto* open = bg->gameObject()->AddComponent<TweenScale>();
    open->from = {kSetBgOpenScale, kSetBgOpenScale, 1};
    open->to = Vector3::One();
    open->duration = kSetBgOpenSeconds;
    open->method = Ease::OutBack;
    open->SetEnabled(false);
    set->bgTweenScale = open;

    Text(e, "Title", bgT, kSetTitleAt, kSetTitle, 44, kDepthItem);

    UISprite* soundIcon = nullptr;
    UISprite* musicIcon = nullptr;
    Slider* soundSlider = VolumeRow(e, bgT, "Sound", kSoundLabel, kSoundRowY, soundIcon);
    Slider* musicSlider = VolumeRow(e, bgT, "Music", kMusicLabel, kMusicRowY, musicIcon);
    set->volumSlider_sound = soundSlider;
    set->volumSlider_music = musicSlider;
    set->sliderBar_sound = soundSlider->gameObject();
    set->sliderBar_music = musicSlider->gameObject();
    set->soundSprite = soundIcon;
    set->musicSprite = musicIcon;
    ButtonOf(soundIcon, set, &SetPanel::OnClickSoundBtn);
    ButtonOf(musicIcon, set, &SetPanel::OnClickMusicBtn);

    ButtonOf(Sprite(e, "BtnReturn", bgT, kSetReturnAt, {90, 90}, "common_close", kDepthItem), set,
             &SetPanel::OnClickCloseBtn);

    root->SetActive(false);
    return root;
}

// ---------------------------------------------------------------- skins

GameObject* BuildSkinPanel(Engine& e, Transform* uiRoot) {
    GameObject* root = MakePanel(e, panels::kSkinPanel, uiRoot)->gameObject();
    // The panel manager plays this when the main menu opens the panel with its scale tween.
    auto* open = root->AddComponent<TweenScale>();
    open->from = {kSkinOpenScale, kSkinOpenScale, 1};
    open->to = Vector3::One();
    open->duration = kSkinOpenSeconds;
    open->method = Ease::OutBack;
    open->SetEnabled(false);
    auto* skin = root->AddComponent<SkinPanel>();
    Transform* rootT = root->transform();

    Blocker(e, "Mask", rootT, kDepthMask);
    Sprite(e, "Bg", rootT, {0, 0}, kSkinBgSize, "BagPanel_bg", kDepthBack);
    Text(e, "Title", rootT, kSkinTitleAt, kSkinTitle, 44, kDepthItem);
    Sprite(e, "CoinIcon", rootT, kCoinIconAt, {56, 56}, "BagPanel_diamond", kDepthItem);
    skin->coinNumlb = Text(e, "CoinNum", rootT, kCoinLabelAt, "0", 38, kDepthItem);
    ButtonOf(Sprite(e, "BtnReturn", rootT, kSkinReturnAt, {90, 90}, "common_close", kDepthItem), skin,
             &SkinPanel::OnClickClose);

    UISprite* clothTab = Sprite(e, "ClothBtn", rootT, kClothTabAt, kTabSize, "BagPanel_signSelect", kDepthItem);
    Sprite(e, "Icon", clothTab->transform(), {0, 0}, kTabIconSize, "BagPanel_clothSelect", kDepthItemDetail);
    ButtonOf(clothTab, skin, &SkinPanel::OnClickClothBtn);
    skin->clothSp = clothTab;
    UISprite* ropeTab = Sprite(e, "RopeBtn", rootT, kRopeTabAt, kTabSize, "BagPanel_signNoSelect", kDepthItem);
    Sprite(e, "Icon", ropeTab->transform(), {0, 0}, kTabIconSize, "BagPanel_ropeNoSelect", kDepthItemDetail);
    ButtonOf(ropeTab, skin, &SkinPanel::OnClickRopeBtn);
    skin->ropeSp = ropeTab;

    // The cloth page is the one shown at the first opening.
    GameObject* clothPage = Node(e, "ClothPage", rootT, {0, 0});
    Grid* clothGrid = CellGrid(e, "ClothGrid", clothPage->transform());
    skin->clothObj = clothPage;
    skin->clothGrid = clothGrid;
    skin->clothItemObj = CellTemplate(e, "Cloth0", clothGrid->transform());
    GameObject* ropePage = Node(e, "RopePage", rootT, {0, 0});
    Grid* ropeGrid = CellGrid(e, "RopeGrid", ropePage->transform());
    skin->ropeObj = ropePage;
    skin->ropeGrid = ropeGrid;
    skin->ropeItemObj = CellTemplate(e, "Rope0", ropeGrid->transform());
    ropePage->SetActive(false);

    GameObject* pop = Node(e, "Pop", rootT, {0, 0});
    Transform* popT = pop->transform();
    Blocker(e, "Mask", popT, kDepthPop);
    Sprite(e, "Bg", popT, {0, 0}, kPopBgSize, "BagPanel_popBg", kDepthPop + 1);
    Text(e, "Text", popT, {0, 110}, kPopText, 40, kDepthPop + 2);
    Sprite(e, "Diamond", popT, {-50, 20}, {64, 64}, "BagPanel_diamond", kDepthPop + 2);
    skin->vedioCoinNumLb = Text(e, "VedioCoinNum", popT, {40, 20}, "X500", 40, kDepthPop + 2);
    UISprite* watch =
        Sprite(e, "PopVedioGetCoinBtn", popT, kPopWatchAt, kPopWatchSize, "BagPanel_videoBtn", kDepthPop + 2);
    Text(e, "Text", watch->transform(), {0, 0}, kPopWatchText, 34, kDepthPop + 3);
    ButtonOf(watch, skin, &SkinPanel::OnClickPopVedioGetCoinBtn);
    ButtonOf(Sprite(e, "ClosePopBtn", popT, kPopCloseAt, {80, 80}, "common_close", kDepthPop + 2), skin,
             &SkinPanel::OnClickClosePopBtn);
    pop->SetActive(false);
    skin->popObj = pop;

    GameObject* tip = Node(e, "TipPop", rootT, {0, 0});
    Transform* tipT = tip->transform();
    Sprite(e, "Bg", tipT, {0, 0}, kTipBgSize, "BagPanel_tipBg", kDepthTip);
    skin->noVedioLb = Text(e, "NoVedioLb", tipT, {0, 0}, kNoVideoText, 34, kDepthTip + 1);
    Label* paid = Text(e, "VedioSuccessLb", tipT, {-50, 0}, kVideoPaidText, 34, kDepthTip + 1);
    skin->vedioSuccessLb = paid;
    skin->vedioAwardNumLb = Text(e, "VedioAwardNum", paid->transform(), {150, 0}, "X500", 34, kDepthTip + 1);
    skin->notSavedLb = Text(e, "NotSavedLb", tipT, {0, 0}, kNotSavedText, 34, kDepthTip + 1);
    tip->SetActive(false);
    skin->tipPop = tip;

    root->SetActive(false);
    return root;
}

}  // namespace vantrell
