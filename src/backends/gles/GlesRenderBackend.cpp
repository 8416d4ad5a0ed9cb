#include "backends/gles/GlesRenderBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "backends/gles/BlurredBackdrop.h"
#include "backends/gles/GlProgram.h"
#include "backends/gles/WorldMatrices.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISprite.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

namespace {

// With FACE_LIGHT the light is worked out at the corners, for shapes whose faces are flat and
// whose corners each carry their face's normal: across such a face it is the same everywhere, so
// the fragments only take the colour.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per mesh instance (constant for streams): the model matrix, the uv scale and offset, and the
// matrix that carries normals (the model's inverse transposed, worked out once per instance).
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aUvTransform;
layout(location = 9) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
#ifdef FACE_LIGHT
uniform float uLit;
uniform vec3 uLight;
#else
out vec3 vNormal;
#endif
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
    // Pictures are stored from the top row; uv (0, 0) is their bottom left.
    vec2 uv = aUv * aUvTransform.xy + aUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
#ifdef FACE_LIGHT
    vec4 c = aColor;
    if (uLit > 0.5) {
        float d = max(dot(normalize(aNormalMatrix * aNormal), uLight), 0.0);
        c.rgb *= 0.6 + 0.5 * d;
    }
    vColor = c;
#else
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
#endif
}
)";

// Without ALPHA_CLIP the shader never discards, which keeps early depth testing on for the
// opaque pass; with UNTEXTURED it leaves out the picture (white) and its sampling.
const char* kFragmentShader = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
#ifdef FACE_LIGHT
void main() {
#ifdef UNTEXTURED
    vec4 c = uColor * vColor;
#else
    vec4 c = texture(uTexture, vUv) * uColor * vColor;
#endif
#else
in vec3 vNormal;
uniform float uLit;
uniform vec3 uLight;
void main() {
#ifdef UNTEXTURED
    vec4 c = uColor * vColor;
#else
    vec4 c = texture(uTexture, vUv) * uColor * vColor;
#endif
    if (uLit > 0.5) {
        float d = max(dot(normalize(vNormal), uLight), 0.0);
        c.rgb *= 0.6 + 0.5 * d;
    }
#endif
#ifdef ALPHA_CLIP
    if (c.a < 0.004) discard;
#endif
    fragColor = c;
}
)";

// Where the sun comes from: above, a little left, in front of the building.
const Vector3 kLight = Vector3{-0.35f, 0.8f, -0.55f}.Normalized();

// What each drawn mesh instance carries: its model matrix, colour and uv scale and offset.
struct Instance {
    float model[16];
    float color[4];
    float uv[4];
    float normal[9];
};

struct StreamVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    float r, g, b, a;
};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct Clip {
    float x, y, z, w;
};

// The pixels of a `width` x `height` view that the triangle covers, clipped to the view volume;
// negative when it is wound clockwise on the screen.
double TriangleArea(const Matrix4& mvp, Vector3 a, Vector3 b, Vector3 c, float width, float height) {
    auto toClip = [&](Vector3 p) {
        auto row = [&](int r) { return mvp.at(r, 0) * p.x + mvp.at(r, 1) * p.y + mvp.at(r, 2) * p.z + mvp.at(r, 3); };
        return Clip{row(0), row(1), row(2), row(3)};
    };
    std::array<Clip, 12> poly{toClip(a), toClip(b), toClip(c)}, next{};
    std::size_t n = 3;
    // Against w + x >= 0, w - x >= 0, and so on for y and z; the last keeps w clear of zero.
    for (int plane = 0; plane < 7 && n >= 3; ++plane) {
        auto dist = [&](const Clip& v) {
            if (plane == 6) return v.w - 1e-5f;
            float axis = plane / 2 == 0 ? v.x : plane / 2 == 1 ? v.y : v.z;
            return plane % 2 == 0 ? v.w + axis : v.w - axis;
        };
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Clip& p = poly[i];
            const Clip& q = poly[(i + 1) % n];
            float dp = dist(p), dq = dist(q);
            if (dp >= 0) next[m++] = p;
            if ((dp >= 0) != (dq >= 0) && m < next.size()) {
                float t = dp / (dp - dq);
                next[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t, p.w + (q.w - p.w) * t};
            }
        }
        poly = next;
        n = m;
    }
    if (n < 3) return 0;
    double twice = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Clip& p = poly[i];
        const Clip& q = poly[(i + 1) % n];
        double px = p.x / p.w * 0.5 * width, py = p.y / p.w * 0.5 * height;
        double qx = q.x / q.w * 0.5 * width, qy = q.y / q.w * 0.5 * height;
        twice += px * qy - qx * py;
    }
    return twice * 0.5;
}

}  // namespace

