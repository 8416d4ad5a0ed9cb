/*
 * Fills the two skin pages once in Start, then serves taps, tab changes and the rewarded video.
 * Catalogue records, cells and ownership flags share one index, the skin id, so a tapped cell's id
 * leads straight to its price, lock and look. HandleClickEvent equips an owned skin or has
 * GameData book the purchase, and both successful paths end in Equip. The diamond handler stays
 * attached from Start to OnDestroy, the video handler only between OnEnable and OnDisable.
 */
#include "ui/SkinPanel.h"

#include <string>

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/GameData.h"
#include "data/SlashList.h"
#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UISprite.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "platform/GameBridge.h"
#include "ui/SkinItem.h"
#include "ui/UIManager.h"
#include "ui/PanelNames.h"

namespace vantrell {

namespace {

// Seconds from the start of WaitHideTipPop until the tip popup is hidden.
constexpr float kTipSeconds = 2;

// Scene references may be unset, so showing or hiding a missing object does nothing.
void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// For widgets the whole owning object is switched, not just the component.
void SetShown(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// Stays silent when there is no audio manager, so the tab buttons work without one.
void ClickSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect(SoundEffects::ClickBtn);
}

}  // namespace

// ---------------------------------------------------------------- hooks

void SkinPanel::Start() {
    GameData* data = GameData::Instance();
    if (data) {
        data->GameDataChangeEvent.Add(this, &SkinPanel::HandGameDataChangeEvent);
        dataSubscribed_ = data;
    } else {
        Log::Error("SkinPanel: no GameData; the panel shows no skins");
    }
    // The handler otherwise runs only on a change, so it is called once by hand to give the label
    // its first balance.
    HandGameDataChangeEvent(GameDataType::Diamond);

    // Both labels take the amount from the field that HandleCallBackEvent pays out, so the promise
    // and the payment agree; 500 reads "X500".
    std::string reward = fmt::format("X{}", vedioCanGetCoinNum);
    if (vedioCoinNumLb) vedioCoinNumLb->text = reward;
    if (vedioAwardNumLb) vedioAwardNumLb->text = reward;

    UpdateBtnColor(true);

    // The counts are taken before OfferWearable shortens the lists, because the ownership lists
    // are sized by the whole catalogue. With 8 catalogue skins and 6 wearable ones, clothNum stays
    // 8 while clothDataList drops to 6.
    clothNum = ReadCatalogue(DataManager::m_SkinDataManager(), clothDataList, "cloth");
    ropeNum = ReadCatalogue(DataManager::m_RopeDataManager(), ropeDataList, "rope");
    // A skin is offered only when the run can put it on: one the scene has no texture for would
    // be paid for and never worn. The ownership lists keep one entry per catalogue skin.
    if (GameController* gc = GameController::Instance()) {
        OfferWearable(clothDataList, gc->WearableClothCount(), "cloth");
        OfferWearable(ropeDataList, gc->WearableRopeCount(), "rope");
    }

    if (data) {
        // The worn ids and the ownership lists must be in place before BuildCells, which reads
        // them for the locks and the selected look. Without GameData the lists stay null and every
        // cell is built locked.
        currentSelectClothId = data->CurrentClothId();
        currentSelectRopeId = data->CurrentRopeId();
        clothLockInfoList = &data->AnalysisClothLockData(clothNum);
        ropeLockInfoList = &data->AnalysisRopeLockData(ropeNum);
    }

    BuildCells(false);
    BuildCells(true);

    if (data)
        Log::Infof("SkinPanel: {} diamonds; cloths owned {}, cloth {} worn; ropes owned {}, rope {} used",
                   data->CoinAllNum(), SlashList::Join(*clothLockInfoList), currentSelectClothId,
                   SlashList::Join(*ropeLockInfoList), currentSelectRopeId);
}

void SkinPanel::OnEnable() {
    GameBridge* bridge = GameBridge::Instance();
    if (!bridge) return;
    bridge->CallBackEvent.Add(this, &SkinPanel::HandleCallBackEvent);
    bridgeSubscribed_ = bridge;
}

// Uses the bridge remembered by OnEnable, so the handler comes off the object it was added to even
// if the current instance is another one. Both popups are closed here so that they are not still
// open when the panel is next shown.
void SkinPanel::OnDisable() {
    if (GameBridge* bridge = bridgeSubscribed_.get())
        bridge->CallBackEvent.Remove(this, &SkinPanel::HandleCallBackEvent);
    bridgeSubscribed_ = nullptr;
    SetShown(popObj, false);
    SetShown(tipPop, false);
}

void SkinPanel::OnDestroy() {
    // The diamond handler stays for the life of the panel; a panel going away must not leave it
    // behind on a keeper that outlives it.
    if (GameData* data = dataSubscribed_.get())
        data->GameDataChangeEvent.Remove(this, &SkinPanel::HandGameDataChangeEvent);
    dataSubscribed_ = nullptr;
    if (GameBridge* bridge = bridgeSubscribed_.get())
        bridge->CallBackEvent.Remove(this, &SkinPanel::HandleCallBackEvent);
    bridgeSubscribed_ = nullptr;
}

// ---------------------------------------------------------------- properties

void SkinPanel::SetCurrentSelectClothId(int value) {
    // The panel's own copy is updated even when there is no GameData to store the id.
    currentSelectClothId = value;
    if (GameData* data = GameData::Instance()) data->SetCurrentClothId(value);
}

void SkinPanel::SetCurrentSelectRopeId(int value) {
    currentSelectRopeId = value;
    if (GameData* data = GameData::Instance()) data->SetCurrentRopeId(value);
}

// ---------------------------------------------------------------- operations

void SkinPanel::HandleClickEvent(GameObject* obj) {
    // Objects without a SkinItem are ignored, since the cell supplies both the skin kind and the
    // id.
    SkinItem* cell = obj ? obj->GetComponent<SkinItem>() : nullptr;
    if (!cell) return;
    bool isRope = cell->SkinType() != 0;
    int i = cell->ID();
    auto& items = isRope ? ropeItemList : clothItemList;
    auto& records = isRope ? ropeDataList : clothDataList;
    // Both lists are checked because they can differ in length: BuildCells stops early when the
    // template has no SkinItem, which leaves fewer cells than records.
    if (i < 0 || std::size_t(i) >= items.size() || std::size_t(i) >= records.size()) {
        Log::Errorf("SkinPanel: no {} skin {}", isRope ? "rope" : "cloth", i);
        return;
    }
    // An id beyond the end of the ownership list counts as locked, as it does in BuildCells, and
    // goes on to the purchase below, where GameData decides.
    const std::vector<int>* owned = isRope ? ropeLockInfoList : clothLockInfoList;
    if (owned && std::size_t(i) < owned->size() && (*owned)[std::size_t(i)] != 0) {
        Equip(isRope, i, true);
        return;
    }

    GameData* data = GameData::Instance();
    if (!data) return;
    // Paying, owning and selecting are booked together, so no crash can keep one without the
    // others; the Diamond change it raises refreshes the balance label.
    switch (data->BuySkin(cell->SkinType(), i, records[std::size_t(i)].UnlockDiamondNum())) {
        case GameData::BuyResult::Bought:
            // The cell was drawn once by BuildCells and does not watch the ownership list, so its
            // lock has to be taken off here.
            if (SkinItem* bought = items[std::size_t(i)].get()) bought->UpdateLockState(1);
            // GameData already holds and has stored the new id.
            Equip(isRope, i, false);
            break;
        case GameData::BuyResult::NotSaved:
            // Nothing was paid and nothing is owned: the cell stays locked, and the player is
            // told why the tap did not buy it.
            if (SkinItem* item = items[std::size_t(i)].get()) item->UpdateLockState(0);
            // The video offer and the tip are kept from showing together: this case closes the
            // offer, and the short balance case below closes the tip.
            SetShown(popObj, false);
            ShowTip(Tip::NotSaved);
            StartCoroutine(WaitHideTipPop());
            break;
        case GameData::BuyResult::NotEnoughDiamonds:
            SetShown(popObj, true);
            SetShown(tipPop, false);
            break;
        case GameData::BuyResult::AlreadyOwned:
            // The shared list says locked but the keeper says owned: trust the keeper.
            if (SkinItem* item = items[std::size_t(i)].get()) item->UpdateLockState(1);
            Equip(isRope, i, true);
            break;
        case GameData::BuyResult::Refused: break;  // GameData has said why
    }
}

void SkinPanel::OnClickClothBtn() {
    ClickSound();
    // Both pages keep their cells while hidden, so changing tabs only switches which one is active
    // and rebuilds nothing.
    SetShown(clothObj, true);
    SetShown(ropeObj, false);
    UpdateBtnColor(true);
}

void SkinPanel::OnClickRopeBtn() {
    ClickSound();
    SetShown(clothObj, false);
    SetShown(ropeObj, true);
    UpdateBtnColor(false);
}

void SkinPanel::OnClickClose() {
    // 0 closes and 3 names no tweener, so the panel goes at once.
    if (UIManager* ui = UIManager::Instance(engine())) ui->ShowHidePanel(panels::kSkinPanel, 0, 3);
}

void SkinPanel::OnClickPopVedioGetCoinBtn() {
    // The offer closes before the bridge is looked up, so it goes away even when no video can be
    // asked for.
    SetShown(popObj, false);
    GameBridge* bridge = GameBridge::Instance();
    if (!bridge) {
        Log::Error("SkinPanel: no GameBridge; no video can be asked for");
        return;
    }
    bridge->OnClickTriggerEvent(StringManager::C_Vedio_Skin, "");
    // This is the type HandleCallBackEvent pays diamonds for, so it is set before the video is
    // started.
    bridge->SetVedioBackType(CallBackType::VedioSkinDiamondNotEnough);
    bridge->OnClickPlayVedio();
}

void SkinPanel::OnClickClosePopBtn() { SetShown(popObj, false); }

// Types other than the two handled here are left alone. The offer popup was already closed when
// the video was asked for, so only the tip has to be shown.
void SkinPanel::HandleCallBackEvent(CallBackType type, std::string_view) {
    switch (type) {
        case CallBackType::VedioNoLoaded:
            ShowTip(Tip::NoVideo);
            StartCoroutine(WaitHideTipPop());
            break;
        case CallBackType::VedioSkinDiamondNotEnough:
            ShowTip(Tip::VideoPaid);
            // The balance label is not touched here; it follows through the Diamond change that
            // HandGameDataChangeEvent listens for.
            if (GameData* data = GameData::Instance()) data->AddCoinAllNum(vedioCanGetCoinNum);
            StartCoroutine(WaitHideTipPop());
            if (GameBridge* bridge = GameBridge::Instance())
                bridge->OnClickTriggerEvent(StringManager::C_Vedio_SkinSuccess, "");
            break;
        default: break;
    }
}

void SkinPanel::HandGameDataChangeEvent(GameDataType type) {
    // Other kinds of change, and a panel without a balance label, need no work.
    if (type != GameDataType::Diamond || !coinNumlb) return;
    if (GameData* data = GameData::Instance()) coinNumlb->text = std::to_string(data->CoinAllNum());
}

void SkinPanel::UpdateBtnColor(bool isCloth) {
    // Sets a tab's background and the icon on its first child; a tab without children gets only
    // the background.
    auto look = [](UISprite* tab, const char* tabName, const char* iconName) {
        if (!tab) return;
        tab->spriteName = tabName;
        if (tab->transform()->childCount() == 0) return;
        if (auto* icon = tab->transform()->GetChild(0)->gameObject()->GetComponent<UISprite>())
            icon->spriteName = iconName;
    };
    look(clothSp, isCloth ? "BagPanel_signSelect" : "BagPanel_signNoSelect",
         isCloth ? "BagPanel_clothSelect" : "BagPanel_clothNoSelect");
    look(ropeSp, isCloth ? "BagPanel_signNoSelect" : "BagPanel_signSelect",
         isCloth ? "BagPanel_ropeNoSelect" : "BagPanel_ropeSelect");
}

// ---------------------------------------------------------------- helpers

void SkinPanel::OfferWearable(std::vector<SkinData>& list, int wearable, std::string_view kind) {
    // A negative count leaves the list whole. With 8 skins and 6 wearable, ids 6 and 7 are cut;
    // cutting from the end keeps each remaining record's index equal to its id.
    if (wearable < 0 || list.size() <= std::size_t(wearable)) return;
    Log::Errorf("SkinPanel: the {} catalogue lists {} skins but the run can wear {}; skins {} and on are not offered",
                kind, list.size(), wearable, wearable);
    list.resize(std::size_t(wearable));
}

template <typename Manager>
int SkinPanel::ReadCatalogue(Manager& manager, std::vector<SkinData>& list, std::string_view kind) {
    manager.GetSkinData(0);  // reads the catalogue
    // Counts the unbroken run of ids from 0. With ids 0, 1, 2 and 4 the count is 3 against 4
    // entries, so the log names id 3 as missing and skin 4 is left out.
    int count = manager.CountFromZero();
    if (std::size_t(count) != manager.m_SkinDataDic.size())
        Log::Errorf("SkinPanel: the {} catalogue has no id {}; only its skins 0 to {} are shown", kind, count,
                    count - 1);
    list.clear();
    // Reading ids in order puts record i at index i, which the cells and HandleClickEvent rely on.
    for (int id = 0; id < count; ++id) list.push_back(manager.m_SkinDataDic.at(id));
    return count;
}

void SkinPanel::BuildCells(bool isRope) {
    GameObject* original = isRope ? ropeItemObj.get() : clothItemObj.get();
    Grid* grid = isRope ? ropeGrid.get() : clothGrid.get();
    const auto& records = isRope ? ropeDataList : clothDataList;
    const std::vector<int>* owned = isRope ? ropeLockInfoList : clothLockInfoList;
    auto& items = isRope ? ropeItemList : clothItemList;
    const char* kind = isRope ? "Rope" : "Cloth";
    if (!original || !grid) {
        Log::Errorf("SkinPanel: the {} page has no cell template or no grid", kind);
        return;
    }
    // An empty catalogue shows no cell, not the bare template.
    if (records.empty()) original->SetActive(false);

    for (std::size_t i = 0; i < records.size(); ++i) {
        // The template itself serves as cell 0 and later cells are copies of it, so three records
        // need two copies.
        GameObject* obj = i == 0 ? original : engine().Instantiate(original, grid->transform());
        if (!obj) continue;
        SkinItem* item = obj->GetComponent<SkinItem>();
        if (!item) {
            // Cells are found by id, so one missing would shift every later one.
            Log::Errorf("SkinPanel: the {} cell template has no SkinItem", kind);
            // Only a copy is destroyed; the template belongs to the scene.
            if (obj != original) engine().Destroy(obj);
            break;
        }
        EventListener::Get(obj)->onClick.Add(this, &SkinPanel::HandleClickEvent);
        // Copies are already created under the grid, but the template may sit elsewhere in the
        // panel, so it is moved there too.
        obj->transform()->SetParent(grid->transform(), false);
        obj->transform()->SetLocalScale(Vector3::One());
        items.push_back(item);
        item->Init(records[i]);
        // Named by kind and id, so a script reaches each cell by name.
        obj->name = fmt::format("{}{}", kind, i);
        // A shorter stored list than the catalogue leaves the rest locked.
        int state = owned && i < owned->size() ? (*owned)[i] : 0;
        item->UpdateLockState(state);
    }
    // Laid out once, after the last cell has joined the grid.
    grid->Reposition();

    int selected = isRope ? currentSelectRopeId : currentSelectClothId;
    // With 4 cells and a stored id of 5, no cell gets the selected look and only the warning is
    // written.
    if (selected >= 0 && std::size_t(selected) < items.size()) {
        if (SkinItem* item = items[std::size_t(selected)].get()) item->UpdateSelectState(true);
    } else if (!items.empty()) {
        Log::Warningf("SkinPanel: the equipped {} {} has no cell", isRope ? "rope" : "cloth", selected);
    }
}

// The id must be a valid index into the kind's cells; HandleClickEvent checks it before calling.
// The previous id is read before it is overwritten, so the old cell can lose its look. Equipping
// the skin already worn clears its cell and then selects it again.
void SkinPanel::Equip(bool isRope, int id, bool store) {
    auto& items = isRope ? ropeItemList : clothItemList;
    int current = isRope ? currentSelectRopeId : currentSelectClothId;
    if (current >= 0 && std::size_t(current) < items.size())
        if (SkinItem* old = items[std::size_t(current)].get()) old->UpdateSelectState(false);
    // Without a running game the choice is still recorded and shown; only the change of look in
    // the run is skipped.
    if (GameController* game = GameController::Instance())
        isRope ? game->ChangeRopeSkin(id) : game->ChangePlayerSkin(id);
    // After a purchase GameData already holds the id, so just the panel's copy is set and nothing
    // is stored twice.
    if (store) {
        isRope ? SetCurrentSelectRopeId(id) : SetCurrentSelectClothId(id);
    } else {
        (isRope ? currentSelectRopeId : currentSelectClothId) = id;
    }
    if (SkinItem* item = items[std::size_t(id)].get()) item->UpdateSelectState(true);
}

// Exactly one of the three texts is shown, so nothing remains from an earlier tip. The popup does
// not close by itself; callers start WaitHideTipPop as well.
void SkinPanel::ShowTip(Tip tip) {
    SetShown(tipPop, true);
    SetShown(noVedioLb, tip == Tip::NoVideo);
    SetShown(vedioSuccessLb, tip == Tip::VideoPaid);
    SetShown(notSavedLb, tip == Tip::NotSaved);
}

// ---------------------------------------------------------------- timed routines

Routine SkinPanel::WaitHideTipPop() {
    co_await WaitForSeconds(kTipSeconds);
    SetShown(tipPop, false);
}

}  // namespace vantrell
