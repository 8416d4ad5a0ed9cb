/*
 * Draws texts into textures and keeps them in a cache keyed by text, size and alignment. On a
 * miss, Render draws into the shared buffer drawn_, by the composer or else by SDL_ttf, then
 * copies the pixels into a reused texture or a new one. Entries are stamped with frame_, which
 * EndFrame advances as it retires old ones, so it belongs once after each frame's Render calls.
 * Retired textures and map nodes feed later misses.
 */
#include "backends/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/host/Resources.h"

namespace vantrell {

namespace {

// Decodes one code point; malformed bytes come out as U+FFFD, one byte at a time.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    auto b = [&](std::size_t k) { return std::uint8_t(s[k]); };
    std::uint8_t c = b(i);
    // The lead byte's high bits tell how many bytes follow: 0xC3 gives 1, 0xE4 gives 2. A stray
    // continuation byte gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Plain ASCII leaves here as itself. A sequence cut off by the end of the text consumes one
    // byte, which keeps b() within the view.
    if (extra <= 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return extra == 0 ? c : 0xFFFD;
    }
    // Keeps only the lead byte's payload bits. For C3 A9 that is 3, and the loop makes it 3 * 64 +
    // 0x29 = 0xE9.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        std::uint8_t cc = b(i + std::size_t(k));
        if ((cc >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

}  // namespace

std::string TextRenderer::DefaultFont() { return Resources::FindSystemFont(Resources::kTextFont).value_or(""); }

std::unique_ptr<TextRenderer> TextRenderer::Open(const std::string& fontFile, int faceIndex) {
    std::unique_ptr<TextRenderer> t(new TextRenderer());
    if (TTF_Init() != 0) {
        Log::Errorf("Text: cannot start the font library: {}", TTF_GetError());
        return nullptr;
    }
    // Set only once TTF_Init has succeeded, so the destructor of a half-opened renderer calls
    // TTF_Quit exactly when it is owed.
    t->ownsTtf_ = true;
    // The 24 is only a starting size: DrawWithLibrary sets the size it needs before each drawing.
    t->font_ = TTF_OpenFontIndex(fontFile.c_str(), 24, faceIndex);
    if (!t->font_) {
        Log::Errorf("Text: cannot open the font \"{}\": {}", fontFile, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(static_cast<TTF_Font*>(t->font_), TTF_HINTING_LIGHT);
    // Without it every text is drawn by the library, which allocates as it draws.
    t->composer_ = LineComposer::Open(fontFile, faceIndex);
    t->spareTextures_.reserve(kSpare);
    t->spareEntries_.reserve(kSpare);
    return t;
}

TextRenderer::~TextRenderer() {
    cache_.clear();
    // The font has to be closed before TTF_Quit shuts the library down.
    if (font_) TTF_CloseFont(static_cast<TTF_Font*>(font_));
    if (ownsTtf_) TTF_Quit();
}

bool TextRenderer::HasGlyphs(std::string_view utf8) const {
    auto* font = static_cast<TTF_Font*>(font_);
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n' || cp == '\r') continue;
        // Malformed bytes decode to U+FFFD, so they count as a missing glyph even in a font that
        // has one for it.
        if (cp == 0xFFFD || !TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

bool TextRenderer::DrawWithLibrary(std::string_view utf8, int pixelSize, Align align, int& width, int& height,
                                   std::vector<std::uint8_t>& pixels) {
    auto* font = static_cast<TTF_Font*>(font_);
    TTF_SetFontSize(font, pixelSize);
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    // SDL_ttf wants a terminated string, which a view does not promise.
    std::string text(utf8);
    // A wrap width of 0 breaks lines only at newlines, never to fit a width.
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    if (!drawn) {
        Log::Warningf("Text: cannot draw \"{}\": {}", text, TTF_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    pixels.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may be wider than its w * 4 bytes of pixels,
    // while the output has no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
                    std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

TexturePtr TextRenderer::TakeSpare(std::size_t bytes) {
    if (spareTextures_.empty()) return nullptr;
    // Searches from the back, so the most recently added texture with enough room wins.
    auto fits = std::find_if(spareTextures_.rbegin(), spareTextures_.rend(),
                             [&](const TexturePtr& t) { return t->pixels().capacity() >= bytes; });
    // base() points one past the element a reverse iterator stands for, hence the step back. When
    // none is large enough the last is taken anyway, and its pixels have to grow.
    auto at = fits != spareTextures_.rend() ? std::prev(fits.base()) : std::prev(spareTextures_.end());
    TexturePtr t = std::move(*at);
    spareTextures_.erase(at);
    return t;
}

TexturePtr TextRenderer::TakeLeastRecent() {
    // Never one drawn this frame (its quads may still be waiting to be drawn with its pixels)
    // or the one before.
    auto oldest = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        const Entry& e = it->second;
        // At frame 10, entries used in frames 9 and 10 are passed over and 8 is the newest
        // eligible. A use count above 1 means someone outside the cache still holds the picture.
        if (e.lastUsed + 1 >= frame_ || !e.texture || e.texture.use_count() != 1) continue;
        if (oldest == cache_.end() || e.lastUsed < oldest->second.lastUsed) oldest = it;
    }
    if (oldest == cache_.end()) return nullptr;
    // Moved out before the node is stored, so a spare entry doesn't keep a reference to the
    // texture.
    TexturePtr t = std::move(oldest->second.texture);
    if (spareEntries_.size() < kSpare)
        spareEntries_.push_back(cache_.extract(oldest));
    else
        cache_.erase(oldest);
    return t;
}

TexturePtr TextRenderer::Render(std::string_view utf8, int pixelSize, Align align) {
    if (utf8.empty()) return nullptr;
    // Clamped before the lookup, so requests for 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = cache_.find(KeyView{utf8, pixelSize, int(align)}); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    // Once per text and size, as a text is drawn anew only when it changes.
    if (!HasGlyphs(utf8)) Log::Warningf("Text: the font has no glyph for part of \"{}\"", utf8);
    // One line has nothing to align within itself: the composer draws it as the library would.
    int w = 0, h = 0;
    // With no composer, or when it declines the text, the library draws into the same buffer.
    bool composed = composer_ && composer_->Compose(utf8, pixelSize, w, h, drawn_);
    if (!composed && !DrawWithLibrary(utf8, pixelSize, align, w, h, drawn_)) return nullptr;
    // Four bytes a pixel: 100 by 30 needs 12000. Only this many are copied below, so drawn_ may be
    // longer than the picture.
    std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    TexturePtr tex = TakeSpare(bytes);
    // Taking a picture out of the cache is the second choice, since its text has to be drawn again
    // if it is asked for later.
    if (!tex) tex = TakeLeastRecent();
    if (tex) {
        std::vector<std::uint8_t>& pixels = tex->Repaint(w, h);
        std::copy_n(drawn_.data(), bytes, pixels.data());
    } else {
        tex = Texture::Create({}, w, h);
        tex->SetPixels(std::vector<std::uint8_t>(drawn_.begin(), drawn_.begin() + std::ptrdiff_t(bytes)));
    }
    tex->name.assign("text:");
    tex->name.append(utf8);
    tex->wrapMode = Texture::WrapMode::Clamp;
    // A node outside the map lets its key be changed, and assign can reuse the string's room. The
    // lookup above missed, so the insert finds no equal key.
    if (!spareEntries_.empty()) {
        Cache::node_type entry = std::move(spareEntries_.back());
        spareEntries_.pop_back();
        entry.key().text.assign(utf8);
        entry.key().size = pixelSize;
        entry.key().align = int(align);
        entry.mapped() = {tex, frame_};
        cache_.insert(std::move(entry));
    } else {
        cache_.emplace(Key{std::string(utf8), pixelSize, int(align)}, Entry{tex, frame_});
    }
    return tex;
}

void TextRenderer::EndFrame(int frames) {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // With frames at 120, an entry last used in frame 10 stays while frame_ is up to 130 and
        // goes at 131.
        if (frame_ - it->second.lastUsed <= std::uint64_t(frames)) {
            ++it;
            continue;
        }
        // Taken first, because extracting or erasing the entry leaves `it` unusable for stepping
        // on.
        auto next = std::next(it);
        // Only a picture nothing else holds may be drawn over for another text.
        TexturePtr tex = std::move(it->second.texture);
        // The count is 1 only because the entry's reference was moved into tex. A picture still
        // held elsewhere is just dropped here and lives on with its holder.
        if (tex && tex.use_count() == 1 && spareTextures_.size() < kSpare) spareTextures_.push_back(std::move(tex));
        if (spareEntries_.size() < kSpare)
            spareEntries_.push_back(cache_.extract(it));
        else
            cache_.erase(it);
        it = next;
    }
}

}  // namespace vantrell
