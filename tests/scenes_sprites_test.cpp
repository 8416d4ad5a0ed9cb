#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/ResourcesManager.h"
#include "engine/host/Resources.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/UISprite.h"
#include "game/GameController.h"
#include "scenes/Scenes.h"
#include "scenes/UiShapes.h"
#include "scenes/UiSprites.h"
#include "ui/InGamePanel.h"
#include "ui/SetPanel.h"
#include "ui/SkinPanel.h"
#include "ui/UIManager.h"
#include "world/GeneratePath.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;

// Every sprite name under `root`, shown or hidden, with the object that carries it.
void CollectSprites(GameObject* root, std::vector<std::pair<std::string, std::string>>& out) {
    if (!root) return;
    for (UISprite* s : root->GetComponentsInChildren<UISprite>(true))
        out.emplace_back(s->gameObject()->name, s->spriteName);
    for (SpriteRenderer* s : root->GetComponentsInChildren<SpriteRenderer>(true))
        out.emplace_back(s->gameObject()->name, s->sprite);
}

GameObject* RootOf(GameObject* o) {
    Transform* t = o->transform();
    while (t->parent()) t = t->parent();
    return t->gameObject();
}

}  // namespace

// Both scenes built, every panel opened and the sprites that change with a state switched both
// ways: each name a widget or a world sprite carries must have a picture, and the picture must
// show something, or the window draws a plain box there.
TEST(SceneSprites, EverySpriteTheScenesNameHasAPictureThatShows) {
    DataManager::Reset();
    Engine e;
    // The skin cells' icons come from the catalogues.
    e.SetResources(std::make_unique<Resources>(VANTRELL_ASSETS_DIR));
    RegisterScenes(e, SceneOptions{});
    e.LoadSceneNow(0);
    e.LoadSceneNow(1);
    e.Step(kDt);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    for (const char* panel :
         {"LoadingPanel", "MainPanel", "InGamePanel", "OverPanel", "SetPanel", "SkinPanel", "LoadPanel"}) {
        ui->ShowHidePanel(panel, 1, 3);
        e.Step(kDt);
    }
    // The switches and tabs set their sprites when pressed; both looks of each are seen.
    for (int i = 0; i < 2; ++i) {
        ui->gameObject()->GetComponentInChildren<SetPanel>(true)->OnClickSoundBtn();
        ui->gameObject()->GetComponentInChildren<SetPanel>(true)->OnClickMusicBtn();
        auto* skins = ui->gameObject()->GetComponentInChildren<SkinPanel>(true);
        i == 0 ? skins->OnClickRopeBtn() : skins->OnClickClothBtn();
        std::vector<std::pair<std::string, std::string>> now;
        CollectSprites(ui->gameObject(), now);
        std::set<std::string> names;
        for (auto& [object, name] : now) names.insert(name);
        EXPECT_TRUE(names.count(i == 0 ? "setPanel_close" : "setPanel_open")) << "pass " << i;
        EXPECT_TRUE(names.count(i == 0 ? "BagPanel_ropeSelect" : "BagPanel_clothSelect")) << "pass " << i;
    }
    InGamePanel::Instance()->TriggerTool(0);  // a heart icon cloned from its template
    e.Step(kDt);

    std::vector<std::pair<std::string, std::string>> found;
    CollectSprites(ui->gameObject(), found);
    CollectSprites(InGamePanel::Instance()->heartObj.get(), found);
    // The run's world: what is drawn now, the objects of one view only, and the templates the
    // face is laid from.
    for (Renderer* r : e.render().renderers()) CollectSprites(RootOf(r->gameObject()), found);
    auto* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    for (auto& o : gc->startList) CollectSprites(o.get(), found);
    for (auto& o : gc->gameList) CollectSprites(o.get(), found);
    CollectSprites(gc->startMask.get(), found);
    auto* path = e.FindIncludingInactive("GeneratePath")->GetComponent<GeneratePath>();
    ASSERT_NE(path, nullptr);
    for (auto* list : {&path->obstacle_list, &path->toolCombineList, &path->flatRoad_1})
        for (auto& o : *list) CollectSprites(o.get(), found);

    const SpriteLibrary& sprites = e.render().sprites();
    std::set<std::string> checked;
    for (auto& [object, name] : found) {
        EXPECT_FALSE(name.empty()) << object << " carries no sprite name";
        if (name.empty() || !checked.insert(name).second) continue;
        ASSERT_TRUE(sprites.Contains(name)) << object << " names \"" << name << "\", which has no picture";
        TexturePtr pic = sprites.Find(name);
        ASSERT_NE(pic, nullptr) << name;
        ASSERT_TRUE(pic->hasPixels()) << name;
        bool shows = false;
        for (std::size_t i = 3; i < pic->pixels().size() && !shows; i += 4) shows = pic->pixels()[i] > 0;
        EXPECT_TRUE(shows) << name << " is clear all over";
    }
    // The screens, the HUD's tools, the skin cells and the world's signs are all among them.
    for (const char* name : {"btn_start", "title", "icon_heart", "icon_dun", "icon_magnet", "BagPanel_cloth7",
                             "BagPanel_rope9", "over_board", "roof_sign", "mask", "icon_bomb", "icon_portal"})
        EXPECT_TRUE(checked.count(name)) << name;
    ResourcesManager::Instance()->Unbind(&e);
}

