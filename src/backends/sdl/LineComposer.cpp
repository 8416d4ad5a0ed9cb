#include "backends/sdl/LineComposer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace vantrell {

namespace {

// 26.6 fixed point to whole pixels, as the library rounds them.
int Floor26(long v) { return int((v & -64) / 64); }
int Ceil26(long v) { return Floor26(v + 63); }

// The library loads glyphs with its light hinting, and the glyphs it draws with colour allowed
// (which changes nothing for a font without colour tables).
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

}  // namespace

struct LineComposer::Impl {
    struct Glyph {
        bool drawable = false;
        // The box from loading alone, which the line's size is worked out from.
        int boxLeft = 0, boxTop = 0, boxWidth = 0, boxRows = 0;
        // The rendered coverage and where it sits.
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<std::uint8_t> coverage;  // width x rows
    };
    struct Size {
        FT_Face face = nullptr;
        hb_font_t* shaper = nullptr;
        int ascent = 0, height = 0, lineskip = 0;
        std::unordered_map<unsigned, Glyph> glyphs;
    };
    struct Placed {
        const Glyph* glyph;
        long x, y;  // 26.6
    };

    FT_Library library = nullptr;
    std::string file;
    int faceIndex = 0;
    std::map<int, Size> sizes;
    hb_buffer_t* buffer = nullptr;
    std::vector<Placed> placed;

    ~Impl() {
        for (auto& [px, s] : sizes) {
            if (s.shaper) hb_font_destroy(s.shaper);
            if (s.face) FT_Done_Face(s.face);
        }
        if (buffer) hb_buffer_destroy(buffer);
        if (library) FT_Done_FreeType(library);
    }

    // The face at one pixel size, set up as the library sets up its font: the same charmap, the
    // size at 72 dpi, the metrics rounded the same way, the shaper loading as the glyphs load.
    Size* SizeFor(int pixelSize) {
        if (auto it = sizes.find(pixelSize); it != sizes.end()) return it->second.face ? &it->second : nullptr;
        Size& s = sizes[pixelSize];
        if (FT_New_Face(library, file.c_str(), faceIndex, &s.face) != 0) {
            s.face = nullptr;
            return nullptr;
        }
        FT_Face face = s.face;
        FT_CharMap found = nullptr;
        for (int i = 0; i < face->num_charmaps && !found; ++i)
            if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 10) found = face->charmaps[i];
        for (int i = 0; i < face->num_charmaps && !found; ++i) {
            FT_CharMap c = face->charmaps[i];
            if ((c->platform_id == 3 && (c->encoding_id == 1 || c->encoding_id == 0)) ||
                (c->platform_id == 2 && c->encoding_id == 1) || c->platform_id == 0)
                found = c;
        }
        if (found) FT_Set_Charmap(face, found);
        if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelSize) * 64, 0, 0) != 0) {
            FT_Done_Face(face);
            s.face = nullptr;
            return nullptr;
        }
        FT_Fixed scale = face->size->metrics.y_scale;
        s.ascent = Ceil26(FT_MulFix(face->ascender, scale));
        s.height = Ceil26(FT_MulFix(face->ascender - face->descender, scale));
        s.lineskip = Ceil26(FT_MulFix(face->height, scale));
        s.shaper = hb_ft_font_create(face, nullptr);
        hb_ft_font_set_load_flags(s.shaper, kLoadFlags);
        // The glyphs of numbers come at once: a number that changes every frame (a distance, a
        // countdown, a count of coins) then never meets a glyph for the first time mid-run.
        for (char c : std::string_view("0123456789 .,:;+-x/%m"))
            if (FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c))) GlyphFor(s, index);
        return &s;
    }

    const Glyph& GlyphFor(Size& s, unsigned index) {
        if (auto it = s.glyphs.find(index); it != s.glyphs.end()) return it->second;
        Glyph& g = s.glyphs[index];
        FT_GlyphSlot slot = s.face->glyph;
        if (FT_Load_Glyph(s.face, index, kLoadFlags) != 0) return g;
        g.boxLeft = slot->bitmap_left;
        g.boxTop = slot->bitmap_top;
        g.boxRows = int(slot->bitmap.rows);
        g.boxWidth = int(slot->bitmap.width);
        if (g.boxLeft == 0 && g.boxTop == 0 && g.boxRows == 0 && g.boxWidth == 0) {
            const FT_Glyph_Metrics& m = slot->metrics;
            int minx = Floor26(m.horiBearingX), maxx = Ceil26(m.horiBearingX + m.width);
            int maxy = Floor26(m.horiBearingY), miny = maxy - Ceil26(m.height);
            g.boxLeft = minx;
            g.boxTop = maxy;
            g.boxRows = maxy - miny;
            g.boxWidth = maxx - minx;
        }
        if (FT_Load_Glyph(s.face, index, kLoadFlags | FT_LOAD_COLOR) != 0) return g;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& b = slot->bitmap;
        if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.num_grays != 256) return g;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(b.width);
        g.rows = g.width == 0 ? 0 : int(b.rows);
        g.coverage.resize(std::size_t(g.width) * std::size_t(g.rows));
        for (int y = 0; y < g.rows; ++y)
            std::copy_n(b.buffer + std::ptrdiff_t(y) * b.pitch, g.width, g.coverage.data() + std::size_t(y * g.width));
        g.drawable = true;
        return g;
    }
};

