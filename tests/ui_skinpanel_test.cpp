#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "data/StringManager.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UISprite.h"
#include "panel_test_support.h"
#include "game/GameController.h"
#include "scenes/Scenes.h"
#include "scenes/SkinSettingsPanels.h"
#include "ui/SkinItem.h"
#include "ui/SkinPanel.h"
#include "ui/UIManager.h"

using namespace vantrell;
using vantrell::testing_support::PanelWorld;

namespace {

// Shipped catalogue prices the tests lean on.
constexpr int kCloth1Price = 120;
constexpr int kCloth2Price = 250;
constexpr int kRope5Price = 60;
constexpr int kRope6Price = 80;

// A launch with the skin panel built and opened once; the store may be seeded first.
struct SkinLaunch {
    explicit SkinLaunch(std::unique_ptr<PreferenceStore> store) : world(std::move(store)) {
        panelObj = BuildSkinPanel(world.engine, world.root->transform());
        panel = panelObj->GetComponent<SkinPanel>();
        world.engine.Step(testing_support::kFrame);
    }
    void Open() {
        panelObj->SetActive(true);
        world.Run(0.1f);
    }
    void SetDiamonds(int n) { world.data->SetCoinAllNum(n); }
    SkinItem* Cloth(int id) const { return panel->clothItemList.at(std::size_t(id)).get(); }
    SkinItem* Rope(int id) const { return panel->ropeItemList.at(std::size_t(id)).get(); }
    std::string Stored(std::string_view key) { return world.engine.store().GetString(key).value_or("-"); }
    static bool Locked(const SkinItem* cell) { return cell->lockIcon->gameObject()->activeSelf(); }
    static bool Selected(const SkinItem* cell) {
        return cell->itemBg->spriteName == "BagPanel_selected" && cell->equipSp->gameObject()->activeSelf() &&
               cell->priceBg->spriteName == "BagPanel_selectBg";
    }
    // The ids whose cells show the selected look.
    std::vector<int> SelectedIds(const std::vector<Ref<SkinItem>>& cells) const {
        std::vector<int> out;
        for (auto& c : cells)
            if (Selected(c.get())) out.push_back(c->ID());
        return out;
    }
    bool Shown(const Ref<GameObject>& o) const { return o->activeSelf(); }
    bool Shown(const Ref<Label>& l) const { return l->gameObject()->activeSelf(); }

    PanelWorld world;
    GameObject* panelObj;
    SkinPanel* panel;
};

std::unique_ptr<PreferenceStore> Fresh() { return MakeMemoryStore(); }

// A fresh store that, while told to, refuses every batch of several writes, as a store locked by
// someone else or a full disk may refuse a commit; single writes still go through.
class BatchRefusingStore final : public PreferenceStore {
public:
    bool refuse = false;
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    std::optional<std::string> GetString(std::string_view key) const override { return inner_->GetString(key); }
    std::optional<int> GetInt(std::string_view key) const override { return inner_->GetInt(key); }
    bool SetString(std::string_view key, std::string_view value) override { return inner_->SetString(key, value); }
    bool SetInt(std::string_view key, int value) override { return inner_->SetInt(key, value); }
    bool EraseAll() override { return inner_->EraseAll(); }
    bool WriteBatch(const std::vector<Write>& writes) override {
        if (refuse && writes.size() > 1) {
            Log::Error("test store: batch refused");
            return false;
        }
        return inner_->WriteBatch(writes);
    }
    bool IsPersistent() const override { return false; }

private:
    std::unique_ptr<PreferenceStore> inner_ = MakeMemoryStore();
};

}  // namespace

