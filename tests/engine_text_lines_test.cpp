// The line composer draws label text to the very pixels the font library draws: every text the
// game shows in a line, and a few that stretch the box (marks below the baseline and above the
// capitals, a lone space, a glyph the font lacks), at the sizes the labels use on a phone and in
// a small window, in every alignment. A picture that differs by one byte from the library's would
// change what the player sees the moment the composer takes over.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "backends/sdl/LineComposer.h"
#include "backends/sdl/TextRenderer.h"
#include "engine/host/Resources.h"

using namespace vantrell;

namespace {

struct Drawn {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The library's own picture, as TextRenderer has it drawn.
Drawn LibraryLine(TTF_Font* font, const std::string& text, int size, int align) {
    Drawn d;
    TTF_SetFontSize(font, size);
    TTF_SetFontWrappedAlign(font, align);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!drawn) return d;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    d.width = rgba->w;
    d.height = rgba->h;
    d.rgba.resize(std::size_t(rgba->w * rgba->h * 4));
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(d.rgba.data() + std::size_t(y * rgba->w * 4),
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y * rgba->pitch),
                    std::size_t(rgba->w * 4));
    SDL_FreeSurface(rgba);
    return d;
}

}  // namespace

TEST(LineComposer, DrawsEveryLineToTheLibrarysPixels) {
    std::string file = TextRenderer::DefaultFont();
    ASSERT_FALSE(file.empty()) << "the desktop font is missing";
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 24, 0);
    ASSERT_NE(font, nullptr);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    auto composer = LineComposer::Open(file);
    ASSERT_NE(composer, nullptr);

    const std::vector<std::string> texts = {
        "0 m", "7 m", "128 m", "1049 m", "20000 m", "08:54", "00:00", "50", "x3", "+1",
        "Vantrell", "Tap to Play", "Best", "Wygj,.;!?", "AVA To", " ", "a b", "|",
        "距离最佳 12 m", "数据有误", "最佳", "免费领取", "资源加载错误：", "金币 x 120",
        "a\xF0\x9F\x9B\xB8",  // a glyph the font does not have: its empty box
    };
    int compared = 0;
    for (int size : {12, 18, 22, 28, 32, 36, 44, 56, 64, 80, 96})
        for (const std::string& text : texts)
            for (int align : {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT}) {
                Drawn want = LibraryLine(font, text, size, align);
                Drawn got;
                bool composed = composer->Compose(text, size, got.width, got.height, got.rgba);
                ASSERT_TRUE(composed) << "\"" << text << "\" at " << size;
                ASSERT_EQ(got.width, want.width) << "\"" << text << "\" at " << size;
                ASSERT_EQ(got.height, want.height) << "\"" << text << "\" at " << size;
                ASSERT_TRUE(got.rgba == want.rgba) << "\"" << text << "\" at " << size << " differs";
                ++compared;
            }
    EXPECT_GT(compared, 0);

    // What is not one line is left to the library.
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    EXPECT_FALSE(composer->Compose("Best\n120 m", 32, w, h, px));
    EXPECT_FALSE(composer->Compose("", 32, w, h, px));
    TTF_CloseFont(font);
    TTF_Quit();
}

// A distance that changes every frame is drawn over pictures of texts gone by; each must come out
// as a picture drawn afresh would, whatever size the picture had before.
TEST(TextRendererTest, PicturesDrawnOverForNewTextsMatchFreshOnes) {
    auto cycling = TextRenderer::Open();
    auto fresh = TextRenderer::Open();
    ASSERT_NE(cycling, nullptr) << "the desktop font is missing";
    std::vector<const Texture*> seen;
    for (int metres : {7, 1049, 20000, 8, 99, 123456, 5, 640, 3, 77777, 12, 4}) {
        std::string text = std::to_string(metres) + " m";
        int size = metres % 2 ? 64 : 28;
        TexturePtr got = cycling->Render(text, size);
        TexturePtr want = fresh->Render(text, size);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->width(), want->width()) << text;
        EXPECT_EQ(got->height(), want->height()) << text;
        EXPECT_TRUE(got->pixels() == want->pixels()) << text;
        seen.push_back(got.get());
        got.reset();
        cycling->EndFrame();
        cycling->EndFrame();
    }
    // A handful of pictures served all twelve texts.
    std::sort(seen.begin(), seen.end());
    EXPECT_LT(std::unique(seen.begin(), seen.end()) - seen.begin(), 6);
}
