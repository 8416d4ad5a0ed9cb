/*
 * Turns text into textures through a shared 2D canvas in the page and caches them by text, size
 * and alignment. Render answers from the cache when it can; otherwise it has the page draw the
 * text, copies the pixels out and uploads them as a new texture. EndFrame advances the frame
 * counter that Render stamps on entries, and drops those left unused too long.
 */
#include "backends/web/WebTextRasterizer.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace vantrell {

namespace {

// Draws the text white on a clear 2D canvas, lines broken at '\n' and aligned among
// themselves; returns its RGBA pixels (the caller frees them) and the size, or null.
EM_JS(unsigned char*, vantrell_text_draw, (const char* utf8, int size, int align, int* outW, int* outH), {
    var text = UTF8ToString(utf8);
    var lines = text.split("\n");
    if (!Module.vantrellTextCanvas) Module.vantrellTextCanvas = document.createElement("canvas");
    var canvas = Module.vantrellTextCanvas;
    var g = canvas.getContext("2d", {willReadFrequently: true});
    var font = size + "px sans-serif";
    g.font = font;
    var width = 1;
    for (var i = 0; i < lines.length; ++i) width = Math.max(width, Math.ceil(g.measureText(lines[i]).width));
    var lineHeight = Math.ceil(size * 1.2);
    var w = width + 2, h = lineHeight * lines.length;
    canvas.width = w;
    canvas.height = h;
    g = canvas.getContext("2d", {willReadFrequently: true});
    g.clearRect(0, 0, w, h);
    g.font = font;
    g.fillStyle = "#ffffff";
    g.textBaseline = "middle";
    g.textAlign = align == 0 ? "left" : align == 2 ? "right" : "center";
    var x = align == 0 ? 1 : align == 2 ? w - 1 : w / 2;
    for (var i = 0; i < lines.length; ++i) g.fillText(lines[i], x, lineHeight * (i + 0.5));
    var pixels = g.getImageData(0, 0, w, h).data;
    var out = _malloc(pixels.length);
    if (!out) return 0;
    HEAPU8.set(pixels, out);
    HEAP32[outW >> 2] = w;
    HEAP32[outH >> 2] = h;
    return out;
});

}  // namespace

TexturePtr WebTextRasterizer::Render(std::string_view utf8, int pixelSize, Align align) {
    if (utf8.empty()) return nullptr;
    // Clamped before the key is built, so requests for 600 and 900 share the one picture drawn at
    // 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_tuple(std::string(utf8), pixelSize, int(align));
    if (auto it = cache_.find(key); it != cache_.end()) {
        // A hit renews the stamp, which is what keeps text that is shown every frame in the cache.
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    int w = 0, h = 0;
    std::string text(utf8);
    unsigned char* drawn = vantrell_text_draw(text.c_str(), pixelSize, int(align), &w, &h);
    // On failure the script returns null and leaves both sizes at 0. Freeing null is harmless, and
    // nothing is cached, so the next request tries again.
    if (!drawn || w <= 0 || h <= 0) {
        std::free(drawn);
        Log::Warningf("Text: cannot draw \"{}\"", text);
        return nullptr;
    }
    // The canvas gives colours multiplied by nothing: white with the coverage in alpha, as the
    // renderer expects of a text picture.
    std::vector<std::uint8_t> pixels(drawn, drawn + std::size_t(w) * std::size_t(h) * 4);
    std::free(drawn);
    // Clear pixels read back from the canvas as black with zero alpha. Setting every colour to
    // white and leaving alpha alone prevents dark fringes where filtering blends the edge of a
    // glyph with its surroundings.
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    auto tex = Texture::Create("text:" + text, w, h);
    tex->wrapMode = Texture::WrapMode::Clamp;
    tex->SetPixels(std::move(pixels));
    cache_[key] = {tex, frame_};
    return tex;
}

void WebTextRasterizer::EndFrame(int frames) {
    ++frame_;
    // With frames at 120, an entry last used at frame 10 survives while the counter is at 130 and
    // goes when it reaches 131. A stamp is never ahead of the counter, so the unsigned subtraction
    // cannot wrap.
    std::erase_if(cache_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > std::uint64_t(frames); });
}

}  // namespace vantrell