// The first opening builds one cell per catalogue entry from the shipped catalogues, named for
// the script, with the stored ownership and selection.
TEST(SkinPanelTest, FirstOpeningBuildsTheCellsFromTheCatalogues) {
    auto store = MakeMemoryStore();
    store->SetString(StringManager::GameMainData, "10/345");
    store->SetString(StringManager::SkinSelectedID, "2/1");
    store->SetString(StringManager::ClothLockedInfoID, "1/0/1/0/0/0/0/0");
    store->SetString(StringManager::RopeLockedInfoID, "1/1/0/0/0/0/0/0/0/0");
    SkinLaunch l(std::move(store));
    l.Open();

    ASSERT_EQ(l.panel->clothNum, 8);
    ASSERT_EQ(l.panel->ropeNum, 10);
    ASSERT_EQ(l.panel->clothItemList.size(), 8u);
    ASSERT_EQ(l.panel->ropeItemList.size(), 10u);
    EXPECT_EQ(l.panel->coinNumlb->text, "345");
    EXPECT_EQ(l.panel->vedioCoinNumLb->text, "X500");
    EXPECT_EQ(l.panel->vedioAwardNumLb->text, "X500");
    for (int id = 0; id < 8; ++id) {
        SkinItem* c = l.Cloth(id);
        EXPECT_EQ(c->gameObject()->name, "Cloth" + std::to_string(id));
        EXPECT_EQ(c->ID(), id);
        EXPECT_EQ(c->SkinType(), 0);
        EXPECT_EQ(c->skinIcon->spriteName, "BagPanel_cloth" + std::to_string(id));
        EXPECT_EQ(c->transform()->parent(), l.panel->clothGrid->transform());
        EXPECT_EQ(SkinLaunch::Locked(c), id != 0 && id != 2) << id;
    }
    EXPECT_EQ(l.Cloth(1)->unlockNum->text, std::to_string(kCloth1Price));
    for (int id = 0; id < 10; ++id) {
        EXPECT_EQ(l.Rope(id)->gameObject()->name, "Rope" + std::to_string(id));
        EXPECT_NE(l.Rope(id)->SkinType(), 0);
        EXPECT_EQ(SkinLaunch::Locked(l.Rope(id)), id > 1) << id;
    }
    EXPECT_EQ(l.SelectedIds(l.panel->clothItemList), std::vector<int>{2});
    EXPECT_EQ(l.SelectedIds(l.panel->ropeItemList), std::vector<int>{1});
    // The lists are the keeper's own, so a purchase booked there shows here.
    EXPECT_EQ(l.panel->clothLockInfoList, &l.world.data->Cloth_lock_list());
    EXPECT_EQ(l.panel->ropeLockInfoList, &l.world.data->Rope_lock_list());

    // Every cell is reachable by name and lies where a tap on its centre reaches it.
    GameObject* cloth7 = l.world.Find("SkinPanel/Cloth7");
    ASSERT_NE(cloth7, nullptr);
    EXPECT_EQ(l.world.root->HitTest(cloth7->GetComponent<Widget>()->ScreenCenter())->gameObject(), cloth7);
    l.world.Tap("SkinPanel/RopeBtn");
    GameObject* rope9 = l.world.Find("SkinPanel/Rope9");
    EXPECT_EQ(l.world.root->HitTest(rope9->GetComponent<Widget>()->ScreenCenter())->gameObject(), rope9);

    // Later openings keep the cells as they were left.
    l.panelObj->SetActive(false);
    l.Open();
    EXPECT_EQ(l.panel->clothItemList.size(), 8u);
    EXPECT_EQ(l.panel->clothGrid->transform()->childCount(), 8);
}

// Paying, owning and selecting are booked together in one store batch.
TEST(SkinPanelTest, BuyingWithEnoughDiamondsPaysOwnsAndEquips) {
    struct Case {
        const char* name;
        int diamonds;
    } cases[] = {{"more than the price", kCloth2Price + 30}, {"exactly the price", kCloth2Price}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinLaunch l(Fresh());
        l.SetDiamonds(c.diamonds);
        l.Open();
        l.world.Tap("SkinPanel/Cloth2");

        EXPECT_EQ(l.world.data->CoinAllNum(), c.diamonds - kCloth2Price);
        EXPECT_EQ(l.panel->coinNumlb->text, std::to_string(c.diamonds - kCloth2Price));
        EXPECT_FALSE(SkinLaunch::Locked(l.Cloth(2)));
        EXPECT_EQ(l.SelectedIds(l.panel->clothItemList), std::vector<int>{2});
        EXPECT_EQ(l.panel->CurrentSelectClothId(), 2);
        EXPECT_EQ(l.world.data->CurrentClothId(), 2);
        EXPECT_FALSE(l.Shown(l.panel->popObj));
        EXPECT_EQ(l.Stored(StringManager::GameMainData), "0/" + std::to_string(c.diamonds - kCloth2Price));
        EXPECT_EQ(l.Stored(StringManager::ClothLockedInfoID), "1/0/1/0/0/0/0/0");
        EXPECT_EQ(l.Stored(StringManager::SkinSelectedID), "2/0");
    }
}

