// Offscreen pictures of small scenes built here: real GL ES 3 on the software rasteriser, read
// back and checked by the colours in the regions where things should be.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "backends/sdl/GlesContext.h"
#include "backends/gles/GlesRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "backends/sdl/TextRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISprite.h"

using namespace vantrell;

namespace {

struct Rgb {
    int r, g, b;
};

// The share of pixels in a region (fractions of the picture) that pass a test.
double Share(const Image& img, float x0, float y0, float x1, float y1, const std::function<bool(Rgb)>& test) {
    int ax = int(x0 * float(img.width)), bx = int(x1 * float(img.width));
    int ay = int(y0 * float(img.height)), by = int(y1 * float(img.height));
    int hit = 0, all = 0;
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) {
            const std::uint8_t* p = img.At(x, y);
            ++all;
            if (test({p[0], p[1], p[2]})) ++hit;
        }
    return all ? double(hit) / all : 0;
}

bool Reddish(Rgb c) { return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool Bluish(Rgb c) { return c.b > 120 && c.b > 2 * c.r && c.b > 2 * c.g; }
bool Greenish(Rgb c) { return c.g > 120 && c.g > 2 * c.r && c.g > 2 * c.b; }
bool Black(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }
bool Bright(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

constexpr Color kBackground{0.05f, 0.05f, 0.05f, 1};

class GlesRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GlesContextOptions o;
        o.width = 180;
        o.height = 320;
        o.offscreen = true;
        o.vsync = false;
        context_ = GlesContext::Create(o).release();
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(context_, nullptr) << "no offscreen GL ES 3 context";
        auto backend = GlesRenderBackend::Create(*context_, TextRenderer::Open());
        ASSERT_NE(backend, nullptr);
        backend_ = backend.get();
        engine_.render().SetBackend(std::move(backend));
        auto* cam = engine_.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->backgroundColor = kBackground;
    }

    MeshRenderer* Box(const char* name, Vector3 at, Vector3 size, Color color, MeshShape shape = MeshShape::Box) {
        auto* o = engine_.CreateObject(name);
        o->transform()->SetPosition(at);
        auto* m = o->AddComponent<MeshRenderer>();
        m->shape = shape;
        m->size = size;
        m->SetSharedMaterial(Material::Create(name, color));
        return m;
    }

    Image Frame() {
        engine_.render().Render();
        return backend_->ReadPixels();
    }

    static GlesContext* context_;
    Engine engine_;
    GlesRenderBackend* backend_ = nullptr;
    Camera* camera_ = nullptr;
};

GlesContext* GlesRender::context_ = nullptr;

}  // namespace