namespace {

// Pixels compared as they are drawn, colour times coverage (a clear pixel's colour never
// shows): how many channels differ by more than one step.
int Differing(const TexturePtr& a, const TexturePtr& b) {
    int differing = 0;
    const auto &pa = a->pixels(), &pb = b->pixels();
    for (std::size_t i = 0; i < pa.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c) {
            int x = c == 3 ? pa[i + 3] : pa[i + c] * pa[i + 3] / 255;
            int y = c == 3 ? pb[i + 3] : pb[i + c] * pb[i + 3] / 255;
            differing += std::abs(x - y) > 1;
        }
    return differing;
}

}  // namespace

// The painter's shortcuts (a mirrored half, rows painted once, stamps that skip whole blocks
// far from an edge) must give the very pixels a plain pass over every pixel gives.
TEST(SceneSprites, PaintingShortcutsGiveThePixelsOfAFullPass) {
    using namespace uishapes;
    constexpr int w = 90, h = 30;
    constexpr float aspect = float(w) / h;
    // The same on both sides and, past its round ends, all along its rows.
    auto pill = [](Brush& b) {
        float d = Box(b.p, {aspect * 0.5f, 0.5f}, {aspect * 0.5f - 0.05f, 0.4f}, 0.4f);
        b.Fill(d, Color{0.2f, 0.4f, 0.9f, 1});
        b.Fill(Meet(d + 0.1f, b.p.y - 0.45f), Color{1, 1, 1, 0.3f});
    };
    auto star = [](V p) {
        static const Poly s{{0.5f, 0.05f}, {0.62f, 0.38f}, {0.95f, 0.4f}, {0.68f, 0.6f}, {0.8f, 0.95f},
                            {0.5f, 0.74f}, {0.2f, 0.95f},  {0.32f, 0.6f}, {0.05f, 0.4f}, {0.38f, 0.38f}};
        return s(p - V{1.25f, 0});  // inside the stamp's box below
    };
    Color ink{1, 0.8f, 0.1f, 1}, shadow{0, 0, 0, 0.5f};

    Canvas full(w, h);
    full.Paint(pill);
    // The star laid pixel by pixel over the same box, its shadow two pixels lower first.
    full.PaintOver({1.2f, 0}, {2.3f, 1}, [&](Brush& b) {
        b.Fill(star(b.p - V{0, 2 * b.pixel}), shadow);
        b.Fill(star(b.p), ink);
    });
    TexturePtr expected = full.Make("full");
    for (float sameFrom : {1e9f, 0.45f + 2.0f / h}) {
        Canvas fast(w, h);
        fast.Paint(pill, true, sameFrom).Stamp({1.2f, 0}, {2.3f, 1}, star, ink, shadow, 2);
        EXPECT_EQ(Differing(fast.Make("fast"), expected), 0) << "rows the same from " << sameFrom;
    }
}