// A purchase the store refuses is not a purchase: the cell stays locked and unworn, nothing is
// paid, the panel's tip says it could not be saved, and the single writes that follow store no
// half of it. Once the store takes writes again the same tap buys the skin.
TEST(SkinPanelTest, APurchaseTheStoreRefusesIsUndoneAndTold) {
    auto owned = std::make_unique<BatchRefusingStore>();
    BatchRefusingStore* store = owned.get();
    SkinLaunch l(std::move(owned));
    l.SetDiamonds(kCloth2Price + 50);
    l.Open();
    store->refuse = true;
    l.world.Tap("SkinPanel/Cloth2");

    EXPECT_TRUE(SkinLaunch::Locked(l.Cloth(2)));
    EXPECT_EQ(l.SelectedIds(l.panel->clothItemList), std::vector<int>{0});
    EXPECT_EQ(l.world.data->CoinAllNum(), kCloth2Price + 50);
    EXPECT_EQ(l.panel->coinNumlb->text, std::to_string(kCloth2Price + 50));
    EXPECT_EQ(l.world.data->CurrentClothId(), 0);
    EXPECT_EQ(l.world.data->Cloth_lock_list()[2], 0);
    EXPECT_TRUE(l.Shown(l.panel->tipPop));
    EXPECT_TRUE(l.Shown(l.panel->notSavedLb));
    EXPECT_FALSE(l.Shown(l.panel->noVedioLb));
    EXPECT_FALSE(l.Shown(l.panel->vedioSuccessLb));
    EXPECT_FALSE(l.Shown(l.panel->popObj));

    // Single writes still land, and none of them carries a part of the refused purchase.
    l.world.Tap("SkinPanel/Cloth0");
    l.SetDiamonds(l.world.data->CoinAllNum() + 10);
    EXPECT_EQ(l.Stored(StringManager::GameMainData), "0/" + std::to_string(kCloth2Price + 60));
    EXPECT_EQ(l.Stored(StringManager::ClothLockedInfoID), "1/0/0/0/0/0/0/0");
    EXPECT_EQ(l.Stored(StringManager::SkinSelectedID), "0/0");
    l.world.Run(2.1f);
    EXPECT_FALSE(l.Shown(l.panel->tipPop));

    store->refuse = false;
    l.world.Tap("SkinPanel/Cloth2");
    EXPECT_FALSE(SkinLaunch::Locked(l.Cloth(2)));
    EXPECT_EQ(l.SelectedIds(l.panel->clothItemList), std::vector<int>{2});
    EXPECT_EQ(l.Stored(StringManager::GameMainData), "0/60");
    EXPECT_EQ(l.Stored(StringManager::ClothLockedInfoID), "1/0/1/0/0/0/0/0");
    EXPECT_EQ(l.Stored(StringManager::SkinSelectedID), "2/0");
    EXPECT_FALSE(l.Shown(l.panel->tipPop));
}

TEST(SkinPanelTest, TooFewDiamondsOffersTheVideoAndChangesNothing) {
    SkinLaunch l(Fresh());
    l.SetDiamonds(kCloth1Price - 1);
    l.Open();
    std::string before = l.Stored(StringManager::ClothLockedInfoID);
    l.world.Tap("SkinPanel/Cloth1");

    EXPECT_TRUE(l.Shown(l.panel->popObj));
    EXPECT_FALSE(l.Shown(l.panel->tipPop));
    EXPECT_EQ(l.world.data->CoinAllNum(), kCloth1Price - 1);
    EXPECT_TRUE(SkinLaunch::Locked(l.Cloth(1)));
    EXPECT_EQ(l.SelectedIds(l.panel->clothItemList), std::vector<int>{0});
    EXPECT_EQ(l.Stored(StringManager::ClothLockedInfoID), before);
    EXPECT_EQ(l.world.data->CurrentClothId(), 0);

    // The pop-up covers the grid; its close button hides it without a purchase.
    l.world.Tap("SkinPanel/ClosePopBtn");
    EXPECT_FALSE(l.Shown(l.panel->popObj));
    EXPECT_EQ(l.world.data->CoinAllNum(), kCloth1Price - 1);
}

