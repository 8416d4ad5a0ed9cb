#pragma once
// The skin panel ("SkinPanel"): a page of cloth skins and a page of rope skins, each a grid of
// cells built from its catalogue the first time the panel opens. Tapping an owned skin equips
// it; tapping a locked one buys it with diamonds and equips it, or, when the balance is short,
// offers a rewarded video worth `vedioCanGetCoinNum` diamonds. The balance label follows every
// change of the diamonds.
#include <string_view>
#include <vector>

#include "data/GameDataType.h"
#include "data/SkinData.h"
#include "engine/scene/GameObject.h"
#include "platform/CallBackType.h"

namespace vantrell {

class GameBridge;
class GameData;
class Grid;
class Label;
class SkinItem;
class UISprite;

class SkinPanel : public Behaviour<SkinPanel> {
public:
    // Scene values.
    Ref<Label> coinNumlb;
    Ref<GameObject> clothObj;
    Ref<GameObject> ropeObj;
    Ref<Grid> clothGrid;
    Ref<Grid> ropeGrid;
    // The tab buttons; child 0 of each carries the tab's icon.
    Ref<UISprite> clothSp;
    Ref<UISprite> ropeSp;
    int clothNum = 0;
    int ropeNum = 0;
    // Cell templates placed in the panel: each becomes the first cell of its grid.
    Ref<GameObject> clothItemObj;
    Ref<GameObject> ropeItemObj;
    std::vector<SkinData> clothDataList;
    std::vector<SkinData> ropeDataList;
    // The cells, in id order.
    std::vector<Ref<SkinItem>> clothItemList;
    std::vector<Ref<SkinItem>> ropeItemList;
    int currentSelectClothId = 0;
    int currentSelectRopeId = 0;
    // Ownership by id (1 owned, 0 locked): the lists GameData holds, shared rather than copied,
    // so a purchase booked there shows here. None until the panel first opens.
    std::vector<int>* clothLockInfoList = nullptr;
    std::vector<int>* ropeLockInfoList = nullptr;
    Ref<GameObject> popObj;
    Ref<Label> vedioCoinNumLb;
    int vedioCanGetCoinNum = 500;
    Ref<GameObject> tipPop;
    Ref<Label> noVedioLb;
    Ref<Label> vedioSuccessLb;
    Ref<Label> vedioAwardNumLb;
    // Tip text for a purchase the store refused to keep.
    Ref<Label> notSavedLb;

    // ---------------------------------------------------------------- hooks
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- properties
    int CurrentSelectClothId() const { return currentSelectClothId; }
    // Also stores the id in GameData (written at once).
    void SetCurrentSelectClothId(int value);
    int CurrentSelectRopeId() const { return currentSelectRopeId; }
    void SetCurrentSelectRopeId(int value);

    // ---------------------------------------------------------------- operations
    // The click listener of every cell: equip or buy its skin.
    void HandleClickEvent(GameObject* obj);
    void OnClickClothBtn();
    void OnClickRopeBtn();
    void OnClickClose();
    void OnClickPopVedioGetCoinBtn();
    void OnClickClosePopBtn();
    void HandleCallBackEvent(CallBackType type, std::string_view info);
    void HandGameDataChangeEvent(GameDataType type);
    void UpdateBtnColor(bool isCloth);

    // ---------------------------------------------------------------- timed routines
    Routine WaitHideTipPop();

private:
    // The records of ids 0, 1, ... up to the first missing one.
    template <typename Manager>
    int ReadCatalogue(Manager& manager, std::vector<SkinData>& list, std::string_view kind);
    static void OfferWearable(std::vector<SkinData>& list, int wearable, std::string_view kind);
    void BuildCells(bool isRope);
    // Moves the selected look to cell `id`, puts the skin on and, when `store`, stores the id.
    void Equip(bool isRope, int id, bool store);
    enum class Tip { NoVideo, VideoPaid, NotSaved };
    void ShowTip(Tip tip);

    // Where the two handlers were added, so they come off the same objects.
    Ref<GameData> dataSubscribed_;
    Ref<GameBridge> bridgeSubscribed_;
};

}  // namespace vantrell
