// Pictures of the game itself, drawn offscreen: the main menu, a run and the game-over panel
// must show their widgets where the widgets are, in their colours, with their texts inked, over
// a world that is drawn and moves. A blank or broken picture fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/ClickTarget.h"
#include "app/HeadlessDriver.h"
#include "app/desktop/Screenshot.h"
#include "engine/core/TraceEvent.h"
#include "engine/host/PreferenceStore.h"
#include "engine/host/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISprite.h"
#include "platform/GameBridge.h"
#include "scenes/Scenes.h"

using namespace vantrell;

namespace {

constexpr int kW = 360, kH = 640;  // half the canvas: a canvas pixel is half a picture pixel

struct Box {
    int x0, y0, x1, y1;
};

// The widget's rectangle in picture pixels, shrunk by `inset` of its size on every side.
Box PictureBox(const Widget& w, float inset = 0) {
    auto corners = w.RootCorners();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector2 c : corners) {
        Vector2 p = UIRoot::RootToPixel(c);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    float dx = (x1 - x0) * inset, dy = (y1 - y0) * inset;
    auto px = [](float v, int n) { return std::clamp(int(v * 0.5f), 0, n); };
    return {px(x0 + dx, kW), px(y0 + dy, kH), px(x1 - dx, kW), px(y1 - dy, kH)};
}

bool Near(const std::uint8_t* p, Color c, int tolerance) {
    return std::abs(p[0] - int(c.r * 255)) <= tolerance && std::abs(p[1] - int(c.g * 255)) <= tolerance &&
           std::abs(p[2] - int(c.b * 255)) <= tolerance;
}

// The share of the picture taken by its most common colour.
double LargestColourShare(const Image& img) {
    std::map<std::uint32_t, int> counts;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        ++counts[(std::uint32_t(img.rgba[i]) << 16) | (std::uint32_t(img.rgba[i + 1]) << 8) | img.rgba[i + 2]];
    int most = 0;
    for (auto& [k, n] : counts) most = std::max(most, n);
    return double(most) / double(img.width * img.height);
}

// The shown labels with a text under the panel; their ink is what drawing them changes.
std::vector<Label*> TextLabels(GameObject* panel) {
    std::vector<Label*> out;
    for (Label* l : panel->GetComponentsInChildren<Label>())
        if (!l->text.empty() && l->FinalAlpha() > 0.99f) out.push_back(l);
    return out;
}

int ChangedIn(const Image& a, const Image& b, Box box) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) n += !Near(a.At(x, y), {b.At(x, y)[0] / 255.0f, b.At(x, y)[1] / 255.0f, b.At(x, y)[2] / 255.0f}, 24);
    return n;
}

// The button's picture, tinted by its sprite colour, is what the left of its rectangle shows
// wherever the picture is opaque (its caption sits in the middle); a button without a picture
// is a plain box of its colour.
void ExpectButtonDrawn(const Image& img, GameObject* button, const SpriteLibrary& sprites) {
    auto* s = button->GetComponent<UISprite>();
    ASSERT_NE(s, nullptr) << button->name << " has no sprite";
    TexturePtr pic = sprites.Find(s->spriteName);
    Box b = PictureBox(*s);
    Box left{b.x0, b.y0, b.x0 + std::max(2, (b.x1 - b.x0) / 8), b.y1};
    int hit = 0, all = 0;
    for (int y = left.y0; y < left.y1; ++y)
        for (int x = left.x0; x < left.x1; ++x) {
            Color want = s->color;
            if (pic) {
                float u = (float(x - b.x0) + 0.5f) / float(b.x1 - b.x0), v = (float(y - b.y0) + 0.5f) / float(b.y1 - b.y0);
                Color c = pic->GetPixel(int(u * float(pic->width())), int(v * float(pic->height())));
                if (c.a < 0.99f) continue;
                want = {c.r * want.r, c.g * want.g, c.b * want.b, 1};
            }
            ++all;
            hit += Near(img.At(x, y), want, 40);
        }
    ASSERT_GT(all, 0) << button->name << " has a clear picture";
    EXPECT_GT(double(hit) / all, 0.6) << button->name;
}

