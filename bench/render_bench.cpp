// The cost of drawing a frame like a busy run at 720 x 1280 on the software rasteriser, as a
// share of the 16.7 ms a frame has at 60 frames a second, with the draw calls it takes: a wall of
// 120 slabs, 60 coins, 20 thorns, a rope, three particle effects and a HUD of bars and labels.
// The time includes waiting for the GPU to finish the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/render/Camera.h"
#include "backends/sdl/GlesContext.h"
#include "backends/gles/GlesRenderBackend.h"
#include "backends/sdl/TextRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RopeRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISprite.h"

using namespace vantrell;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

void BuildRunFrame(Engine& e) {
    auto* cam = e.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 2, -14});
    cam->AddComponent<Camera>();
    auto slab = Material::Create("slab", {0.55f, 0.5f, 0.62f, 1});
    auto seam = Material::Create("seam", {0.35f, 0.3f, 0.42f, 1});
    auto gold = Material::Create("gold", {1, 0.8f, 0.2f, 1});
    auto thorn = Material::Create("thorn", {0.3f, 0.3f, 0.32f, 1});
    auto mesh = [&](MeshShape shape, Vector3 at, Vector3 size, const MaterialPtr& m) {
        auto* o = e.CreateObject("m");
        o->transform()->SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->shape = shape;
        r->size = size;
        r->SetSharedMaterial(m);
    };
    for (int i = 0; i < 120; ++i)
        mesh(MeshShape::Box, {float(i % 4) * 2.5f - 3.75f, 12 - float(i / 4) * 1.2f, 1}, {2.4f, 1.1f, 0.5f},
             i % 7 == 0 ? seam : slab);
    for (int i = 0; i < 60; ++i)
        mesh(MeshShape::Disc, {float(i % 6) - 2.5f, 10 - float(i / 6) * 2.0f, 0.5f}, {0.6f, 0.6f, 0.1f}, gold);
    for (int i = 0; i < 20; ++i)
        mesh(MeshShape::Cone, {float(i % 5) * 1.4f - 2.8f, -4 - float(i / 5) * 2.0f, 0.6f}, {0.4f, 0.8f, 0.4f}, thorn);
    auto* rope = e.CreateObject("rope")->AddComponent<RopeRenderer>();
    rope->width = 0.15f;
    rope->localPoints = {{0, 14, 0}, {0, 6, 0}, {0.2f, 2, -0.3f}};
    rope->SetSharedMaterial(Material::Create("rope", {0.8f, 0.6f, 0.3f, 1}));
    for (int i = 0; i < 3; ++i) {
        auto* o = e.CreateObject("fx");
        o->transform()->SetPosition({float(i) - 1, 0, -1});
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->startSize = 0.3f;
        p->Emit(100);
    }
    auto* root = e.CreateObject("UI Root");
    root->AddComponent<UIRoot>();
    auto* hud = e.CreateObject("HUD", root->transform());
    hud->AddComponent<Panel>();
    for (int i = 0; i < 6; ++i) {
        auto* o = e.CreateObject("bar", hud->transform());
        o->transform()->SetLocalPosition({-200, 560 - float(i) * 50, 0});
        auto* s = o->AddComponent<UISprite>();
        s->SetDimensions(200, 30);
        s->fillAmount = 0.6f;
        auto* l = e.CreateObject("label", hud->transform());
        l->transform()->SetLocalPosition({150, 560 - float(i) * 50, 0});
        auto* label = l->AddComponent<Label>();
        label->SetDimensions(300, 40);
        label->text = i == 0 ? "128 m" : "距离最佳 12 m";
        label->fontSize = 32;
    }
}

void BM_RenderRunFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GlesContextOptions o;
    o.offscreen = true;
    o.vsync = false;
    auto context = GlesContext::Create(o);
    if (!context) {
        state.SkipWithError("no offscreen GL ES 3 context");
        return;
    }
    Engine engine;
    auto backend = GlesRenderBackend::Create(*context, TextRenderer::Open());
    GlesRenderBackend* gles = backend.get();
    engine.render().SetBackend(std::move(backend));
    BuildRunFrame(engine);
    engine.render().Render();  // first upload of meshes, textures and text
    gles->Finish();
    double totalMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.render().Render();
        gles->Finish();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    double ms = state.iterations() ? totalMs / double(state.iterations()) : 0;
    state.counters["ms_per_frame"] = ms;
    state.counters["budget_share"] = ms / kBudgetMs;
    state.counters["draw_calls"] = gles->stats().drawCalls;
    engine.render().SetBackend(nullptr);
}
BENCHMARK(BM_RenderRunFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