// The pop-up's video, answered through the bridge the way the native part answers, pays 500
// once; the next tap on the cell buys it.
TEST(SkinPanelTest, TheVideoTopUpPaysFiveHundredThroughTheBridge) {
    SkinLaunch l(Fresh());
    l.SetDiamonds(20);
    l.Open();
    std::vector<std::string> native;
    l.world.engine.trace.Add(&native, [&](const TraceEvent& e) {
        if (e.kind != "native") return;
        std::string call = std::get<std::string>(*e.Find("method"));
        for (auto& a : std::get<std::vector<std::string>>(*e.Find("args"))) call += " " + a;
        native.push_back(call);
    });

    l.world.Tap("SkinPanel/Cloth1");
    ASSERT_TRUE(l.Shown(l.panel->popObj));
    l.world.Tap("SkinPanel/PopVedioGetCoinBtn");
    EXPECT_FALSE(l.Shown(l.panel->popObj));
    EXPECT_EQ(l.world.bridge->VedioBackType(), CallBackType::VedioSkinDiamondNotEnough);
    ASSERT_GE(native.size(), 2u);
    EXPECT_NE(native[0].find(std::string(StringManager::C_Vedio_Skin)), std::string::npos) << native[0];
    EXPECT_NE(native[1].find("ShowVedioAd"), std::string::npos) << native[1];

    // Earned, then closed: paid once, after the close.
    l.world.engine.PostMessage(GameBridge::OBJECT_NAME, "VedioComplete", "0");
    l.world.engine.Step(testing_support::kFrame);
    EXPECT_EQ(l.world.data->CoinAllNum(), 20);
    l.world.engine.PostMessage(GameBridge::OBJECT_NAME, "VedioComplete", "1");
    l.world.engine.Step(testing_support::kFrame);
    EXPECT_EQ(l.world.data->CoinAllNum(), 520);
    EXPECT_EQ(l.panel->coinNumlb->text, "520");
    EXPECT_EQ(l.Stored(StringManager::GameMainData), "0/520");
    EXPECT_TRUE(l.Shown(l.panel->tipPop));
    EXPECT_TRUE(l.Shown(l.panel->vedioSuccessLb));
    EXPECT_FALSE(l.Shown(l.panel->noVedioLb));
    EXPECT_NE(native.back().find(std::string(StringManager::C_Vedio_SkinSuccess)), std::string::npos);
    // The video buys nothing by itself.
    EXPECT_TRUE(SkinLaunch::Locked(l.Cloth(1)));
    l.world.Run(2.1f);
    EXPECT_FALSE(l.Shown(l.panel->tipPop));

    l.world.Tap("SkinPanel/Cloth1");
    EXPECT_FALSE(SkinLaunch::Locked(l.Cloth(1)));
    EXPECT_EQ(l.world.data->CoinAllNum(), 520 - kCloth1Price);
}

TEST(SkinPanelTest, NoVideoReadyShowsItsTipAndClosingHidesEverything) {
    SkinLaunch l(Fresh());
    l.SetDiamonds(0);
    l.Open();
    l.world.Tap("SkinPanel/Cloth1");
    l.world.Tap("SkinPanel/PopVedioGetCoinBtn");
    l.world.engine.PostMessage(GameBridge::OBJECT_NAME, "VedioComplete", "2");
    l.world.engine.Step(testing_support::kFrame);
    EXPECT_TRUE(l.Shown(l.panel->tipPop));
    EXPECT_TRUE(l.Shown(l.panel->noVedioLb));
    EXPECT_FALSE(l.Shown(l.panel->vedioSuccessLb));
    EXPECT_EQ(l.world.data->CoinAllNum(), 0);

    // Closed with the tip and the pop-up up: neither shows at the next opening, and answers
    // that come while the panel is closed reach it no more.
    l.world.Tap("SkinPanel/Cloth1");
    l.panelObj->SetActive(false);
    EXPECT_FALSE(l.Shown(l.panel->tipPop));
    EXPECT_FALSE(l.Shown(l.panel->popObj));
    l.world.bridge->SetVedioBackType(CallBackType::VedioSkinDiamondNotEnough);
    l.world.bridge->VedioComplete("0");
    l.world.bridge->VedioComplete("1");
    EXPECT_EQ(l.world.data->CoinAllNum(), 0);
    l.Open();
    EXPECT_FALSE(l.Shown(l.panel->tipPop));
    EXPECT_FALSE(l.Shown(l.panel->popObj));
}