LineComposer::LineComposer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LineComposer::~LineComposer() = default;

std::unique_ptr<LineComposer> LineComposer::Open(const std::string& fontFile, int faceIndex) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        impl->library = nullptr;
        return nullptr;
    }
    impl->file = fontFile;
    impl->faceIndex = faceIndex;
    FT_Face probe = nullptr;
    if (FT_New_Face(impl->library, fontFile.c_str(), faceIndex, &probe) != 0) return nullptr;
    FT_Done_Face(probe);
    impl->buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(impl->buffer)) return nullptr;
    impl->placed.reserve(64);
    return std::unique_ptr<LineComposer>(new LineComposer(std::move(impl)));
}

bool LineComposer::Compose(std::string_view utf8, int pixelSize, int& width, int& height,
                           std::vector<std::uint8_t>& rgba) {
    Impl& d = *impl_;
    if (utf8.empty() || utf8.find_first_of("\r\n") != std::string_view::npos) return false;
    Impl::Size* size = d.SizeFor(pixelSize);
    if (!size) return false;

    // Shaped as the library shapes a line: left to right, no script named, the whole text.
    hb_buffer_clear_contents(d.buffer);
    hb_buffer_set_direction(d.buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(d.buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(d.buffer, utf8.data(), int(utf8.size()), 0, -1);
    hb_shape(size->shaper, d.buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(d.buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(d.buffer, &count);

    // The pen and the box around every glyph's loaded box, from the baseline one ascent down.
    long x = 0, y = 0;
    int minx = 0, maxx = 0, miny = 0, maxy = size->height;
    d.placed.clear();
    for (unsigned i = 0; i < count; ++i) {
        const Impl::Glyph& g = d.GlyphFor(*size, info[i].codepoint);
        if (!g.drawable) return false;
        long px = x + pos[i].x_offset;
        long py = y + long(size->ascent) * 64 - pos[i].y_offset;
        x += pos[i].x_advance;
        y += pos[i].y_advance;
        d.placed.push_back({&g, px, py});
        int bx = Floor26(px) + g.boxLeft, by = Floor26(py) - g.boxTop;
        minx = std::min(minx, bx);
        maxx = std::max(maxx, bx + g.boxWidth);
        miny = std::min(miny, by);
        maxy = std::max(maxy, by + g.boxRows);
    }
    maxx = std::max(maxx, Floor26(x));
    int w = maxx - minx;
    if (w <= 0) return false;
    int h = std::max(maxy - miny, size->lineskip);
    int xstart = minx < 0 ? -minx : 0, ystart = miny < 0 ? -miny : 0;

    // White ink everywhere; each glyph's coverage OR-ed into the alpha, clipped to the box.
    rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
        rgba[i + 3] = 0;
    }
    for (const Impl::Placed& p : d.placed) {
        const Impl::Glyph& g = *p.glyph;
        int gx = xstart + Floor26(p.x) + g.left, gy = ystart + Floor26(p.y) - g.top;
        for (int row = std::max(0, -gy); row < g.rows && gy + row < h; ++row) {
            const std::uint8_t* src = g.coverage.data() + std::size_t(row) * std::size_t(g.width);
            std::uint8_t* dst = rgba.data() + (std::size_t(gy + row) * std::size_t(w)) * 4 + 3;
            for (int col = std::max(0, -gx); col < g.width && gx + col < w; ++col)
                dst[std::size_t(gx + col) * 4] |= src[col];
        }
    }
    width = w;
    height = h;
    return true;
}

}  // namespace vantrell