struct GlesRenderBackend::Impl {
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        // Kept for measuring what a recorded frame covers.
        std::vector<Vector3> positions;
        std::vector<std::uint16_t> indices;
    };
    struct GpuTexture {
        std::weak_ptr<Texture> source;
        GLuint id = 0;
        std::uint64_t revision = ~0ull;
        bool hasAlpha = false;
    };
    struct Item {
        Matrix4 model;
        const GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        TexturePtr texture;
        // The GL name `texture` is drawn with.
        GLuint textureName = 0;
        Color color;
        bool transparent = false;
        bool lit = true;
        // A closed shape seen from outside: its faces turned away are hidden behind its others.
        bool cullBack = false;
        int order = 0;
        float viewDepth = 0;
        float halfDepth = 0;  // how far it reaches in front of and behind viewDepth
        // Its faces are flat, each corner carrying its face's normal.
        bool flat = false;
        bool thin = false;  // a quad or a disc, with no thickness
        Vector2 uvScale{1, 1}, uvOffset{0, 0};
        int collected = 0;  // the place in the frame's collection: the last key of the sorts
    };

    struct Program {
        GLuint id = 0;
        GLint uViewProjection = -1, uColor = -1, uLit = -1, uLight = -1, uTexture = -1;
    };

    RenderSurface* context = nullptr;
    // The context went away: every GL name is dead until ContextRestored.
    bool lost = false;
    // Opaque things with and without a picture, lit per fragment or (flat faces) per corner,
    // and blended things.
    Program opaqueProgram, plainProgram, flatProgram, flatPlainProgram, blendProgram;
    // Blended things without light (streams, the canvas, sprites), which need no normals.
    Program flatBlendProgram;
    const Program* program = nullptr;
    GLuint streamVao = 0, streamVbo = 0, instanceVbo = 0;
    std::vector<Instance> instances;
    std::map<std::pair<int, int>, GpuMesh> meshes;
    using TextureTable = std::unordered_map<const Texture*, GpuTexture>;
    TextureTable textures;
    // Entries of pictures let go, kept for the next new picture (the world makes and drops
    // pictures all through a run).
    std::vector<TextureTable::node_type> spareTextureEntries;
    GLuint white = 0;
    TexturePtr softDisc;
    std::unique_ptr<TextRasterizer> text;
    Letterbox letterbox;
    BlurredBackdrop backdrop;  // beside the picture in a wide window
    RenderStats stats;
    std::uint64_t frames = 0;
    bool recording = false;
    std::vector<DrawCallRecord> calls;
    // The size of the picture in drawable pixels, for what recorded calls cover.
    float viewWidth = 0, viewHeight = 0;
    // The frame's scratch, kept from one frame to the next so a steady frame allocates nothing.
    WorldMatrices worldMatrices;
    std::vector<StreamVertex> stream;
    std::vector<Item> opaque, blended;
    std::vector<const RopeRenderer*> ropes;
    std::vector<Vector3> ropePoints;
    std::vector<Widget*> widgets;

    // Per frame.
    Matrix4 viewProjection;
    Vector3 cameraPosition, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    bool cameraOrtho = false;
    // The view's six planes (a, b, c, d), inside where a x + b y + c z + d >= 0.
    std::array<std::array<float, 4>, 6> frustum{};

    ~Impl() { Release(true); }

    // Lets go of every GL object. With the context gone they are already dead and only their
    // names are forgotten; meshes and pictures are made again from the world on the next Draw.
    void Release(bool contextAlive) {
        if (contextAlive) {
            for (auto& [k, m] : meshes) {
                glDeleteVertexArrays(1, &m.vao);
                glDeleteBuffers(1, &m.vbo);
                glDeleteBuffers(1, &m.ibo);
            }
            for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
            if (white) glDeleteTextures(1, &white);
            if (streamVao) glDeleteVertexArrays(1, &streamVao);
            if (streamVbo) glDeleteBuffers(1, &streamVbo);
            if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
            for (Program* p :
                 {&opaqueProgram, &plainProgram, &flatProgram, &flatPlainProgram, &blendProgram, &flatBlendProgram})
                if (p->id) glDeleteProgram(p->id);
        }
        backdrop.Release(contextAlive);
        meshes.clear();
        textures.clear();
        white = streamVao = streamVbo = instanceVbo = 0;
        opaqueProgram = {};
        plainProgram = {};
        flatProgram = {};
        flatPlainProgram = {};
        blendProgram = {};
        flatBlendProgram = {};
        program = nullptr;
        canvasTexture = 0;
    }

    static bool Link(Program& p, bool alphaClip, bool textured = true, bool faceLight = false) {
        std::string defines = std::string("#version 300 es\n") + (alphaClip ? "#define ALPHA_CLIP 1\n" : "") +
                              (textured ? "" : "#define UNTEXTURED 1\n") + (faceLight ? "#define FACE_LIGHT 1\n" : "");
        std::string vertex = defines + kVertexShader, fragment = defines + kFragmentShader;
        p.id = LinkProgram(vertex.c_str(), fragment.c_str());
        if (!p.id) return false;
        p.uViewProjection = glGetUniformLocation(p.id, "uViewProjection");
        p.uColor = glGetUniformLocation(p.id, "uColor");
        p.uLit = glGetUniformLocation(p.id, "uLit");
        p.uLight = glGetUniformLocation(p.id, "uLight");
        p.uTexture = glGetUniformLocation(p.id, "uTexture");
        glUseProgram(p.id);
        glUniform1i(p.uTexture, 0);
        glUniform3f(p.uLight, kLight.x, kLight.y, kLight.z);
        return true;
    }

    void Use(const Program& p) {
        if (program == &p) return;
        program = &p;
        glUseProgram(p.id);
    }

    bool Build() {
        if (!Link(opaqueProgram, false) || !Link(plainProgram, false, false) || !Link(flatProgram, false, true, true) ||
            !Link(flatPlainProgram, false, false, true) || !Link(blendProgram, true) ||
            !Link(flatBlendProgram, true, true, true))
            return false;
        program = nullptr;

        // Room for a busy frame's shapes, so the lists seldom grow once the game is under way.
        opaque.reserve(1024);
        // Entries made ahead for pictures first drawn later in a run (a tool's icon, an effect's
        // glow): the table finds room for them without allocating mid-run.
        textures.reserve(512);
        spareTextureEntries.reserve(256);
        for (std::uintptr_t i = 1; spareTextureEntries.size() < 64; ++i) {
            auto made = textures.emplace(reinterpret_cast<const Texture*>(i), GpuTexture{}).first;
            spareTextureEntries.push_back(textures.extract(made));
        }
        blended.reserve(256);
        widgets.reserve(256);
        glGenBuffers(1, &instanceVbo);
        glGenVertexArrays(1, &streamVao);
        glGenBuffers(1, &streamVbo);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        SetStreamLayout();
        glBindVertexArray(0);

        std::uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        // Particles without a picture of their own are soft round dots.
        const int n = 32;
        softDisc = Texture::Create("soft disc", n, n);
        softDisc->wrapMode = Texture::WrapMode::Clamp;
        std::vector<std::uint8_t> disc(std::size_t(n * n * 4), 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                disc[std::size_t((y * n + x) * 4 + 3)] = std::uint8_t(std::lround(Clamp01(a * 1.6f) * 255));
            }
        softDisc->SetPixels(std::move(disc));
        return true;
    }

    static void SetStreamLayout() {
        auto stride = GLsizei(sizeof(StreamVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    }

    const GpuMesh& Mesh(MeshShape shape, float heightOverDiameter) {
        int bucket = shape == MeshShape::Capsule ? int(std::lround(std::clamp(heightOverDiameter, 1.0f, 8.0f) * 8)) : 0;
        auto key = std::make_pair(int(shape), bucket);
        auto it = meshes.find(key);
        if (it != meshes.end()) return it->second;
        MeshData d = MeshBuilder::Build(shape, float(bucket) / 8.0f);
        GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(MeshVertex)), d.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(std::uint16_t)), d.indices.data(),
                     GL_STATIC_DRAW);
        auto stride = GLsizei(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // Colour, model matrix and uv transform come per instance.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        auto perInstance = [](GLuint location, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, GLsizei(sizeof(Instance)),
                                  reinterpret_cast<void*>(offset));
            glVertexAttribDivisor(location, 1);
        };
        perInstance(3, 4, offsetof(Instance, color));
        for (std::size_t c = 0; c < 4; ++c) perInstance(GLuint(4 + c), 4, offsetof(Instance, model) + c * 4 * sizeof(float));
        perInstance(8, 4, offsetof(Instance, uv));
        for (std::size_t c = 0; c < 3; ++c) perInstance(GLuint(9 + c), 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
        glBindVertexArray(0);
        m.count = GLsizei(d.indices.size());
        m.positions.reserve(d.vertices.size());
        for (const MeshVertex& v : d.vertices) m.positions.push_back(v.position);
        m.indices = std::move(d.indices);
        return meshes.emplace(key, std::move(m)).first->second;
    }

    // The GL texture of a picture, uploaded when new or changed; white for none or no pixels.
    GLuint TextureId(const TexturePtr& t, bool* hasAlpha = nullptr) {
        if (hasAlpha) *hasAlpha = false;
        if (!t || !t->hasPixels() || t->width() <= 0 || t->height() <= 0) return white;
        auto found = textures.find(t.get());
        if (found == textures.end()) {
            if (spareTextureEntries.empty()) {
                found = textures.emplace(t.get(), GpuTexture{}).first;
            } else {
                TextureTable::node_type entry = std::move(spareTextureEntries.back());
                spareTextureEntries.pop_back();
                entry.key() = t.get();
                entry.mapped() = GpuTexture{};
                found = textures.insert(std::move(entry)).position;
            }
        }
        GpuTexture& g = found->second;
        if (g.source.lock() != t) {
            // A new picture, or a dead one's address taken again.
            if (g.id) glDeleteTextures(1, &g.id);
            g = {};
            g.source = t;
        }
        if (!g.id) glGenTextures(1, &g.id);
        if (g.revision != t->revision()) {
            glBindTexture(GL_TEXTURE_2D, g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->pixels().data());
            bool point = t->filterMode == Texture::FilterMode::Point;
            GLint wrap = t->wrapMode == Texture::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            g.hasAlpha = false;
            const auto& px = t->pixels();
            for (std::size_t i = 3; i < px.size(); i += 4)
                if (px[i] < 255) {
                    g.hasAlpha = true;
                    break;
                }
            g.revision = t->revision();
        }
        if (hasAlpha) *hasAlpha = g.hasAlpha;
        return g.id;
    }

    void ReleaseDeadTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                auto next = std::next(it);
                if (spareTextureEntries.size() < spareTextureEntries.capacity())
                    spareTextureEntries.push_back(textures.extract(it));
                else
                    textures.erase(it);
                it = next;
            } else {
                ++it;
            }
        }
    }

    const Matrix4& WorldMatrix(const Transform* t) { return worldMatrices.Of(t); }

    void SetCommon(const Matrix4& viewProjection, Color color, float lit, GLuint texture) {
        const Program& p = *program;
        glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, viewProjection.m.data());
        glUniform4f(p.uColor, color.r, color.g, color.b, color.a);
        glUniform1f(p.uLit, lit);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }

    void DrawStream(const Matrix4& mvp, Color color, GLuint texture) {
        if (stream.empty()) return;
        SetCommon(mvp, color, 0, texture);
        glBindVertexArray(streamVao);
        // Streams are in world (or canvas) space already, with their uvs worked out.
        for (int c = 0; c < 4; ++c) glVertexAttrib4f(GLuint(4 + c), c == 0, c == 1, c == 2, c == 3);
        glVertexAttrib4f(8, 1, 1, 0, 0);
        for (int c = 0; c < 3; ++c) glVertexAttrib3f(GLuint(9 + c), c == 0, c == 1, c == 2);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stream.size() * sizeof(StreamVertex)), stream.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(stream.size()));
        ++stats.drawCalls;
        stats.triangles += int(stream.size() / 3);
        if (recording) {
            double px = 0;
            for (std::size_t i = 0; i + 2 < stream.size(); i += 3) {
                auto at = [&](std::size_t k) { return Vector3{stream[k].x, stream[k].y, stream[k].z}; };
                px += std::fabs(TriangleArea(mvp, at(i), at(i + 1), at(i + 2), viewWidth, viewHeight));
            }
            Record(int(stream.size() / 3), px);
        }
        glBindVertexArray(0);
    }

    void Record(int triangles, double pixels) {
        DrawCallRecord r;
        r.triangles = triangles;
        r.pixels = pixels;
        r.blended = glIsEnabled(GL_BLEND) == GL_TRUE;
        r.depthTested = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        calls.push_back(r);
        stats.coveredPixels += pixels;
    }

    void PushQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc, Vector2 ud,
                  Color col) {
        auto v = [&](Vector3 p, Vector2 uv) {
            stream.push_back({p.x, p.y, p.z, 0, 0, -1, uv.x, uv.y, col.r, col.g, col.b, col.a});
        };
        v(a, ua);
        v(b, ub);
        v(c, uc);
        v(a, ua);
        v(c, uc);
        v(d, ud);
    }

    // `heightScale`: how much more than the canvas's height the picture shows (1 or more); the
    // view opens up and down by as much, keeping its width.
    bool SetUpCamera(const Camera& camera, float aspect, float heightScale) {
        Vector3 pos = camera.position();
        Quaternion rot = camera.rotation().Normalized();
        Matrix4 view = Matrix4::View(pos, rot);
        Matrix4 proj;
        float n = std::max(camera.nearClipPlane, 0.001f), f = std::max(camera.farClipPlane, n + 0.01f);
        if (camera.orthographic) {
            float h = std::max(camera.orthographicSize, 0.001f) * heightScale;
            proj = Matrix4::Orthographic(-h * aspect, h * aspect, -h, h, n, f);
        } else {
            float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
            if (heightScale > 1)
                fov = std::min(179.0f, 2 * std::atan(std::tan(fov * kPi / 360) * heightScale) * 180 / kPi);
            proj = Matrix4::Perspective(fov, aspect, n, f);
        }
        viewProjection = proj * view;
        // The planes straight from the matrix's rows: w + x, w - x, w + y, w - y, w + z, w - z.
        for (int i = 0; i < 6; ++i) {
            int axis = i / 2;
            float sign = i % 2 == 0 ? 1.0f : -1.0f;
            std::array<float, 4> pl{};
            for (int c = 0; c < 4; ++c) pl[std::size_t(c)] = viewProjection.at(3, c) + sign * viewProjection.at(axis, c);
            float n = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
            if (n > 1e-9f)
                for (float& v : pl) v /= n;
            frustum[std::size_t(i)] = pl;
        }
        cameraPosition = pos;
        cameraRight = rot * Vector3::Right();
        cameraUp = rot * Vector3::Up();
        cameraForward = rot * Vector3::Forward();
        cameraOrtho = camera.orthographic;
        return true;
    }

    // The radius of a sphere round a unit shape placed by `model`.
    static float BoundingRadius(const Matrix4& model) {
        float r = 0;
        for (int col = 0; col < 3; ++col) {
            Vector3 axis{model.at(0, col), model.at(1, col), model.at(2, col)};
            r = std::max(r, axis.Magnitude());
        }
        return r * 0.8661f;  // half the diagonal of the unit cube, times the longest axis
    }

    // Whether a unit shape placed by `model` may show: its bounding sphere meets the view.
    bool Visible(const Matrix4& model) const {
        Vector3 c = model.MultiplyPoint({0, 0, 0});
        float r = BoundingRadius(model);
        for (const auto& pl : frustum)
            if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
        return true;
    }

    static float Determinant3(const Matrix4& m) {
        return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
               m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
               m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
    }

    float ViewDepth(Vector3 p) const { return Vector3::Dot(p - cameraPosition, cameraForward); }

    // One drawn shape: `size` scales the unit shape placed by `at`.
    void AddItem(const RenderWorld& world, const Renderer& r, const Transform* at, MeshShape shape, Vector3 size,
                 Color tint, const MaterialPtr& mat, const SpriteRenderer* sprite, std::vector<Item>& opaque,
                 std::vector<Item>& blended) {
        AddItem(world, r, WorldMatrix(at) * Matrix4::Scale(size), shape, size, tint, mat, sprite, opaque, blended);
    }
    // The same for the unit shape placed by `model` (`size` is the part of it that is the
    // shape's own, which shapes a capsule); each is culled and sorted on its own, so a mesh
    // renderer's parts are seen, hidden and blended each as what it is.
    void AddItem(const RenderWorld& world, const Renderer& r, const Matrix4& model, MeshShape shape, Vector3 size,
                 Color tint, const MaterialPtr& mat, const SpriteRenderer* sprite, std::vector<Item>& opaque,
                 std::vector<Item>& blended) {
        Item item;
        item.model = model;
        if (!Visible(item.model)) {
            ++stats.culled;
            return;
        }
        float ratio = shape == MeshShape::Capsule ? std::fabs(size.y) / std::max(std::fabs(size.x), 1e-3f) : 0;
        item.mesh = &Mesh(shape, ratio);
        item.flat = shape == MeshShape::Box || shape == MeshShape::Quad || shape == MeshShape::Disc;
        item.material = mat.get();
        item.color = mat ? Multiply(mat->color, tint) : tint;
        if (sprite) {
            TexturePtr pic = world.sprites().Find(sprite->sprite);
            item.texture = pic ? pic : (mat ? mat->mainTexture : nullptr);
        } else if (mat) {
            item.texture = mat->mainTexture;
        }
        if (mat) {
            item.uvScale = mat->mainTextureScale;
            item.uvOffset = mat->mainTextureOffset;
        }
        bool texAlpha = false;
        item.textureName = TextureId(item.texture, &texAlpha);
        item.transparent = sprite || texAlpha || item.color.a < 0.999f;
        // Blended, every one of its fragments would be discarded (below the blend shader's alpha
        // clip): a faded-out mask over the whole view costs a full screen of blending for nothing.
        if (item.transparent && item.color.a < 0.004f) {
            ++stats.culled;
            return;
        }
        // Sprites are flat pictures: lit, they would darken with the sun.
        item.lit = !sprite && !(mat && mat->unlit);
        item.order = r.sortingOrder;
        // Only the box is wound alike all round; a mirroring placement turns its faces inside out.
        // A see-through box shows its far faces through its near ones, so those stay.
        item.cullBack = !item.transparent && shape == MeshShape::Box && Determinant3(item.model) > 0;
        item.viewDepth = ViewDepth(item.model.MultiplyPoint({0, 0, 0}));
        // The shape's own box (flat ones have no thickness), its corners measured along the view.
        item.thin = shape == MeshShape::Quad || shape == MeshShape::Disc;
        const float thick = item.thin ? 0.0f : 0.5f;
        for (int col = 0; col < 3; ++col) {
            Vector3 axis{item.model.at(0, col), item.model.at(1, col), item.model.at(2, col)};
            item.halfDepth += std::fabs(Vector3::Dot(axis, cameraForward)) * (col == 2 ? thick : 0.5f);
        }
        // The sorts need depths that compare: a broken transform's shape goes last.
        if (std::isnan(item.viewDepth)) item.viewDepth = std::numeric_limits<float>::infinity();
        item.collected = int(opaque.size() + blended.size());
        (item.transparent ? blended : opaque).push_back(std::move(item));
    }

    // ---------------------------------------------------------------- what the boxes hide
    // Opaque boxes are laid on a coarse grid of the view: a cell wholly inside a box's outline
    // keeps the depth behind which that box hides everything. An item whose outline lies on cells
    // all hidden nearer than its own nearest depth cannot show a single pixel (every one would
    // fail the depth test), so it is not drawn at all.
    static constexpr int kCell = 16;
    int gridWidth = 0, gridHeight = 0;
    std::vector<float> hiddenBehind;  // per cell; kept between frames
    std::array<Vector2, 8> corners{};
    std::array<Vector2, 9> hull{};

    // The outline of the item's own box on the view, in pixels from the bottom left; false when
    // a corner lies outside the near or far plane (the clipped shape would cover less).
    bool Outline(const Item& it, std::size_t& n) {
        Matrix4 mvp = viewProjection * it.model;
        n = 0;
        for (int i = 0; i < 8; ++i) {
            float z = (i & 4) ? 0.5f : -0.5f;
            if (it.thin && (i & 4)) break;
            if (it.thin) z = 0;
            Vector3 p{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, z};
            auto row = [&](int r) { return mvp.at(r, 0) * p.x + mvp.at(r, 1) * p.y + mvp.at(r, 2) * p.z + mvp.at(r, 3); };
            float x = row(0), y = row(1), cz = row(2), w = row(3);
            if (w <= 1e-4f || cz < -w || cz > w) return false;
            corners[n++] = {(x / w * 0.5f + 0.5f) * viewWidth, (y / w * 0.5f + 0.5f) * viewHeight};
        }
        return true;
    }

    // The convex hull of the outline's corners, counter-clockwise; its corner count.
    std::size_t Hull(std::size_t n) {
        std::sort(corners.begin(), corners.begin() + std::ptrdiff_t(n),
                  [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
        std::array<Vector2, 16> h{};
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            while (k >= 2 && cross(h[k - 2], h[k - 1], corners[i]) <= 0) --k;
            h[k++] = corners[i];
        }
        for (std::size_t i = n - 1, lower = k + 1; i-- > 0;) {
            while (k >= lower && cross(h[k - 2], h[k - 1], corners[i]) <= 0) --k;
            h[k++] = corners[i];
        }
        std::size_t m = k > 1 ? k - 1 : k;
        for (std::size_t i = 0; i < m && i < hull.size(); ++i) hull[i] = h[i];
        return std::min(m, hull.size());
    }

    // Whether the point lies inside the hull by at least `margin` pixels.
    bool InsideHull(std::size_t m, Vector2 p, float margin) const {
        for (std::size_t i = 0; i < m; ++i) {
            Vector2 a = hull[i], b = hull[(i + 1) % m];
            float ex = b.x - a.x, ey = b.y - a.y;
            float len = std::sqrt(ex * ex + ey * ey);
            if (len < 1e-6f) continue;
            if ((ex * (p.y - a.y) - ey * (p.x - a.x)) / len < margin) return false;
        }
        return true;
    }

    void LayOccluders(const std::vector<Item>& opaque) {
        gridWidth = std::max(1, int(std::ceil(viewWidth / kCell)));
        gridHeight = std::max(1, int(std::ceil(viewHeight / kCell)));
        hiddenBehind.assign(std::size_t(gridWidth * gridHeight), std::numeric_limits<float>::infinity());
        for (const Item& it : opaque) {
            if (!it.cullBack) continue;  // opaque boxes only
            std::size_t n = 0;
            if (!Outline(it, n)) continue;
            std::size_t m = Hull(n);
            if (m < 3) continue;
            float x0 = hull[0].x, x1 = x0, y0 = hull[0].y, y1 = y0;
            for (std::size_t i = 1; i < m; ++i) {
                x0 = std::min(x0, hull[i].x);
                x1 = std::max(x1, hull[i].x);
                y0 = std::min(y0, hull[i].y);
                y1 = std::max(y1, hull[i].y);
            }
            if (x1 - x0 < 2 * kCell || y1 - y0 < 2 * kCell) continue;
            const float farthest = it.viewDepth + it.halfDepth;
            int cx0 = std::max(0, int(x0) / kCell), cx1 = std::min(gridWidth - 1, int(x1) / kCell);
            int cy0 = std::max(0, int(y0) / kCell), cy1 = std::min(gridHeight - 1, int(y1) / kCell);
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx) {
                    float& cell = hiddenBehind[std::size_t(cy * gridWidth + cx)];
                    if (cell <= farthest) continue;
                    // A pixel by the edge may be left to a neighbour's triangle: a margin of one.
                    float ax = float(cx * kCell), ay = float(cy * kCell);
                    if (InsideHull(m, {ax, ay}, 1) && InsideHull(m, {ax + kCell, ay}, 1) &&
                        InsideHull(m, {ax, ay + kCell}, 1) && InsideHull(m, {ax + kCell, ay + kCell}, 1))
                        cell = farthest;
                }
        }
    }

    bool Hidden(const Item& it) {
        std::size_t n = 0;
        if (!Outline(it, n) || n == 0) return false;
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (std::size_t i = 1; i < n; ++i) {
            x0 = std::min(x0, corners[i].x);
            x1 = std::max(x1, corners[i].x);
            y0 = std::min(y0, corners[i].y);
            y1 = std::max(y1, corners[i].y);
        }
        x0 = std::max(x0, 0.0f);
        y0 = std::max(y0, 0.0f);
        x1 = std::min(x1, viewWidth - 0.001f);
        y1 = std::min(y1, viewHeight - 0.001f);
        if (x1 < x0 || y1 < y0) return false;
        const float nearest = it.viewDepth - it.halfDepth;
        for (int cy = int(y0) / kCell; cy <= std::min(gridHeight - 1, int(y1) / kCell); ++cy)
            for (int cx = int(x0) / kCell; cx <= std::min(gridWidth - 1, int(x1) / kCell); ++cx)
                if (!(hiddenBehind[std::size_t(cy * gridWidth + cx)] < nearest)) return false;
        return true;
    }

    void DropHidden(std::vector<Item>& items) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (Hidden(items[i])) {
                ++stats.culled;
                continue;
            }
            if (kept != i) items[kept] = std::move(items[i]);
            ++kept;
        }
        items.resize(kept);
    }

    void CollectRenderers(const RenderWorld& world, std::vector<Item>& opaque, std::vector<Item>& blended,
                          std::vector<const RopeRenderer*>& ropes) {
        for (Renderer* r : world.renderers()) {
            if (!r) continue;
            switch (r->kind()) {
                case Renderer::Kind::Mesh: {
                    auto* m = static_cast<MeshRenderer*>(r);
                    AddItem(world, *r, r->transform(), m->shape, m->size, Color::White(), r->sharedMaterial(), nullptr,
                            opaque, blended);
                    if (!m->parts().empty()) {
                        const Matrix4& at = WorldMatrix(r->transform());
                        for (const MeshRenderer::Part& part : m->parts())
                            AddItem(world, *r, at * part.local, part.shape, part.size, Color::White(), part.material,
                                    nullptr, opaque, blended);
                    }
                    break;
                }
                case Renderer::Kind::SkinnedMesh: {
                    auto* m = static_cast<SkinnedMeshRenderer*>(r);
                    if (m->parts.empty()) {
                        const Transform* at = m->rootBone.get() ? m->rootBone.get() : r->transform();
                        AddItem(world, *r, at, m->shape, m->size, Color::White(), r->sharedMaterial(), nullptr, opaque,
                                blended);
                        break;
                    }
                    const auto& slots = r->sharedMaterials();
                    for (const SkinnedMeshRenderer::Part& part : m->parts) {
                        const Transform* bone = part.bone.get();
                        if (!bone) continue;
                        MaterialPtr mat = part.materialSlot >= 0 && std::size_t(part.materialSlot) < slots.size()
                                              ? slots[std::size_t(part.materialSlot)]
                                              : r->sharedMaterial();
                        AddItem(world, *r, bone, part.shape, part.size, Color::White(), mat, nullptr, opaque, blended);
                    }
                    break;
                }
                case Renderer::Kind::Sprite: {
                    auto* s = static_cast<SpriteRenderer*>(r);
                    Vector3 size{s->size.x * (s->flipX ? -1.0f : 1.0f), s->size.y * (s->flipY ? -1.0f : 1.0f), 1};
                    AddItem(world, *r, r->transform(), MeshShape::Quad, size, s->color, r->sharedMaterial(), s, opaque,
                            blended);
                    break;
                }
                case Renderer::Kind::Rope: ropes.push_back(static_cast<RopeRenderer*>(r)); break;
            }
        }
    }

    static bool SameBatch(const Item& a, const Item& b) {
        return a.mesh == b.mesh && a.textureName == b.textureName && a.lit == b.lit && a.cullBack == b.cullBack;
    }

    // Draws items [from, to), all of one mesh, picture and lighting, in one instanced call.
    void DrawBatch(const std::vector<Item>& items, std::size_t from, std::size_t to) {
        const Item& first = items[from];
        instances.clear();
        for (std::size_t i = from; i < to; ++i) {
            const Item& it = items[i];
            Instance in;
            std::copy(it.model.m.begin(), it.model.m.end(), in.model);
            in.color[0] = it.color.r;
            in.color[1] = it.color.g;
            in.color[2] = it.color.b;
            in.color[3] = it.color.a;
            in.uv[0] = it.uvScale.x;
            in.uv[1] = it.uvScale.y;
            in.uv[2] = it.uvOffset.x;
            in.uv[3] = it.uvOffset.y;
            std::array<float, 9> normal = it.model.NormalMatrix();
            std::copy(normal.begin(), normal.end(), in.normal);
            instances.push_back(in);
        }
        GLuint texture = TextureId(first.texture);
        // Opaque: without a picture, the shader that does not sample the white one; with flat
        // faces, the one lit at the corners.
        if (program == &blendProgram || program == &flatBlendProgram) {
            Use(first.lit ? blendProgram : flatBlendProgram);
        } else {
            bool plain = texture == white;
            if (first.flat) Use(plain ? flatPlainProgram : flatProgram);
            else Use(plain ? plainProgram : opaqueProgram);
        }
        SetCommon(viewProjection, Color::White(), first.lit ? 1.0f : 0.0f, texture);
        CullBack(first.cullBack);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(first.mesh->vao);
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_SHORT, nullptr,
                                GLsizei(instances.size()));
        glBindVertexArray(0);
        ++stats.drawCalls;
        stats.triangles += first.mesh->count / 3 * int(instances.size());
        stats.worldItems += int(instances.size());
        if (recording) {
            double px = 0;
            const GpuMesh& mesh = *first.mesh;
            for (std::size_t i = from; i < to; ++i) {
                Matrix4 mvp = viewProjection * items[i].model;
                for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
                    double a = TriangleArea(mvp, mesh.positions[mesh.indices[k]], mesh.positions[mesh.indices[k + 1]],
                                            mesh.positions[mesh.indices[k + 2]], viewWidth, viewHeight);
                    // Faces turned away are dropped before they cover anything.
                    if (!first.cullBack || a > 0) px += std::fabs(a);
                }
            }
            Record(first.mesh->count / 3 * int(to - from), px);
        }
    }

    bool culling = false;
    void CullBack(bool on) {
        if (on == culling) return;
        culling = on;
        if (on) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
    }

    // Runs of alike items go in one call each.
    void DrawItems(const std::vector<Item>& items) {
        for (std::size_t from = 0; from < items.size();) {
            std::size_t to = from + 1;
            while (to < items.size() && SameBatch(items[from], items[to])) ++to;
            DrawBatch(items, from, to);
            from = to;
        }
    }

    // A run of alike items [from, to) of the opaque pass and the depths it spans.
    struct Run {
        std::size_t from = 0, to = 0;
        float nearest = 0, farthest = 0;
        int order = 0;
    };
    std::vector<Run> runs, orderedRuns;  // kept between frames

    // Opaque runs, each moved ahead of the runs that lie wholly behind it, so what the near ones
    // hide fails the depth test before it is shaded. A run never passes one whose depths it
    // shares: where two surfaces meet at one depth, the one drawn later still wins as before, so
    // the picture is the one the plain order draws. The items are sorted alike together.
    void DrawOpaque(const std::vector<Item>& items) {
        runs.clear();
        for (std::size_t from = 0; from < items.size();) {
            Run run;
            run.from = from;
            run.order = items[from].order;
            run.nearest = items[from].viewDepth - items[from].halfDepth;
            run.farthest = items[from].viewDepth + items[from].halfDepth;
            std::size_t to = from + 1;
            while (to < items.size() && items[to].order == run.order && SameBatch(items[from], items[to])) {
                run.nearest = std::min(run.nearest, items[to].viewDepth - items[to].halfDepth);
                run.farthest = std::max(run.farthest, items[to].viewDepth + items[to].halfDepth);
                ++to;
            }
            run.to = to;
            runs.push_back(run);
            from = to;
        }
        orderedRuns.clear();
        for (const Run& run : runs) {
            std::size_t at = orderedRuns.size();
            while (at > 0 && orderedRuns[at - 1].order == run.order && run.farthest < orderedRuns[at - 1].nearest) --at;
            orderedRuns.insert(orderedRuns.begin() + std::ptrdiff_t(at), run);
        }
        for (const Run& run : orderedRuns) DrawBatch(items, run.from, run.to);
        CullBack(false);
    }

    void DrawRope(const RopeRenderer& rope) {
        std::vector<Vector3>& pts = ropePoints;
        rope.WorldPoints(pts);
        if (pts.size() < 2) return;
        MaterialPtr mat = rope.sharedMaterial();
        Color color = mat ? Multiply(mat->color, rope.color) : rope.color;
        stream.clear();
        float along = 0;
        float half = rope.width * 0.5f;
        auto sideAt = [&](std::size_t i) {
            Vector3 t = (pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1]).Normalized();
            Vector3 toEye = cameraOrtho ? -cameraForward : (cameraPosition - pts[i]).Normalized();
            Vector3 s = Vector3::Cross(t, toEye).Normalized();
            if (s.SqrMagnitude() < 0.5f) s = cameraRight;
            return s * half;
        };
        Vector2 scale = mat ? mat->mainTextureScale : Vector2{1, 1};
        Vector2 offset = mat ? mat->mainTextureOffset : Vector2{0, 0};
        auto uv = [&](float u, float v) { return Vector2{u * scale.x + offset.x, v * scale.y + offset.y}; };
        Vector3 prevSide = sideAt(0);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            float seg = Vector3::Distance(pts[i - 1], pts[i]);
            Vector3 side = sideAt(i);
            float v0 = along * rope.textureTiling, v1 = (along + seg) * rope.textureTiling;
            PushQuad(pts[i - 1] - prevSide, pts[i - 1] + prevSide, pts[i] + side, pts[i] - side, uv(0, v0), uv(1, v0),
                     uv(1, v1), uv(0, v1), Color::White());
            along += seg;
            prevSide = side;
        }
        // The offset is already in the stream's coordinates, so the draw adds none.
        DrawStream(viewProjection, color, TextureId(mat ? mat->mainTexture : nullptr));
        ++stats.worldItems;
    }

    void DrawParticles(const ParticleSystem& system) {
        if (system.particleCount() == 0) return;
        stream.clear();
        for (const Particle& p : system.particles()) {
            Vector3 c = system.WorldPosition(p);
            Vector3 r = cameraRight * (p.size * 0.5f), u = cameraUp * (p.size * 0.5f);
            PushQuad(c - r - u, c + r - u, c + r + u, c - r + u, {0, 0}, {1, 0}, {1, 1}, {0, 1}, p.color);
        }
        const Material* mat = system.material.get();
        TexturePtr pic = mat && mat->mainTexture ? mat->mainTexture : softDisc;
        DrawStream(viewProjection, mat ? mat->color : Color::White(), TextureId(pic));
        ++stats.worldItems;
    }

    void DrawWorld(const RenderWorld& world, float aspect, float heightScale) {
        Camera* camera = world.mainCamera();
        if (!camera) return;
        Color bg = camera->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SetUpCamera(*camera, aspect, heightScale);

        opaque.clear();
        blended.clear();
        ropes.clear();
        CollectRenderers(world, opaque, blended, ropes);
        LayOccluders(opaque);
        DropHidden(opaque);
        DropHidden(blended);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        Use(opaqueProgram);
        // Alike items together, each run near to far so the depth test spares what is behind.
        // Ties keep the order of collection, as a stable sort would, with no buffer of its own. The
        // runs are ordered by GL names, which come in the order things are first drawn, and not by
        // address: where memory lands differs from one machine to another (the driver's own
        // threads take some first), and two surfaces that meet at one depth would then swap which
        // of them shows.
        std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.mesh->vao != b.mesh->vao) return a.mesh->vao < b.mesh->vao;
            if (a.textureName != b.textureName) return a.textureName < b.textureName;
            if (a.lit != b.lit) return a.lit < b.lit;
            if (a.cullBack != b.cullBack) return a.cullBack < b.cullBack;
            if (a.viewDepth != b.viewDepth) return a.viewDepth < b.viewDepth;
            return a.collected < b.collected;
        });
        DrawOpaque(opaque);
        // Rope pictures may have holes.
        Use(flatBlendProgram);
        for (const RopeRenderer* rope : ropes) DrawRope(*rope);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        std::sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
            return a.collected < b.collected;
        });
        // Back to front as sorted; neighbours that happen to be alike still share a call.
        DrawItems(blended);
        Use(flatBlendProgram);
        for (ParticleSystem* p : world.particleSystems())
            if (p) DrawParticles(*p);
        glDepthMask(GL_TRUE);
    }

    // ---------------------------------------------------------------- the canvas
    // Widgets over the world, in root space (canvas pixels from the centre, y up).

    // Quads of one picture are gathered and drawn together; a new picture draws what is gathered.
    GLuint canvasTexture = 0;
    Matrix4 canvasProjection;

    void FlushCanvas() {
        if (!stream.empty()) DrawStream(canvasProjection, Color::White(), canvasTexture);
        stream.clear();
    }

    void UseCanvasTexture(GLuint id) {
        if (id != canvasTexture) FlushCanvas();
        canvasTexture = id;
    }

    void PushCanvasVertex(const Widget& w, Vector2 local, Vector2 uv, Color c) {
        Vector2 p = w.ToRoot(local);
        stream.push_back({p.x, p.y, 0, 0, 0, -1, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }

    // A rectangle of the widget's own space with its uv rectangle, as two triangles.
    void PushCanvasRect(const Widget& w, WidgetRect r, WidgetRect uv, Color c) {
        Vector2 lb{r.xMin, r.yMin}, lt{r.xMin, r.yMax}, rt{r.xMax, r.yMax}, rb{r.xMax, r.yMin};
        Vector2 ub{uv.xMin, uv.yMin}, ut{uv.xMin, uv.yMax}, vt{uv.xMax, uv.yMax}, vb{uv.xMax, uv.yMin};
        PushCanvasVertex(w, lb, ub, c);
        PushCanvasVertex(w, lt, ut, c);
        PushCanvasVertex(w, rt, vt, c);
        PushCanvasVertex(w, lb, ub, c);
        PushCanvasVertex(w, rt, vt, c);
        PushCanvasVertex(w, rb, vb, c);
    }

    void DrawSprite(const RenderWorld& world, const UISprite& s, float alpha) {
        float fill = Clamp01(s.fillAmount);
        if (fill <= 0) return;
        UseCanvasTexture(TextureId(world.sprites().Find(s.spriteName)));
        Color c = s.color;
        c.a *= alpha;
        WidgetRect r = s.LocalRect();
        WidgetRect uv{0, 0, 1, 1};
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        switch (s.fillDirection) {
            case FillDirection::Horizontal:
                if (s.invertFill) {
                    r.xMin = lerp(r.xMax, r.xMin, fill);
                    uv.xMin = 1 - fill;
                } else {
                    r.xMax = lerp(r.xMin, r.xMax, fill);
                    uv.xMax = fill;
                }
                PushCanvasRect(s, r, uv, c);
                break;
            case FillDirection::Vertical:
                if (s.invertFill) {
                    r.yMin = lerp(r.yMax, r.yMin, fill);
                    uv.yMin = 1 - fill;
                } else {
                    r.yMax = lerp(r.yMin, r.yMax, fill);
                    uv.yMax = fill;
                }
                PushCanvasRect(s, r, uv, c);
                break;
            case FillDirection::Radial360: {
                if (fill >= 1) {
                    PushCanvasRect(s, r, uv, c);
                    break;
                }
                // A fan from the centre, from the top round clockwise (counter-clockwise when
                // inverted), each ray ending on the rectangle's edge.
                auto edge = [&](float angle) {
                    float dx = std::sin(angle) * (s.invertFill ? -1.0f : 1.0f), dy = std::cos(angle);
                    float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
                    return Vector2{0.5f + dx * k, 0.5f + dy * k};
                };
                auto place = [&](Vector2 t) { return Vector2{lerp(r.xMin, r.xMax, t.x), lerp(r.yMin, r.yMax, t.y)}; };
                int steps = std::max(1, int(std::ceil(fill * 32)));
                Vector2 prev = edge(0);
                for (int i = 1; i <= steps; ++i) {
                    Vector2 next = edge(2 * kPi * fill * float(i) / float(steps));
                    PushCanvasVertex(s, place({0.5f, 0.5f}), {0.5f, 0.5f}, c);
                    PushCanvasVertex(s, place(prev), prev, c);
                    PushCanvasVertex(s, place(next), next, c);
                    prev = next;
                }
                break;
            }
        }
        ++stats.widgets;
    }

    void DrawLabel(const Label& l, float alpha) {
        if (!text || l.text.empty()) return;
        float scale = std::max(letterbox.scale(), 0.05f);
        TextRasterizer::Align align = l.alignment == TextAlignment::Left    ? TextRasterizer::Align::Left
                                    : l.alignment == TextAlignment::Right ? TextRasterizer::Align::Right
                                                                          : TextRasterizer::Align::Center;
        // Drawn at the drawable's own pixel size, so text stays sharp in any window.
        TexturePtr pic = text->Render(l.text, int(std::lround(float(l.fontSize) * scale)), align);
        if (!pic) return;
        UseCanvasTexture(TextureId(pic));
        float w = float(pic->width()) / scale, h = float(pic->height()) / scale;
        WidgetRect r = l.LocalRect();
        Vector2 mid = r.center();
        float x0 = l.alignment == TextAlignment::Left    ? r.xMin
                   : l.alignment == TextAlignment::Right ? r.xMax - w
                                                         : mid.x - w * 0.5f;
        float y0 = mid.y - h * 0.5f;
        Color c = l.color;
        c.a *= alpha;
        PushCanvasRect(l, {x0, y0, x0 + w, y0 + h}, {0, 0, 1, 1}, c);
        ++stats.widgets;
    }

    void DrawCanvas(const RenderWorld& world) {
        if (world.uiRoots().empty()) return;
        // The roots lay out their anchored widgets for this screen (and hit-test them so).
        for (UIRoot* root : world.uiRoots())
            if (root) root->SetScreenSize(float(letterbox.drawableWidth()), float(letterbox.drawableHeight()));
        const float half = letterbox.visibleHeight() * 0.5f;
        canvasProjection = Matrix4::Orthographic(-Letterbox::kCanvasWidth * 0.5f, Letterbox::kCanvasWidth * 0.5f,
                                                 -half, half, -1, 1);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Use(flatBlendProgram);
        stream.clear();
        canvasTexture = 0;
        for (UIRoot* root : world.uiRoots()) {
            if (!root) continue;
            root->DrawList(widgets);
            for (Widget* w : widgets) {
                float alpha = w->FinalAlpha();
                if (alpha <= 0.001f) continue;
                if (auto* s = dynamic_cast<UISprite*>(w)) DrawSprite(world, *s, alpha);
                else if (auto* l = dynamic_cast<Label*>(w)) DrawLabel(*l, alpha);
            }
        }
        FlushCanvas();
        glDepthMask(GL_TRUE);
    }
};

GlesRenderBackend::GlesRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlesRenderBackend::~GlesRenderBackend() {
    if (impl_ && impl_->context) impl_->context->MakeCurrent();
    if (impl_ && impl_->lost) impl_->Release(false);
}

std::unique_ptr<GlesRenderBackend> GlesRenderBackend::Create(RenderSurface& surface,
                                                             std::unique_ptr<TextRasterizer> text) {
    auto impl = std::make_unique<Impl>();
    impl->context = &surface;
    impl->text = std::move(text);
    surface.MakeCurrent();
    if (!impl->Build()) return nullptr;
    return std::unique_ptr<GlesRenderBackend>(new GlesRenderBackend(std::move(impl)));
}

void GlesRenderBackend::ContextLost() {
    impl_->Release(false);
    impl_->lost = true;
}

bool GlesRenderBackend::ContextRestored() {
    impl_->context->MakeCurrent();
    if (!impl_->lost) impl_->Release(true);
    impl_->lost = !impl_->Build();
    if (impl_->lost) Log::Error("Render: the GL objects could not be made again");
    return !impl_->lost;
}

bool GlesRenderBackend::contextLost() const { return impl_->lost; }

void GlesRenderBackend::Draw(const RenderWorld& world) {
    auto start = std::chrono::steady_clock::now();
    Impl& d = *impl_;
    // Nothing can be drawn until the context is back.
    if (d.lost) return;
    d.stats = {};
    d.worldMatrices.NewFrame();
    int w = 0, h = 0;
    d.context->DrawableSize(w, h);
    d.letterbox.Resize(w, h);
    ViewportRect vp = d.letterbox.viewport();
    if (d.recording) d.calls.clear();
    d.viewWidth = float(vp.width);
    d.viewHeight = float(vp.height);

    d.program = nullptr;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    d.culling = false;
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    // GL counts rows from the bottom.
    int glY = h - (vp.y + vp.height);
    // A picture over the whole drawable is cleared once, by the world's own clear (unclipped,
    // which the rasteriser does fastest); otherwise the bars are cleared black first.
    const bool wholeDrawable = vp.x == 0 && glY == 0 && vp.width == w && vp.height == h && world.mainCamera();
    if (!wholeDrawable) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(vp.x, glY, vp.width, vp.height);
    if (!wholeDrawable) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, glY, vp.width, vp.height);
    }
    d.DrawWorld(world, float(vp.width) / float(std::max(vp.height, 1)),
                d.letterbox.visibleHeight() / Letterbox::kCanvasHeight);
    glDisable(GL_SCISSOR_TEST);
    if (d.letterbox.hasSideBars()) {
        d.backdrop.Draw(vp, w, h);
        d.program = nullptr;  // the backdrop used a program of its own
    }
    glViewport(vp.x, glY, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, glY, vp.width, vp.height);
    d.DrawCanvas(world);
    glDisable(GL_SCISSOR_TEST);

    d.ReleaseDeadTextures();
    if (d.text) d.text->EndFrame();
    ++d.frames;
    d.stats.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const RenderStats& GlesRenderBackend::stats() const { return impl_->stats; }
void GlesRenderBackend::RecordCalls(bool on) { impl_->recording = on; }
const std::vector<DrawCallRecord>& GlesRenderBackend::calls() const { return impl_->calls; }
const Letterbox& GlesRenderBackend::letterbox() const { return impl_->letterbox; }
TextRasterizer* GlesRenderBackend::text() { return impl_->text.get(); }
std::uint64_t GlesRenderBackend::frames() const { return impl_->frames; }

void GlesRenderBackend::Finish() const { glFinish(); }

Image GlesRenderBackend::ReadPixels() const {
    Image img;
    impl_->context->DrawableSize(img.width, img.height);
    if (img.width <= 0 || img.height <= 0) return {};
    std::vector<std::uint8_t> bottomFirst(std::size_t(img.width) * std::size_t(img.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    img.rgba.resize(bottomFirst.size());
    std::size_t row = std::size_t(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(bottomFirst.data() + std::size_t(img.height - 1 - y) * row, row, img.rgba.data() + std::size_t(y) * row);
    // The picture is opaque whatever the blending left in the alpha channel.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace vantrell