// Owned skins equip at once and the choice is stored; the tabs switch pages and looks.
TEST(SkinPanelTest, EquippingOwnedSkinsAndSwitchingTabs) {
    auto store = MakeMemoryStore();
    store->SetString(StringManager::ClothLockedInfoID, "1/1/0/0/0/0/0/0");
    store->SetString(StringManager::RopeLockedInfoID, "1/0/0/0/0/1/0/0/0/0");
    SkinLaunch l(std::move(store));
    l.Open();
    EXPECT_EQ(l.panel->clothSp->spriteName, "BagPanel_signSelect");
    EXPECT_EQ(l.panel->ropeSp->spriteName, "BagPanel_signNoSelect");

    l.world.Tap("SkinPanel/Cloth1");
    EXPECT_EQ(l.SelectedIds(l.panel->clothItemList), std::vector<int>{1});
    EXPECT_EQ(l.Stored(StringManager::SkinSelectedID), "1/0");
    // Tapping the equipped skin again changes nothing that shows, and stores the id again.
    l.world.engine.store().SetString(StringManager::SkinSelectedID, "x");
    l.world.Tap("SkinPanel/Cloth1");
    EXPECT_EQ(l.SelectedIds(l.panel->clothItemList), std::vector<int>{1});
    EXPECT_EQ(l.Stored(StringManager::SkinSelectedID), "1/0");

    // Rope cells are out of reach until their tab is chosen.
    EXPECT_EQ(l.world.Find("SkinPanel/Rope5")->activeInHierarchy(), false);
    l.world.Tap("SkinPanel/RopeBtn");
    EXPECT_FALSE(l.panel->clothObj->activeSelf());
    EXPECT_TRUE(l.panel->ropeObj->activeSelf());
    EXPECT_EQ(l.panel->clothSp->spriteName, "BagPanel_signNoSelect");
    EXPECT_EQ(l.panel->ropeSp->spriteName, "BagPanel_signSelect");
    EXPECT_EQ(l.panel->ropeSp->transform()->GetChild(0)->gameObject()->GetComponent<UISprite>()->spriteName,
              "BagPanel_ropeSelect");
    l.world.Tap("SkinPanel/Rope5");
    EXPECT_EQ(l.SelectedIds(l.panel->ropeItemList), std::vector<int>{5});
    EXPECT_EQ(l.world.data->CurrentRopeId(), 5);
    EXPECT_EQ(l.Stored(StringManager::SkinSelectedID), "1/5");

    // A locked rope bought with diamonds moves the selected look from the old cell.
    l.SetDiamonds(kRope5Price + 500);
    l.world.Tap("SkinPanel/Rope6");
    EXPECT_EQ(l.SelectedIds(l.panel->ropeItemList), std::vector<int>{6});
    EXPECT_EQ(l.Stored(StringManager::RopeLockedInfoID), "1/0/0/0/0/1/1/0/0/0");
    EXPECT_EQ(l.Stored(StringManager::SkinSelectedID), "1/6");

    l.world.Tap("SkinPanel/ClothBtn");
    EXPECT_TRUE(l.panel->clothObj->activeSelf());
    EXPECT_EQ(l.panel->clothSp->transform()->GetChild(0)->gameObject()->GetComponent<UISprite>()->spriteName,
              "BagPanel_clothSelect");
}

// A catalogue whose ids leave a gap shows the skins before the gap and names the missing id; a
// catalogue that cannot be read shows no cell at all, and nothing reads past a list.
TEST(SkinPanelTest, CataloguesWithAGapOrMissingShowWhatIsSound) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / fmt::format("vantrell-skinpanel-{}", getpid()) / "assets";
    fs::remove_all(root.parent_path());
    fs::create_directories(root / "Config");
    std::ofstream(root / "Config/SkinData.xml") << R"(<SkinDatas>
  <SkinData ID="0" PrefabName="BagPanel_cloth0" UnlockDiamondNum="0" SkinType="0"/>
  <SkinData ID="1" PrefabName="BagPanel_cloth1" UnlockDiamondNum="10" SkinType="0"/>
  <SkinData ID="3" PrefabName="BagPanel_cloth3" UnlockDiamondNum="30" SkinType="0"/>