TEST_F(GlesRender, ColouredBoxesShowWhereTheCameraSeesThem) {
    // At 10 units the view is 11.5 units high and 6.5 wide: x = -2 and 2 fall near a fifth
    // from either edge, and the top box sits in the upper quarter.
    Box("Red", {-2, 0, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    Box("Blue", {2, 0, 0}, {2, 2, 2}, {0.1f, 0.1f, 0.9f, 1});
    Box("Green", {0, 3.5f, 0}, {1.5f, 1.5f, 1.5f}, {0.1f, 0.9f, 0.1f, 1});
    Box("Far below", {0, -100, 0}, {2, 2, 2}, {0.9f, 0.9f, 0.9f, 1});
    Box("Behind", {0, 0, -30}, {2, 2, 2}, {0.9f, 0.9f, 0.9f, 1});
    Image img = Frame();
    ASSERT_EQ(img.width, 180);
    ASSERT_EQ(img.height, 320);
    EXPECT_GT(Share(img, 0.10f, 0.45f, 0.28f, 0.55f, Reddish), 0.95);
    EXPECT_GT(Share(img, 0.72f, 0.45f, 0.90f, 0.55f, Bluish), 0.95);
    // Rows of the picture start at the top: the green box is up there, not at the bottom.
    EXPECT_GT(Share(img, 0.45f, 0.15f, 0.55f, 0.25f, Greenish), 0.95);
    EXPECT_EQ(Share(img, 0.45f, 0.75f, 0.55f, 0.85f, Greenish), 0);
    EXPECT_GT(Share(img, 0.45f, 0.45f, 0.55f, 0.55f, [](Rgb c) { return c.r < 30 && c.g < 30 && c.b < 30; }), 0.95);
    // Three boxes of plain colour share one instanced call.
    EXPECT_EQ(backend_->stats().drawCalls, 1);
    EXPECT_EQ(backend_->stats().worldItems, 3);
    // What lies outside the view is not sent at all.
    EXPECT_EQ(backend_->stats().culled, 2);
}

TEST_F(GlesRender, UnlitMaterialsKeepTheirColourLitOnesTakeTheLight) {
    auto* lit = Box("Lit", {-1.5f, 0, 0}, {2, 2, 0.1f}, {0.5f, 0.5f, 0.5f, 1}, MeshShape::Quad);
    auto* glow = Box("Glow", {1.5f, 0, 0}, {2, 2, 0.1f}, {0.5f, 0.5f, 0.5f, 1}, MeshShape::Quad);
    glow->sharedMaterial()->unlit = true;
    (void)lit;
    Image img = Frame();
    const std::uint8_t* g = img.At(img.width * 3 / 4, img.height / 2);
    const std::uint8_t* l = img.At(img.width / 4, img.height / 2);
    EXPECT_NEAR(g[0], 128, 2);
    EXPECT_NE(l[0], g[0]);
}

TEST_F(GlesRender, EveryShapeCoversTheMiddle) {
    for (MeshShape shape : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Cone, MeshShape::Quad, MeshShape::Sphere,
                            MeshShape::Disc, MeshShape::Capsule}) {
        Engine* e = &engine_;
        auto* m = Box(MeshShapeName(shape), {0, 0, 0}, {3, 3, 3}, {0.9f, 0.1f, 0.1f, 1}, shape);
        Image img = Frame();
        EXPECT_GT(Share(img, 0.45f, 0.47f, 0.55f, 0.53f, Reddish), 0.9) << MeshShapeName(shape);
        EXPECT_EQ(Share(img, 0.0f, 0.0f, 0.1f, 0.1f, Reddish), 0) << MeshShapeName(shape);
        e->Destroy(m->gameObject());
    }
}

TEST_F(GlesRender, DepthHidesWhatIsBehindAndBlendingShowsThrough) {
    Box("Near", {0, 0, -1}, {2, 2, 0.2f}, {0.9f, 0.1f, 0.1f, 1});
    Box("Far", {0, 0, 3}, {4, 4, 0.2f}, {0.1f, 0.1f, 0.9f, 1});
    Image img = Frame();
    EXPECT_GT(Share(img, 0.47f, 0.48f, 0.53f, 0.52f, Reddish), 0.95);

    // A half-transparent sprite in front lets the red through, tinted by its own colour.
    auto* o = engine_.CreateObject("Veil");
    o->transform()->SetPosition({0, 0, -3});
    auto* veil = o->AddComponent<SpriteRenderer>();
    veil->size = {10, 20};
    veil->color = {0.1f, 0.9f, 0.1f, 0.5f};
    img = Frame();
    const std::uint8_t* p = img.At(img.width / 2, img.height / 2);
    EXPECT_GT(p[0], 60);
    EXPECT_GT(p[1], 60);
    EXPECT_LT(p[2], 60);
}

TEST_F(GlesRender, WhichOfTwoCoincidentSurfacesShowsDoesNotHangOnWhereTheirPicturesLie) {
    // Two quads in one place, each with a picture of its own, red listed first and blue second:
    // the pair on the left has the red picture lower in memory, the pair on the right higher. The
    // scene is the same, so the two pairs look the same.
    auto pair = [&](float x, bool redLower) {
        auto red = Texture::CreateFilled("red", 4, 4, {1, 0, 0, 1});
        auto blue = Texture::CreateFilled("blue", 4, 4, {0, 0, 1, 1});
        if (std::less<const Texture*>{}(red.get(), blue.get()) != redLower) {
            std::swap(red, blue);
            red->Fill({1, 0, 0, 1});
            blue->Fill({0, 0, 1, 1});
        }
        Box("Red", {x, 0, 0}, {2, 2, 1}, Color::White(), MeshShape::Quad)->sharedMaterial()->mainTexture = red;
        Box("Blue", {x, 0, 0}, {2, 2, 1}, Color::White(), MeshShape::Quad)->sharedMaterial()->mainTexture = blue;
    };
    pair(-1.5f, true);
    pair(1.5f, false);
    Image img = Frame();
    double left = Share(img, 0.22f, 0.47f, 0.32f, 0.53f, Bluish), right = Share(img, 0.68f, 0.47f, 0.78f, 0.53f, Bluish);
    EXPECT_TRUE(left > 0.95 || Share(img, 0.22f, 0.47f, 0.32f, 0.53f, Reddish) > 0.95);
    EXPECT_EQ(left, right);
}

TEST_F(GlesRender, AMeshPartIsDrawnWhereItsObjectPlacesItAndFollowsTheObject) {
    // A red box turned half round about z, with a blue part 2 above it in its own space: the
    // turn puts the part 2 below the box in the world.
    MeshRenderer* m = Box("Holder", {-1.5f, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    m->transform()->SetLocalEulerAngles({0, 0, 180});
    m->AddPart(MeshShape::Box, {0, 2, 0}, Quaternion::Identity(), {1, 1, 1}, Material::Create("Part", {0.1f, 0.1f, 0.9f, 1}));
    // At 10 units the view is 6.5 wide and 11.5 high: x = -1.5 lies at 0.27 across, y = -2 at
    // 0.67 down, y = 2 at 0.33.
    Image img = Frame();
    EXPECT_GT(Share(img, 0.25f, 0.48f, 0.29f, 0.52f, Reddish), 0.9);
    EXPECT_GT(Share(img, 0.25f, 0.66f, 0.29f, 0.69f, Bluish), 0.9);
    EXPECT_EQ(Share(img, 0.20f, 0.28f, 0.34f, 0.38f, Bluish), 0);
    EXPECT_EQ(backend_->stats().worldItems, 2);
    // Moved to the other side, the part goes with it.
    m->transform()->SetPosition({1.5f, 0, 0});
    img = Frame();
    EXPECT_GT(Share(img, 0.71f, 0.66f, 0.75f, 0.69f, Bluish), 0.9);
    EXPECT_EQ(Share(img, 0.20f, 0.60f, 0.34f, 0.75f, Bluish), 0);
    // Off with its renderer.
    m->SetEnabled(false);
    img = Frame();
    EXPECT_EQ(Share(img, 0.71f, 0.66f, 0.75f, 0.69f, Bluish), 0);
}

TEST_F(GlesRender, WhatAWallHidesWhollyIsLeftOutAndWhatPeeksOutStillShows) {
    Box("Wall", {0, 0, 0}, {4, 4, 1}, {0.9f, 0.1f, 0.1f, 1});
    Box("Hidden", {0, 0, 3}, {1, 1, 1}, {0.1f, 0.1f, 0.9f, 1});
    auto* o = engine_.CreateObject("Hidden sign");
    o->transform()->SetPosition({0.5f, 0.5f, 2});
    o->AddComponent<SpriteRenderer>()->size = {1, 1};
    // Behind the wall too, but reaching a few pixels past its right edge; and one in front of it.
    Box("Peeking", {2.6f, 0, 3}, {1, 1, 1}, {0.1f, 0.9f, 0.1f, 1});
    Box("Front", {0, -0.6f, -2}, {0.6f, 0.6f, 0.6f}, {0.1f, 0.1f, 0.9f, 1});
    Image img = Frame();
    EXPECT_EQ(backend_->stats().culled, 2);
    EXPECT_GT(Share(img, 0.4f, 0.35f, 0.6f, 0.45f, Reddish), 0.95);
    EXPECT_GT(Share(img, 0.84f, 0.48f, 0.86f, 0.52f, Greenish), 0.9);
    EXPECT_GT(Share(img, 0.48f, 0.55f, 0.52f, 0.58f, Bluish), 0.9);
}

TEST_F(GlesRender, TextureOffsetScrollsTheRopePattern) {
    // Two bands, blue in the top row and red in the bottom one; half a repeat of offset swaps them.
    auto stripes = Texture::Create("stripes", 2, 2);
    stripes->SetPixel(0, 1, {1, 0, 0, 1});
    stripes->SetPixel(1, 1, {1, 0, 0, 1});
    stripes->SetPixel(0, 0, {0, 0, 1, 1});
    stripes->SetPixel(1, 0, {0, 0, 1, 1});
    stripes->filterMode = Texture::FilterMode::Point;
    auto mat = Material::Create("Rope", Color::White(), stripes);
    auto* o = engine_.CreateObject("Rope");
    auto* rope = o->AddComponent<RopeRenderer>();
    rope->width = 2;
    rope->localPoints = {{0, -4, 0}, {0, 4, 0}};
    rope->textureTiling = 1.0f / 8.0f;  // one repeat over the whole rope
    rope->SetSharedMaterial(mat);

    Image img = Frame();
    // The lower half of the rope shows the picture's lower band (v runs up from 0 at its
    // bottom row), the upper half the upper band.
    EXPECT_GT(Share(img, 0.47f, 0.60f, 0.53f, 0.75f, Reddish), 0.9);
    EXPECT_GT(Share(img, 0.47f, 0.25f, 0.53f, 0.40f, Bluish), 0.9);
    mat->mainTextureOffset = {0, 0.5f};
    img = Frame();
    EXPECT_GT(Share(img, 0.47f, 0.60f, 0.53f, 0.75f, Bluish), 0.9);
    EXPECT_GT(Share(img, 0.47f, 0.25f, 0.53f, 0.40f, Reddish), 0.9);
}

TEST_F(GlesRender, ChangedPixelsAreUploadedAgain) {
    auto tex = Texture::CreateFilled("paint", 4, 4, {1, 0, 0, 1});
    auto* m = Box("Painted", {0, 0, 0}, {3, 3, 3}, Color::White(), MeshShape::Quad);
    m->sharedMaterial()->mainTexture = tex;
    EXPECT_GT(Share(Frame(), 0.45f, 0.45f, 0.55f, 0.55f, Reddish), 0.95);
    tex->Fill({0, 0, 1, 1});
    EXPECT_GT(Share(Frame(), 0.45f, 0.45f, 0.55f, 0.55f, Bluish), 0.95);
}

TEST_F(GlesRender, RegisteredSpritePictureIsDrawn) {
    engine_.render().sprites().Register("coin", Texture::CreateFilled("coin", 8, 8, {0, 1, 0, 1}));
    auto* o = engine_.CreateObject("Coin");
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = "coin";
    s->size = {3, 3};
    EXPECT_GT(Share(Frame(), 0.45f, 0.45f, 0.55f, 0.55f, Greenish), 0.95);
    // An unknown picture still shows the sprite, as a rectangle in its colour.
    s->sprite = "nothing";
    s->color = {0, 0, 1, 1};
    EXPECT_GT(Share(Frame(), 0.45f, 0.45f, 0.55f, 0.55f, Bluish), 0.95);
}

TEST_F(GlesRender, ParticlesShowAsDots) {
    auto* o = engine_.CreateObject("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSize = 1.5f;
    ps->startSpeed = 0;
    ps->shapeAngle = 0;
    ps->startColor = Color::White();
    ps->Emit(1);
    Image img = Frame();
    EXPECT_GT(Share(img, 0.48f, 0.49f, 0.52f, 0.51f, Bright), 0.9);
    EXPECT_EQ(Share(img, 0.0f, 0.0f, 0.3f, 0.3f, Bright), 0);
    EXPECT_EQ(backend_->stats().drawCalls, 1);
}

TEST_F(GlesRender, NoCameraDrawsBarsOnly) {
    engine_.Destroy(camera_->gameObject());
    Box("Red", {0, 0, 0}, {3, 3, 3}, {0.9f, 0.1f, 0.1f, 1});
    Image img = Frame();
    EXPECT_EQ(Share(img, 0, 0, 1, 1, Black), 1.0);
    EXPECT_EQ(backend_->stats().drawCalls, 0);
}

TEST_F(GlesRender, ScreenshotSurvivesAPngRoundTrip) {
    Box("Red", {-2, 0, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    Image img = Frame();
    std::string path = ::testing::TempDir() + "gles_roundtrip.png";
    ASSERT_TRUE(PngFile::Write(path, img));
    Image back = PngFile::Read(path);
    EXPECT_EQ(back.width, img.width);
    EXPECT_EQ(back.height, img.height);
    EXPECT_EQ(back.rgba, img.rgba);
    std::remove(path.c_str());
    LogCapture log;
    EXPECT_TRUE(PngFile::Read(path).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read"));
}

TEST_F(GlesRender, WidgetsDrawOverTheWorldWithFillsAndText) {
    Box("Wall", {0, 0, 0}, {20, 20, 1}, {0.1f, 0.1f, 0.9f, 1});
    auto* root = engine_.CreateObject("UI Root");
    root->AddComponent<UIRoot>();
    auto* panelObj = engine_.CreateObject("HUD", root->transform());
    panelObj->AddComponent<Panel>();
    auto widget = [&](const char* name, Vector2 at) {
        auto* o = engine_.CreateObject(name, panelObj->transform());
        o->transform()->SetLocalPosition({at.x, at.y, 0});
        return o;
    };
    // Root space is canvas pixels from the centre, y up: (0, 300) is 340 pixels from the top.
    auto* bar = widget("Bar", {0, 300})->AddComponent<UISprite>();
    bar->SetDimensions(400, 100);
    bar->color = {0.9f, 0.1f, 0.1f, 1};
    bar->fillAmount = 0.5f;
    auto* dial = widget("Dial", {0, 0})->AddComponent<UISprite>();
    dial->SetDimensions(200, 200);
    dial->color = {0.1f, 0.9f, 0.1f, 1};
    dial->fillDirection = FillDirection::Radial360;
    dial->fillAmount = 0.25f;
    auto* label = widget("Distance", {0, -300})->AddComponent<Label>();
    label->SetDimensions(400, 100);
    label->text = "数据";
    label->fontSize = 80;
    label->color = Color::White();

    Image img = Frame();
    // The bar shows its left half only.
    EXPECT_GT(Share(img, 0.24f, 0.25f, 0.48f, 0.28f, Reddish), 0.95);
    EXPECT_EQ(Share(img, 0.52f, 0.25f, 0.76f, 0.28f, Reddish), 0);
    // A quarter of the dial, from the top clockwise: the upper right quarter.
    EXPECT_GT(Share(img, 0.52f, 0.43f, 0.63f, 0.49f, Greenish), 0.95);
    EXPECT_EQ(Share(img, 0.37f, 0.43f, 0.48f, 0.49f, Greenish), 0);
    EXPECT_EQ(Share(img, 0.52f, 0.51f, 0.63f, 0.57f, Greenish), 0);
    // The label's strokes are there, white over the blue wall.
    double ink = Share(img, 0.38f, 0.70f, 0.62f, 0.77f, Bright);
    EXPECT_GT(ink, 0.08);
    EXPECT_LT(ink, 0.7);
    EXPECT_EQ(backend_->stats().widgets, 3);

    // Faded out with its panel, nothing of it is left.
    panelObj->GetComponent<Panel>()->alpha = 0;
    img = Frame();
    EXPECT_EQ(Share(img, 0.38f, 0.70f, 0.62f, 0.77f, Bright), 0);
    EXPECT_EQ(Share(img, 0.24f, 0.25f, 0.48f, 0.28f, Reddish), 0);
}

TEST(GlesLetterbox, WideDrawableFillsItsSidesWithThePictureBlurred) {
    GlesContextOptions o;
    o.width = 400;
    o.height = 300;
    o.offscreen = true;
    o.vsync = false;
    auto context = GlesContext::Create(o);
    ASSERT_NE(context, nullptr);
    Engine engine;
    auto backend = GlesRenderBackend::Create(*context, TextRenderer::Open());
    ASSERT_NE(backend, nullptr);
    GlesRenderBackend* b = backend.get();
    engine.render().SetBackend(std::move(backend));
    auto* cam = engine.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->backgroundColor = {0, 0.8f, 0, 1};
    engine.render().Render();
    Image img = b->ReadPixels();
    // 300 high fits 168.75 wide, centred: bars from 0 to 115 and from 285 to 400, which show
    // the picture blurred and dimmed behind it rather than black.
    EXPECT_EQ(b->letterbox().viewport().width, 169);
    EXPECT_EQ(Share(img, 0.30f, 0, 0.70f, 1, Greenish), 1.0);
    for (float x0 : {0.0f, 0.73f}) {
        EXPECT_EQ(Share(img, x0, 0, x0 + 0.27f, 1, Black), 0.0);
        EXPECT_EQ(Share(img, x0, 0, x0 + 0.27f, 1, [](Rgb c) {
                      return c.g > 80 && c.g < 160 && c.r < 20 && c.b < 20;  // green at about half
                  }),
                  1.0);
    }
}

TEST(GlesLetterbox, TallDrawableShowsMoreAboveAndBelowWithTheSameWidth) {
    GlesContextOptions o;
    o.width = 180;
    o.height = 390;  // 19.5:9
    o.offscreen = true;
    o.vsync = false;
    auto context = GlesContext::Create(o);
    ASSERT_NE(context, nullptr);
    Engine engine;
    auto backend = GlesRenderBackend::Create(*context);
    ASSERT_NE(backend, nullptr);
    GlesRenderBackend* b = backend.get();
    engine.render().SetBackend(std::move(backend));
    auto* camObj = engine.CreateObject("Main Camera");
    camObj->transform()->SetPosition({0, 0, -10});
    camObj->AddComponent<Camera>()->backgroundColor = kBackground;
    auto box = [&](const char* name, Vector3 at, Vector3 size, Color c) {
        auto* m = engine.CreateObject(name)->AddComponent<MeshRenderer>();
        m->gameObject()->transform()->SetPosition(at);
        m->size = size;
        m->SetSharedMaterial(Material::Create(name, c));
    };
    // At 10 units the portrait view is 6.5 wide and 11.5 high. The red box fills its left
    // quarter; the green one lies just above its top, seen only on a taller screen.
    box("Red", {-2.4375f, 0, 0}, {1.625f, 1, 0.1f}, {0.9f, 0.1f, 0.1f, 1});
    box("Green", {0, 6.3f, 0}, {1, 0.6f, 0.1f}, {0.1f, 0.9f, 0.1f, 1});
    // A shade stretched over the screen, and a mark kept to its top edge.
    GameObject* rootObj = engine.CreateObject("UI Root");
    rootObj->AddComponent<UIRoot>();
    GameObject* panelObj = engine.CreateObject("Panel", rootObj->transform());
    panelObj->AddComponent<Panel>();
    auto* shade = engine.CreateObject("Shade", panelObj->transform())->AddComponent<UISprite>();
    shade->SetDimensions(720, 1280);
    shade->color = {1, 1, 1, 0.2f};
    shade->anchor = WidgetAnchor::Stretch;
    GameObject* markObj = engine.CreateObject("Mark", panelObj->transform());
    markObj->transform()->SetLocalPosition({0, 600, 0});
    auto* mark = markObj->AddComponent<UISprite>();
    mark->SetDimensions(720, 40);
    mark->color = {1, 1, 1, 1};
    mark->depth = 1;
    mark->anchor = WidgetAnchor::Top;

    engine.render().Render();
    Image img = b->ReadPixels();
    EXPECT_EQ(b->letterbox().viewport().height, 390);
    EXPECT_FLOAT_EQ(b->letterbox().visibleHeight(), 1560);
    // No bars: the scene reaches the top and bottom rows, and the shade over it as well.
    auto shaded = [](Rgb c) { return c.r > 45 && c.r < 80 && c.g > 45 && c.g < 80; };
    EXPECT_EQ(Share(img, 0, 0.97f, 1, 1, shaded), 1.0);
    EXPECT_EQ(Share(img, 0, 0.04f, 0.4f, 0.05f, shaded), 1.0);
    // The same width as on a 9:16 screen: the red box still fills the left quarter.
    EXPECT_GT(Share(img, 0.02f, 0.49f, 0.23f, 0.51f, Reddish), 0.95);
    EXPECT_EQ(Share(img, 0.27f, 0.49f, 0.5f, 0.51f, Reddish), 0.0);
    // More above: the green box shows near the top.
    EXPECT_GT(Share(img, 0.45f, 0.02f, 0.55f, 0.12f, Greenish), 0.3);
    // The mark keeps to the top edge, 20 to 60 canvas pixels below it (rows 5 to 15 of 390),
    // rather than 140 further down on the canvas's own frame (rows 40 to 50).
    EXPECT_GT(Share(img, 0.1f, 0.015f, 0.9f, 0.035f, Bright), 0.95);
    EXPECT_EQ(Share(img, 0.1f, 0.105f, 0.9f, 0.125f, Bright), 0.0);
}

TEST(Letterbox, MapsWindowPixelsToTheCanvas) {
    Letterbox lb(1080, 1280);  // wider than the canvas: bars left and right
    EXPECT_EQ(lb.viewport().x, 180);
    EXPECT_EQ(lb.viewport().width, 720);
    Vector2 c = lb.ToCanvas({180, 0});
    EXPECT_FLOAT_EQ(c.x, 0);
    EXPECT_FLOAT_EQ(c.y, 0);
    c = lb.ToCanvas({540, 640});
    EXPECT_FLOAT_EQ(c.x, 360);
    EXPECT_FLOAT_EQ(c.y, 640);
    Letterbox half(360, 1000);  // taller: the picture goes on above and below, half scale
    EXPECT_FLOAT_EQ(half.scale(), 0.5f);
    EXPECT_EQ(half.frame().y, 180);
    EXPECT_EQ(half.viewport().y, 0);
    EXPECT_EQ(half.viewport().height, 1000);
    EXPECT_FLOAT_EQ(half.visibleHeight(), 2000);
    EXPECT_FALSE(half.hasSideBars());
    EXPECT_TRUE(lb.hasSideBars());
    c = half.ToCanvas({0, 180});
    EXPECT_FLOAT_EQ(c.y, 0);
    c = half.ToCanvas({360, 820});
    EXPECT_FLOAT_EQ(c.x, 720);
    EXPECT_FLOAT_EQ(c.y, 1280);
    Vector2 back = half.ToDrawable({720, 1280});
    EXPECT_FLOAT_EQ(back.x, 360);
    EXPECT_FLOAT_EQ(back.y, 820);
}

TEST(TextRendererTest, ChineseGlyphsArePresentAndDrawn) {
    auto text = TextRenderer::Open();
    ASSERT_NE(text, nullptr) << "the desktop font is missing";
    EXPECT_TRUE(text->HasGlyphs("数据有误"));
    EXPECT_TRUE(text->HasGlyphs("Best 120m\n最佳"));
    EXPECT_FALSE(text->HasGlyphs("\xF0\x9F\x9B\xB8"));  // far outside what the font covers
    EXPECT_FALSE(text->HasGlyphs("\xE6\x95"));         // cut in the middle of a character

    TexturePtr pic = text->Render("数据", 32);
    ASSERT_NE(pic, nullptr);
    EXPECT_GT(pic->width(), 40);
    EXPECT_GE(pic->height(), 32);
    int inked = 0;
    for (std::size_t i = 3; i < pic->pixels().size(); i += 4) inked += pic->pixels()[i] > 128;
    EXPECT_GT(inked, 100);  // real strokes, not a missing-glyph outline
    // Cached until unused for long enough.
    EXPECT_EQ(text->Render("数据", 32), pic);
    EXPECT_EQ(text->Render("", 32), nullptr);
    {
        LogCapture log;
        EXPECT_NE(text->Render("a\xF0\x9F\x9B\xB8", 20), nullptr);  // drawn, with a box
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "no glyph"));
    }
    for (int i = 0; i < 3; ++i) text->EndFrame(1);
    EXPECT_EQ(text->cachedCount(), 0u);
}

TEST(TextRendererTest, MissingFontIsAnErrorLine) {
    LogCapture log;
    EXPECT_EQ(TextRenderer::Open("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open the font"));
}

namespace {
// A surface whose context can be swapped for a fresh one, as a browser hands back a new WebGL
// context after taking the old one away.
class ReplaceableSurface final : public RenderSurface {
public:
    GlesContext* context = nullptr;
    void MakeCurrent() override { context->MakeCurrent(); }
    void DrawableSize(int& width, int& height) const override { context->DrawableSize(width, height); }
    void Present() override { context->Present(); }
};
}  // namespace

TEST(GlesContextLoss, TheSamePictureIsDrawnAgainInAFreshContext) {
    GlesContextOptions o;
    o.width = 180;
    o.height = 320;
    o.offscreen = true;
    o.vsync = false;
    auto first = GlesContext::Create(o);
    ASSERT_NE(first, nullptr) << "no offscreen GL ES 3 context";
    ReplaceableSurface surface;
    surface.context = first.get();
    Engine engine;
    auto created = GlesRenderBackend::Create(surface, TextRenderer::Open());
    ASSERT_NE(created, nullptr);
    GlesRenderBackend* backend = created.get();
    engine.render().SetBackend(std::move(created));
    auto* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = kBackground;
    // A plain mesh, a textured one and a label: shaders, buffers, a picture and a text picture.
    auto* wall = engine.CreateObject("Wall")->AddComponent<MeshRenderer>();
    wall->size = {3, 3, 1};
    wall->SetSharedMaterial(Material::Create("Wall", {0.1f, 0.1f, 0.9f, 1}));
    auto stripes = Texture::Create("stripes", 2, 2);
    stripes->SetPixel(0, 0, {1, 0, 0, 1});
    stripes->SetPixel(1, 1, {1, 1, 0, 1});
    auto* sign = engine.CreateObject("Sign");
    sign->transform()->SetPosition({0, 3.5f, 0});
    auto* signMesh = sign->AddComponent<MeshRenderer>();
    signMesh->size = {2, 2, 1};
    signMesh->SetSharedMaterial(Material::Create("Sign", Color::White(), stripes));
    auto* root = engine.CreateObject("UI Root");
    root->AddComponent<UIRoot>();
    auto* panel = engine.CreateObject("HUD", root->transform());
    panel->AddComponent<Panel>();
    auto* labelObj = engine.CreateObject("Distance", panel->transform());
    labelObj->transform()->SetLocalPosition({0, -400, 0});
    auto* label = labelObj->AddComponent<Label>();
    label->SetDimensions(400, 100);
    label->text = "数据";
    label->fontSize = 80;
    label->color = Color::White();

    engine.render().Render();
    Image before = backend->ReadPixels();
    ASSERT_GT(Share(before, 0.38f, 0.70f, 0.62f, 0.85f, Bright), 0.05);

    // The context goes with every object in it; frames meanwhile draw nothing and fail nothing.
    backend->ContextLost();
    first.reset();
    engine.render().Render();
    EXPECT_TRUE(backend->contextLost());

    auto second = GlesContext::Create(o);
    ASSERT_NE(second, nullptr);
    surface.context = second.get();
    ASSERT_TRUE(backend->ContextRestored());
    EXPECT_FALSE(backend->contextLost());
    engine.render().Render();
    Image after = backend->ReadPixels();
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    EXPECT_EQ(after.rgba, before.rgba);

    // Rebuilding while the context lives (a resumed app that kept it) draws the same again.
    ASSERT_TRUE(backend->ContextRestored());
    engine.render().Render();
    EXPECT_EQ(backend->ReadPixels().rgba, before.rgba);
    engine.render().SetBackend(nullptr);
}