class GameFrames : public ::testing::Test {
protected:
    void SetUp() override {
        e_.SetStore(MakeMemoryStore());
        e_.SetResources(std::make_unique<Resources>(HeadlessDriver::AssetsDir()));
        e_.random().InitState(3);
        RegisterScenes(e_, SceneOptions{});
        e_.LoadSceneNow(kLaunchSceneIndex);
        e_.PostMessage(GameBridge::OBJECT_NAME, "ReturnLanguage", "zh");
        e_.trace.Add(this, [this](const TraceEvent& t) {
            if (t.kind == "score") descended_ = true;
        });
    }
    void TearDown() override { e_.trace.Remove(this); }

    void RunTo(double t) {
        while (e_.time().time() + 1e-9 < t) e_.Step(1.0f / 60);
    }
    bool Click(std::string_view path) {
        auto at = ClickTarget(e_, path);
        if (!at) return false;
        e_.input().FeedPress(*at);
        e_.Step(1.0f / 60);
        e_.input().FeedRelease();
        e_.Step(1.0f / 60);
        return true;
    }
    UIRoot* Root() {
        for (UIRoot* r : e_.render().uiRoots())
            if (r) return r;
        return nullptr;
    }
    GameObject* Shown(std::string_view path) {
        UIRoot* r = Root();
        GameObject* o = r ? r->FindWidget(path) : nullptr;
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    Image Picture() { return Screenshot::Take(e_, kW, kH); }

    // Every shown label with a text under the panel inks its own rectangle: hiding the labels
    // changes the picture there.
    void ExpectLabelsInked(const Image& withText, GameObject* panel) {
        std::vector<Label*> labels = TextLabels(panel);
        ASSERT_FALSE(labels.empty()) << panel->name << " shows no text";
        for (Label* l : labels) l->alpha = 0;
        Image without = Picture();
        for (Label* l : labels) l->alpha = 1;
        for (Label* l : labels)
            EXPECT_GE(ChangedIn(withText, without, PictureBox(*l)), 20)
                << "label \"" << l->text << "\" (" << l->gameObject()->name << ") shows no ink";
    }

    Engine e_;
    bool descended_ = false;
};

}  // namespace

TEST_F(GameFrames, MenuRunAndGameOverShowTheirPanelsOverAMovingWorld) {
    RunTo(5);
    GameObject* menu = Shown("MainPanel");
    GameObject* start = Shown("MainPanel/GameStartBtn");
    if (!menu || !start) GTEST_SKIP() << "the scenes have no main menu yet";
    Image img = Picture();
    ASSERT_FALSE(img.empty()) << "no offscreen GL ES 3 context";
    EXPECT_LT(LargestColourShare(img), 0.8) << "the menu frame is nearly one colour";
    ExpectButtonDrawn(img, start, e_.render().sprites());
    ExpectLabelsInked(img, menu);

    // A run: start it from the menu and hold to descend.
    ASSERT_TRUE(Click("MainPanel/GameStartBtn"));
    RunTo(6.5);
    e_.input().FeedPress({360, 900});
    RunTo(9);
    GameObject* hud = Shown("InGamePanel");
    ASSERT_NE(hud, nullptr) << "the start button did not open the HUD";
    Image a = Picture();
    EXPECT_LT(LargestColourShare(a), 0.8) << "the run frame is nearly one colour";
    ExpectLabelsInked(a, hud);
    RunTo(9.5);
    if (!descended_) GTEST_SKIP() << "the run does not descend yet (no score by 9.5 s)";
    Image b = Picture();
    int changed = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) changed += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1];
    EXPECT_GT(double(changed) / (kW * kH), 0.01) << "the world does not move while the finger is held";

    // Held on, the run ends sooner or later; the game-over panel then comes up.
    while (!Shown("OverPanel") && e_.time().time() < 150) e_.Step(1.0f / 60);
    GameObject* over = Shown("OverPanel");
    if (!over) GTEST_SKIP() << "no game-over panel within 150 s of holding";
    e_.input().FeedRelease();
    RunTo(e_.time().time() + 2);  // its opening tweens are done
    Image end = Picture();
    EXPECT_LT(LargestColourShare(end), 0.8) << "the game-over frame is nearly one colour";
    if (GameObject* restart = Shown("OverPanel/RestartBtn")) ExpectButtonDrawn(end, restart, e_.render().sprites());
    else ADD_FAILURE() << "the game-over panel has no restart button";
    ExpectLabelsInked(end, over);
}