</SkinDatas>)";

    auto store = MakeMemoryStore();
    store->SetString(StringManager::SkinSelectedID, "3/0");
    store->SetString(StringManager::ClothLockedInfoID, "1/0/0/1");
    SkinLaunch l(std::move(store));
    l.world.engine.SetResources(std::make_unique<Resources>(root.string()));
    LogCapture log;
    l.Open();

    EXPECT_EQ(l.panel->clothNum, 2);
    EXPECT_EQ(l.panel->clothItemList.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no id 2")) << "the missing id is named";
    // The owned cloth beyond the catalogue stays owned.
    EXPECT_EQ(l.world.data->Cloth_lock_list(), (std::vector<int>{1, 0, 0, 1}));
    // The selected cloth has no cell: nothing shows selected, and the game goes on.
    EXPECT_TRUE(l.SelectedIds(l.panel->clothItemList).empty());
    l.SetDiamonds(100);
    l.world.Tap("SkinPanel/Cloth1");
    EXPECT_EQ(l.world.data->CoinAllNum(), 90);
    EXPECT_EQ(l.SelectedIds(l.panel->clothItemList), std::vector<int>{1});

    EXPECT_EQ(l.panel->ropeNum, 0);
    EXPECT_TRUE(l.panel->ropeItemList.empty());
    EXPECT_FALSE(l.panel->ropeItemObj->activeSelf()) << "the bare template is not shown as a cell";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Config/RopeData"));
    fs::remove_all(root.parent_path());
}

// With the game's own scenes: a cloth and a rope bought and equipped go on at once, and the next
// run's fresh world wears them.
TEST(SkinPanelTest, EquippedSkinsAreWornAtOnceAndInTheNextRun) {
    DataManager::Reset();
    Engine e;
    e.SetResources(std::make_unique<Resources>(VANTRELL_ASSETS_DIR));
    auto store = MakeMemoryStore();
    store->SetString(StringManager::GameMainData, "0/1000");
    e.SetStore(std::move(store));
    RegisterScenes(e, SceneOptions{});
    e.LoadSceneNow(kLaunchSceneIndex);
    e.LoadSceneNow(kMainSceneIndex);
    e.Step(testing_support::kFrame);

    // The launch scene's own panel, opened as the main menu opens it.
    UIRoot* root = e.Find("UI Root")->GetComponent<UIRoot>();
    ASSERT_NE(UIManager::Instance(), nullptr);
    UIManager::Instance()->ShowHidePanel("LoadingPanel", 0, 3);
    UIManager::Instance()->ShowHidePanel("SkinPanel", 1, 2);
    for (int i = 0; i < 30; ++i) e.Step(testing_support::kFrame);
    auto tap = [&](std::string_view path) {
        Vector2 at = root->FindWidget(path)->GetComponent<Widget>()->ScreenCenter();
        e.input().FeedPress(at);
        e.Step(testing_support::kFrame);
        e.input().FeedRelease(at);
        e.Step(testing_support::kFrame);
    };

    auto wears = [&](int cloth, int rope) {
        GameController* gc = GameController::Instance();
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->playerMesh->material()->mainTexture, gc->playerTexList.at(std::size_t(cloth)));
        // Ropes 5 to 9 are plain colours.
        EXPECT_EQ(gc->ropeMater->mainTexture, nullptr);
        EXPECT_EQ(gc->ropeMater->color, gc->ropeColorArray.at(std::size_t(rope - 5)));
    };
    tap("SkinPanel/Cloth1");
    tap("SkinPanel/RopeBtn");
    tap("SkinPanel/Rope6");
    EXPECT_EQ(GameData::Instance()->CoinAllNum(), 1000 - kCloth1Price - kRope6Price);
    wears(1, 6);
    EXPECT_EQ(e.store().GetString(StringManager::SkinSelectedID).value_or(""), "1/6");

    e.LoadScene(kMainSceneIndex);
    e.Step(testing_support::kFrame);
    e.Step(testing_support::kFrame);
    wears(1, 6);
    ResourcesManager::Instance()->Unbind(&e);
}
