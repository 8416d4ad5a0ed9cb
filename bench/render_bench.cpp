// The cost of drawing the game's pictures at 720 x 1280 offscreen on the software rasteriser, as a
// share of the 16.7 ms a frame has at 60 frames a second: a frame of a run some 100 m down and the
// main menu, both the game's own scenes, and the floor of a run frame: a bare GL ES 3 program
// drawing what that frame drew (the same draw calls, each with as many triangles covering as many
// pixels, blended where the frame blends, one picture and one light), so bench/ratios.py reads the
// renderer's overhead within one run. A busy synthetic frame (a wall of 120 slabs, coins, thorns,
// a rope, particles and a HUD) stays for the draw-call counts of a crowded face.
// Every time includes waiting for the GPU to finish the frame.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/AppOptions.h"
#include "app/HeadlessDriver.h"
#include "app/desktop/LabelFont.h"
#include "backends/gles/GlProgram.h"
#include "backends/gles/GlesRenderBackend.h"
#include "backends/sdl/GlesContext.h"
#include "backends/sdl/TextRenderer.h"
#include "engine/core/Log.h"
#include "engine/host/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RopeRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISprite.h"
#include "scenes/Scenes.h"
#include "testing/RunPlayer.h"

using namespace vantrell;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr float kFrame = float(AppOptions::kDefaultFixedDt);
// How deep the run frame is taken, and when the main menu stands still.
constexpr double kRunMetres = 100;
constexpr double kMenuSeconds = 6;

std::unique_ptr<GlesContext> OffscreenContext() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GlesContextOptions o;
    o.offscreen = true;
    o.vsync = false;
    o.resizable = false;
    return GlesContext::Create(o);
}

// The whole game in one engine, as the headless driver builds it; with `play`, RunPlayer starts a
// run and holds the finger.
struct Game {
    RunPlayer player;  // declared first: the engine's handlers go before it
    Engine engine;
    bool play;

    explicit Game(bool playRun) : play(playRun) {
        Log::SetEchoToStderr(false);
        engine.SetResources(std::make_unique<Resources>(HeadlessDriver::AssetsDir()));
        engine.random().InitState(3);
        RegisterScenes(engine, SceneOptions{});
        engine.LoadSceneNow(kLaunchSceneIndex);
    }
    void Frame() {
        if (play) player.BeforeFrame(engine);
        engine.Step(kFrame);
    }
    bool PlayToMetres(double metres) {
        while (RunPlayer::Distance() < metres) {
            if (engine.time().time() > 600) return false;
            Frame();
        }
        return true;
    }
    void PlayToSeconds(double seconds) {
        while (engine.time().time() < seconds) Frame();
    }
};

// Times drawing the engine's current frame again and again, its labels through `text`.
void TimeFrames(benchmark::State& state, Engine& engine, GlesContext& context,
                std::unique_ptr<TextRasterizer> text) {
    auto backend = GlesRenderBackend::Create(context, std::move(text));
    if (!backend) {
        state.SkipWithError("the renderer's shaders do not build");
        return;
    }
    GlesRenderBackend* gles = backend.get();
    engine.render().SetBackend(std::move(backend));
    engine.render().Render();  // first upload of meshes, textures and text
    gles->Finish();

    double totalMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.render().Render();
        gles->Finish();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    double n = std::max(1.0, double(state.iterations()));
    double ms = totalMs / n;
    state.counters["ms_per_frame"] = ms;
    state.counters["budget_share"] = ms / kBudgetMs;
    state.counters["draw_calls"] = gles->stats().drawCalls;
    state.counters["triangles"] = gles->stats().triangles;
    engine.render().SetBackend(nullptr);
}

// Registered first of the pictures: the main menu is what a player sees first, and in one
// process a frame timed after other scenes' contexts have come and gone comes out slower on the
// software rasteriser.
void BM_RenderMenuFrame(benchmark::State& state) {
    auto context = OffscreenContext();
    if (!context) {
        state.SkipWithError("no offscreen GL ES 3 context");
        return;
    }
    Game game(false);
    game.PlayToSeconds(kMenuSeconds);
    TimeFrames(state, game.engine, *context, LabelFont::Open(game.engine.resources()));
}
BENCHMARK(BM_RenderMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderRunFrame(benchmark::State& state) {
    auto context = OffscreenContext();
    if (!context) {
        state.SkipWithError("no offscreen GL ES 3 context");
        return;
    }
    Game game(true);
    if (!game.PlayToMetres(kRunMetres)) {
        state.SkipWithError("the run did not get that deep");
        return;
    }
    TimeFrames(state, game.engine, *context, LabelFont::Open(game.engine.resources()));
    state.counters["metres"] = RunPlayer::Distance();
}
BENCHMARK(BM_RenderRunFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// ------------------------------------------------------------------------- the floor program

const char* kFloorVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
out vec3 vNormal;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPosition, 1.0);
    vNormal = aNormal;
    vUv = aUv;
}
)";

const char* kFloorFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv);
    c.rgb *= 0.6 + 0.5 * max(dot(normalize(vNormal), uLight), 0.0);
    fragColor = c;
}
)";

// The draw calls of a recorded frame as one buffer of plain triangles: each call's triangles are
// squares' halves of the size that makes them cover the call's pixels, laid row after row over
// the view from where the last call stopped (back to the top when they reach the bottom, so large
// calls overdraw as the frame's do). Depth-tested calls lie each a little behind the one before,
// as the frame's opaque things are drawn near to far; blended calls lie in front.
struct FloorGeometry {
    struct Call {
        GLint first = 0;
        GLsizei count = 0;
        bool blended = false, depthTested = false;
    };
    std::vector<float> vertices;  // position, normal, uv
    std::vector<Call> calls;

