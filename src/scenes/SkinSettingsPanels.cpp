/*
 * Builds the settings and skin panels as widget trees and wires them to the SetPanel and SkinPanel
 * components, whose methods the buttons call. Each builder gets a closed root from MakePanel,
 * which first sees to the sprites, then adds the component, then the widgets, storing those the
 * component works with in its fields. The skin panel's rope page, pop-up and tip are also switched
 * off one by one, so opening the root shows only the cloth page.
 */
#include "scenes/SkinSettingsPanels.h"

#include <string>
#include <string_view>

#include "data/GameData.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UISprite.h"
#include "scenes/MainSceneValues.h"
#include "scenes/ScreenBuilder.h"
#include "scenes/SkinSettingsSprites.h"
#include "ui/SetPanel.h"
#include "ui/SkinItem.h"
#include "ui/SkinPanel.h"
#include "ui/PanelNames.h"

namespace vantrell {

namespace {

using namespace screen;
using Builder = scene::ScreenBuilder;

// ---------------------------------------------------------------- layout

constexpr Color kMaskColor{0, 0, 0, 0.6f};

// Settings.
constexpr Vector2 kSetBgSize{600, 620};
constexpr float kSetBgOpenScale = 0.6f;
constexpr float kSetBgOpenSeconds = 0.25f;
constexpr Vector2 kSetReturnAt{250, 260};
constexpr Vector2 kSetTitleAt{0, 240};
// The two rows lie equally far above and below the board's centre.
constexpr float kSoundRowY = 90;
constexpr float kMusicRowY = -90;
constexpr float kRowLabelX = -215;
constexpr float kSwitchX = -110;
constexpr Vector2 kSwitchSize{100, 100};
// At 280 across, the bar runs from -30 to 250: clear of the switch, which ends at -60, and inside
// the board's edge at 300.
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
// Tabs 210 wide at -115 and 115 leave a gap of 20 between them.
constexpr Vector2 kClothTabAt{-115, 430};
constexpr Vector2 kRopeTabAt{115, 430};
constexpr Vector2 kTabSize{210, 86};
constexpr Vector2 kTabIconSize{64, 64};
// The first cell's place; cells go three to a line, lines downward. Ten ropes take four lines.
constexpr Vector2 kGridAt{-215, 275};
constexpr int kCellsPerLine = 3;
// Three columns from -215 end at 215, even about the middle, with gaps of 20 across and 15 down
// between cells. A fourth line is centred at 275 - 3 x 230 = -415 and ends at -522.5, still inside
// the background's lower edge at -590.
constexpr Vector2 kCellPitch{215, 230};
constexpr Vector2 kCellSize{195, 215};
constexpr Vector2 kCellIconAt{0, 22};
constexpr Vector2 kCellIconSize{130, 130};
constexpr Vector2 kCellPriceAt{0, -78};
constexpr Vector2 kCellPriceSize{160, 44};
// The lock and the equipped mark take opposite upper corners. Each reaches 90 across and 100 up,
// within the cell's half size of 97.5 by 107.5.
constexpr Vector2 kCellLockAt{62, 72};
constexpr Vector2 kCellEquipAt{-62, 72};
constexpr Vector2 kCellMarkSize{56, 56};
constexpr Vector2 kPopBgSize{520, 420};
constexpr Vector2 kPopWatchAt{0, -100};
constexpr Vector2 kPopWatchSize{260, 90};
constexpr Vector2 kPopCloseAt{215, 165};
constexpr Vector2 kTipBgSize{460, 150};

// Texts.
constexpr std::string_view kSetTitle = "设置";
constexpr std::string_view kSoundLabel = "音效";
constexpr std::string_view kMusicLabel = "音乐";
constexpr std::string_view kSkinTitle = "皮肤";
// Says there are not enough diamonds.
constexpr std::string_view kPopText = "钻石不足";
constexpr std::string_view kPopWatchText = "看视频";
// Says the video has not finished loading.
constexpr std::string_view kNoVideoText = "视频未加载完成";
constexpr std::string_view kVideoPaidText = "获得钻石";
// Says the purchase could not be saved.
constexpr std::string_view kNotSavedText = "购买未能保存";

// ---------------------------------------------------------------- helpers

// A full-canvas shade that keeps the pointer from what lies beneath.
UISprite* Mask(const Builder& b, GameObject* parent, int depth) {
    return b.Blocker(parent, "Mask", "common_mask", kMaskColor, depth);
}

// The pictures are made once per app, whichever panel is built first.
void EnsureSprites(Engine& e) {
    SpriteLibrary& sprites = e.render().sprites();
    // One name answers for the whole set: once it is in the library, the registration is skipped.
    if (sprites.Contains("BagPanel_noSelect")) return;
    RegisterSkinSettingsSprites(sprites, mainscene::kClothSkinCount, GameData::kRopeSkinCount);
}

// Both panels open over the main menu, as the interface's other pop-up panels do.
GameObject* MakePanel(const Builder& b, std::string_view name, Transform* uiRoot) {
    // Both builders come through here before they make a widget, so the pictures are registered
    // before any sprite names one. uiRoot must not be null, as its object becomes the panel's
    // parent.
    EnsureSprites(b.e);
    return b.MakePanel(uiRoot->gameObject(), name, kPanelPopUp)->gameObject();
}

// One volume row: the label, the icon button and the slider with its fill and thumb. The
// slider's listener sits on the slider's own object, so its handlers read the value the press
// has just set.
Slider* VolumeRow(const Builder& b, GameObject* parent, std::string_view rowName, std::string_view label, float y,
                  UISprite*& icon) {
    // The row's name is the start of its widgets' names: "Sound" gives "SoundLabel", "SoundBtn"
    // and "SoundSlider".
    std::string row(rowName);
    b.Text(parent, row + "Label", {kRowLabelX, y}, label, kTextBody, kDepthItem);
    // The icon goes back through the reference, for the caller to store and make clickable, as the
    // return value is the slider.
    icon = b.Sprite(parent, row + "Btn", {kSwitchX, y}, kSwitchSize, "", kDepthItem);
    UISprite* bar = b.Sprite(parent, row + "Slider", {kSliderX, y}, kSliderSize, "setPanel_sliderBg", kDepthItem);
    GameObject* barObj = bar->gameObject();
    // Fill and thumb are children of the bar, so their positions count from its centre. The thumb
    // is one depth higher to lie over the fill.
    UISprite* fill = b.Sprite(barObj, "Fill", {0, 0}, kSliderSize, "setPanel_sliderFill", kDepthDetail);
    UISprite* thumb = b.Sprite(barObj, "Thumb", {0, 0}, kThumbSize, "setPanel_sliderThumb", kDepthDetail + 1);
    auto* slider = barObj->AddComponent<Slider>();
    slider->foreground = fill;
    slider->thumb = thumb->transform();
    barObj->AddComponent<EventListener>();
    return slider;
}

// One cell template: background, icon, price, lock and equipped mark.
GameObject* CellTemplate(const Builder& b, std::string_view name, GameObject* grid) {
    // The background sits on the cell's root object together with the listener and the SkinItem;
    // the other pictures are children of it.
    UISprite* bg = b.Sprite(grid, name, {0, 0}, kCellSize, "BagPanel_noSelect", kDepthItem);
    GameObject* o = bg->gameObject();
    o->AddComponent<EventListener>();  // the click listener the panel adds its handler to
    auto* item = o->AddComponent<SkinItem>();
    item->itemBg = bg;
    item->skinIcon = b.Sprite(o, "Icon", kCellIconAt, kCellIconSize, "", kDepthDetail);
    item->priceBg = b.Sprite(o, "PriceBg", kCellPriceAt, kCellPriceSize, "BagPanel_default", kDepthDetail);
    // The diamond and the number hang under the price plate, so switching the plate's object off
    // hides all three.
    GameObject* price = item->priceBg->gameObject();
    b.Sprite(price, "Diamond", {-55, 0}, {34, 34}, "BagPanel_diamond", kDepthDetail + 1);
    item->unlockNum = b.Text(price, "Price", {15, 0}, "0", kTextSmall, kDepthDetail + 1);
    item->lockIcon = b.Sprite(o, "Lock", kCellLockAt, kCellMarkSize, "BagPanel_lock", kDepthDetail + 1);
    item->equipSp = b.Sprite(o, "Equip", kCellEquipAt, kCellMarkSize, "BagPanel_equip", kDepthDetail + 1);
    // Only the equipped mark starts hidden; the lock and the price start shown.
    item->equipSp->gameObject()->SetActive(false);
    return o;
}

Grid* CellGrid(const Builder& b, std::string_view name, GameObject* page) {
    auto* g = b.Node(page, name, kGridAt)->AddComponent<Grid>();
    g->maxPerLine = kCellsPerLine;
    // The spacing is the pitch, which is larger than the cell, and not the cell's own size.
    g->cellWidth = kCellPitch.x;
    g->cellHeight = kCellPitch.y;
    return g;
}

}  // namespace

// ---------------------------------------------------------------- settings

GameObject* BuildSetPanel(Engine& e, Transform* uiRoot) {
    Builder b{e};
    GameObject* root = MakePanel(b, panels::kSetPanel, uiRoot);
    // The root is still closed here, so the fields below are filled before the panel is first
    // shown.
    auto* set = root->AddComponent<SetPanel>();

    // The shade hangs under the root and not under the board, so the board's opening tween does
    // not scale it.
    Mask(b, root, kDepthGround);
    UISprite* bg = b.Sprite(root, "Bg", {0, 0}, kSetBgSize, "setPanel_bg", kDepthBoard);
    GameObject* bgObj = bg->gameObject();
    // It waits for the panel's enable hook to play it.
    set->bgTweenScale = b.PopIn(bgObj, {kSetBgOpenScale, kSetBgOpenScale, 1}, kSetBgOpenSeconds);

    b.Text(bgObj, "Title", kSetTitleAt, kSetTitle, kTextHeading, kDepthItem);

    // Null only until the VolumeRow calls below set them.
    UISprite* soundIcon = nullptr;
    UISprite* musicIcon = nullptr;
    Slider* soundSlider = VolumeRow(b, bgObj, "Sound", kSoundLabel, kSoundRowY, soundIcon);
    Slider* musicSlider = VolumeRow(b, bgObj, "Music", kMusicLabel, kMusicRowY, musicIcon);
    set->volumSlider_sound = soundSlider;
    set->volumSlider_music = musicSlider;
    // These are the objects that carry each slider's EventListener.
    set->sliderBar_sound = soundSlider->gameObject();
    set->sliderBar_music = musicSlider->gameObject();
    set->soundSprite = soundIcon;
    set->musicSprite = musicIcon;
    // The button goes on the icon's own object, so the sprite stored in soundSprite is also the
    // one that takes the press.
    b.Clickable(soundIcon, set, &SetPanel::OnClickSoundBtn);
    b.Clickable(musicIcon, set, &SetPanel::OnClickMusicBtn);

    // The empty caption means no label is made. The depth is given because the default (2) is
    // lower than that of the other pieces on the board (3).
    b.Btn(bgObj, "BtnReturn", kSetReturnAt, {90, 90}, "common_close", set, &SetPanel::OnClickCloseBtn, {},
          kDepthItem);
    return root;
}

// ---------------------------------------------------------------- skins

GameObject* BuildSkinPanel(Engine& e, Transform* uiRoot) {
    Builder b{e};
    GameObject* root = MakePanel(b, panels::kSkinPanel, uiRoot);
    // The panel manager plays this when the main menu opens the panel with its scale tween.
    b.PopIn(root, {kSkinOpenScale, kSkinOpenScale, 1}, kSkinOpenSeconds);
    auto* skin = root->AddComponent<SkinPanel>();

    // Here the opening tween is on the root, so this shade grows together with the rest of the
    // panel.
    Mask(b, root, kDepthGround);
    b.Sprite(root, "Bg", {0, 0}, kSkinBgSize, "BagPanel_bg", kDepthBoard);
    b.Text(root, "Title", kSkinTitleAt, kSkinTitle, kTextHeading, kDepthItem);
    b.Sprite(root, "CoinIcon", kCoinIconAt, {56, 56}, "BagPanel_diamond", kDepthItem);
    skin->coinNumlb = b.Text(root, "CoinNum", kCoinLabelAt, "0", kTextCount, kDepthItem);
    b.Btn(root, "BtnReturn", kSkinReturnAt, {90, 90}, "common_close", skin, &SkinPanel::OnClickClose, {}, kDepthItem);

    // The cloth tab starts with the selected pictures and the rope tab with the plain ones. This
    // has to agree with which page is left on below.
    UISprite* clothTab = b.Sprite(root, "ClothBtn", kClothTabAt, kTabSize, "BagPanel_signSelect", kDepthItem);
    b.Sprite(clothTab->gameObject(), "Icon", {0, 0}, kTabIconSize, "BagPanel_clothSelect", kDepthDetail);
    b.Clickable(clothTab, skin, &SkinPanel::OnClickClothBtn);
    skin->clothSp = clothTab;
    UISprite* ropeTab = b.Sprite(root, "RopeBtn", kRopeTabAt, kTabSize, "BagPanel_signNoSelect", kDepthItem);
    b.Sprite(ropeTab->gameObject(), "Icon", {0, 0}, kTabIconSize, "BagPanel_ropeNoSelect", kDepthDetail);
    b.Clickable(ropeTab, skin, &SkinPanel::OnClickRopeBtn);
    skin->ropeSp = ropeTab;

    // The cloth page is the one shown at the first opening.
    GameObject* clothPage = b.Node(root, "ClothPage", {0, 0});
    // The page holds the grid and the grid holds the cells, so switching the page's object shows
    // or hides everything on it.
    Grid* clothGrid = CellGrid(b, "ClothGrid", clothPage);
    skin->clothObj = clothPage;
    skin->clothGrid = clothGrid;
    // The template is built inside its own grid and already bears the name of the cell with id 0.
    skin->clothItemObj = CellTemplate(b, "Cloth0", clothGrid->gameObject());
    GameObject* ropePage = b.Node(root, "RopePage", {0, 0});
    Grid* ropeGrid = CellGrid(b, "RopeGrid", ropePage);
    skin->ropeObj = ropePage;
    skin->ropeGrid = ropeGrid;
    skin->ropeItemObj = CellTemplate(b, "Rope0", ropeGrid->gameObject());
    // Switched off only as a whole; the grid and the template in it stay active themselves and
    // show as soon as the page does.
    ropePage->SetActive(false);

    GameObject* pop = b.Node(root, "Pop", {0, 0});
    // A second shade, at depth 10. The panel's own pieces end at depth 5, so it lies over all of
    // them and keeps the pointer from the tabs, cells and close button while the pop-up is open.
    Mask(b, pop, kDepthPop);
    b.Sprite(pop, "Bg", {0, 0}, kPopBgSize, "BagPanel_popBg", kDepthPop + 1);
    b.Text(pop, "Text", {0, 110}, kPopText, kTextNotice, kDepthPop + 2);
    b.Sprite(pop, "Diamond", {-50, 20}, {64, 64}, "BagPanel_diamond", kDepthPop + 2);
    skin->vedioCoinNumLb = b.Text(pop, "VedioCoinNum", {40, 20}, "X500", kTextNotice, kDepthPop + 2);
    UISprite* watch =
        b.Sprite(pop, "PopVedioGetCoinBtn", kPopWatchAt, kPopWatchSize, "BagPanel_videoBtn", kDepthPop + 2);
    // Laid with Text and not as a Btn caption, which would shift it to the right and use the
    // larger heading size.
    b.Text(watch->gameObject(), "Text", {0, 0}, kPopWatchText, kTextBody, kDepthPop + 3);
    b.Clickable(watch, skin, &SkinPanel::OnClickPopVedioGetCoinBtn);
    b.Btn(pop, "ClosePopBtn", kPopCloseAt, {80, 80}, "common_close", skin, &SkinPanel::OnClickClosePopBtn, {},
          kDepthPop + 2);
    pop->SetActive(false);
    skin->popObj = pop;

    GameObject* tip = b.Node(root, "TipPop", {0, 0});
    b.Sprite(tip, "Bg", {0, 0}, kTipBgSize, "BagPanel_tipBg", kDepthTip);
    // The three messages share one background and are all active themselves; for now only the
    // inactive tip hides them.
    skin->noVedioLb = b.Text(tip, "NoVedioLb", {0, 0}, kNoVideoText, kTextBody, kDepthTip + 1);
    Label* paid = b.Text(tip, "VedioSuccessLb", {-50, 0}, kVideoPaidText, kTextBody, kDepthTip + 1);
    skin->vedioSuccessLb = paid;
    // The amount is a child of the paid message, so it shows and hides with it. Its 150 counts
    // from the message's -50, which puts it at 100 in the tip.
    skin->vedioAwardNumLb = b.Text(paid->gameObject(), "VedioAwardNum", {150, 0}, "X500", kTextBody, kDepthTip + 1);
    skin->notSavedLb = b.Text(tip, "NotSavedLb", {0, 0}, kNotSavedText, kTextBody, kDepthTip + 1);
    tip->SetActive(false);
    skin->tipPop = tip;

    return root;
}

}  // namespace vantrell