    FloorGeometry(const std::vector<DrawCallRecord>& records, float width, float height) {
        float x = 0, y = 0, rowHeight = 0;
        int opaqueSeen = 0;
        for (const DrawCallRecord& r : records) {
            Call call;
            call.first = GLint(vertices.size() / 8);
            call.blended = r.blended;
            call.depthTested = r.depthTested;
            float z = r.blended ? -0.99f : -0.9f + 1.8f * float(opaqueSeen) / float(records.size() + 1);
            if (!r.blended) ++opaqueSeen;
            float side = r.triangles > 0 ? std::sqrt(float(2 * r.pixels / r.triangles)) : 0;
            side = std::min({side, width, height});
            for (int t = 0; t < r.triangles; t += 2) {
                if (x + side > width) {
                    x = 0;
                    y += rowHeight;
                    rowHeight = 0;
                }
                if (y + side > height) y = 0;
                Square(x, y, side, z, width, height, t + 1 < r.triangles);
                x += side;
                rowHeight = std::max(rowHeight, side);
            }
            call.count = GLsizei(vertices.size() / 8) - call.first;
            calls.push_back(call);
        }
    }

    void Square(float x, float y, float side, float z, float width, float height, bool both) {
        auto v = [&](float px, float py, float u, float w) {
            float nx = px / width * 2 - 1, ny = 1 - py / height * 2;
            vertices.insert(vertices.end(), {nx, ny, z, 0.1f, 0.3f, -1.0f, u, w});
        };
        v(x, y, 0, 0);
        v(x + side, y, 1, 0);
        v(x + side, y + side, 1, 1);
        if (!both) return;
        v(x, y, 0, 0);
        v(x + side, y + side, 1, 1);
        v(x, y + side, 0, 1);
    }
};

void BM_RenderFloorProgram(benchmark::State& state) {
    auto context = OffscreenContext();
    if (!context) {
        state.SkipWithError("no offscreen GL ES 3 context");
        return;
    }
    // The run frame BM_RenderRunFrame draws, its calls recorded with what they cover; it is drawn
    // again in turn with the floor program, frame for frame in the same context, so the two are
    // timed under the same conditions.
    Game game(true);
    auto backend = game.PlayToMetres(kRunMetres)
                       ? GlesRenderBackend::Create(*context, LabelFont::Open(game.engine.resources()))
                       : nullptr;
    if (!backend) {
        state.SkipWithError("no run frame could be drawn");
        return;
    }
    GlesRenderBackend* gles = backend.get();
    gles->RecordCalls(true);
    game.engine.render().SetBackend(std::move(backend));
    game.engine.render().Render();
    const std::vector<DrawCallRecord> records = gles->calls();
    const RenderStats frame = gles->stats();
    gles->RecordCalls(false);
    context->MakeCurrent();
    int w = 0, h = 0;
    context->DrawableSize(w, h);
    FloorGeometry geometry(records, float(w), float(h));

    GLuint program = LinkProgram(kFloorVertex, kFloorFragment);
    if (!program) {
        state.SkipWithError("the floor program's shaders do not build");
        return;
    }
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUniform3f(glGetUniformLocation(program, "uLight"), -0.3f, 0.7f, -0.6f);

    // One picture for every call: soft-edged, so blending has something to blend.
    const int n = 64;
    std::vector<std::uint8_t> px(std::size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint8_t* p = &px[std::size_t((y * n + x) * 4)];
            p[0] = std::uint8_t(x * 4);
            p[1] = std::uint8_t(y * 4);
            p[2] = 160;
            p[3] = std::uint8_t(std::min(255, 128 + (x ^ y) * 2));
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geometry.vertices.size() * sizeof(float)), geometry.vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);

    auto frameOnce = [&] {
        glUseProgram(program);
        glBindVertexArray(vao);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        glClearColor(0.2f, 0.3f, 0.5f, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const FloorGeometry::Call& c : geometry.calls) {
            if (c.blended) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            if (c.depthTested) glEnable(GL_DEPTH_TEST);
            else glDisable(GL_DEPTH_TEST);
            glDepthMask(c.blended ? GL_FALSE : GL_TRUE);
            glDrawArrays(GL_TRIANGLES, c.first, c.count);
        }
        glBindVertexArray(0);
        glFinish();
    };
    frameOnce();
    double totalMs = 0, runMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        frameOnce();
        auto t1 = std::chrono::steady_clock::now();
        game.engine.render().Render();
        gles->Finish();
        auto t2 = std::chrono::steady_clock::now();
        totalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        runMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    double frames = std::max(1.0, double(state.iterations()));
    state.counters["ms_per_frame"] = totalMs / frames;
    state.counters["run_frame_ms"] = runMs / frames;
    state.counters["run_over_floor"] = totalMs > 0 ? runMs / totalMs : 0;
    state.counters["draw_calls"] = double(records.size());
    state.counters["triangles"] = frame.triangles;
    state.counters["covered_pixels"] = frame.coveredPixels;
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    game.engine.render().SetBackend(nullptr);
}
BENCHMARK(BM_RenderFloorProgram)->Unit(benchmark::kMillisecond)->UseManualTime();

// ------------------------------------------------------------------------- a crowded face

void BuildBusyFrame(Engine& e) {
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

void BM_RenderBusyFrame(benchmark::State& state) {
    auto context = OffscreenContext();
    if (!context) {
        state.SkipWithError("no offscreen GL ES 3 context");
        return;
    }
    Engine engine;
    BuildBusyFrame(engine);
    TimeFrames(state, engine, *context, TextRenderer::Open());
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
