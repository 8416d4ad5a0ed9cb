// The README's pictures, drawn the way script/screenshots draws them (the headless screenshot
// mode on the software rasteriser): none may come out blank or one colour. The moments that
// depend on how a run goes are read from a trace of the same seeded run, as the script does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "JsonLine.h"
#include "TestFiles.h"
#include "engine/render/PngFile.h"

namespace fs = std::filesystem;

namespace {

using vantrell::testfiles::ReadFile;
using vantrell::testfiles::TempDir;

constexpr const char* kHold = "4 click MainPanel/GameStartBtn\n6.5 press 360 900\n";
constexpr const char* kStop = "4 click MainPanel/GameStartBtn\n6.5 press 360 900\n9 release\n";

vantrell::testfiles::RunResult RunGame(const TempDir& dir, std::vector<std::string> args) {
    fs::path suppressions = fs::path(VANTRELL_TEST_DATA).parent_path().parent_path() / "script" / "lsan.supp";
    args.insert(args.begin(), {VANTRELL_BINARY, "--headless", "--data-dir", dir / "data"});
    return vantrell::testfiles::RunProgram(
        dir, std::move(args),
        {"SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=suppressions=" + suppressions.string() + ":print_suppressions=0"});
}

// The game time of the first trace line with `ev` whose `key` is `value`, or a negative number.
double FirstTime(const std::string& trace, const std::string& ev, const std::string& key, const std::string& value) {
    std::istringstream lines(ReadFile(trace));
    for (std::string line; std::getline(lines, line);) {
        auto f = jsonline::Parse(line);
        if (f && jsonline::Get(*f, "ev") == ev && jsonline::Get(*f, key) == value) return std::stod(jsonline::Get(*f, "t"));
    }
    return -1;
}

struct Picture {
    const char* name;
    const char* seed;
    // The script's text, empty for the built-in player.
    const char* script;
    std::vector<std::string> extra;
    // A fixed second, or the first trace line to take it after.
    double at;
    const char* ev = nullptr;
    const char* key = nullptr;
    const char* value = nullptr;
};

void PrintTo(const Picture& p, std::ostream* os) { *os << p.name; }

class ReadmePicture : public testing::TestWithParam<Picture> {};

TEST_P(ReadmePicture, IsNeitherBlankNorOneColour) {
    const Picture& p = GetParam();
    TempDir dir;
    std::vector<std::string> play{"--seed", p.seed};
    if (*p.script) play.insert(play.end(), {"--script", dir.Write("play.txt", p.script)});
    else play.push_back("--autoplay");
    play.insert(play.end(), p.extra.begin(), p.extra.end());
    double at = p.at;
    if (p.ev) {
        std::vector<std::string> traced = play;
        traced.insert(traced.end(), {"--duration", "300", "--trace", dir / "trace.jsonl"});
        ASSERT_EQ(RunGame(dir, traced).code, 0);
        double t = FirstTime(dir / "trace.jsonl", p.ev, p.key, p.value);
        ASSERT_GE(t, 0) << "the run never had its " << p.value;
        at += t;
        fs::remove_all(dir / "data");
    }
    std::string png = dir / "shot.png";
    play.insert(play.end(),
                {"--duration", "300", "--size", "180x320", "--screenshot", png, "--at", fmt::format("{:.3f}", at)});
    auto r = RunGame(dir, play);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    vantrell::Image img = vantrell::PngFile::Read(png);
    ASSERT_EQ(img.width, 180);
    ASSERT_EQ(img.height, 320);
    // Colours to 5 bits a channel: a picture needs many of them, and no one colour may fill most
    // of it (a blank, a flat fill or a picture hidden behind one slab fail).
    std::map<unsigned, int> counts;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* px = img.At(x, y);
            counts[unsigned(px[0] >> 3) << 10 | unsigned(px[1] >> 3) << 5 | unsigned(px[2] >> 3)]++;
        }
    int most = 0;
    for (auto& [c, n] : counts) most = std::max(most, n);
    EXPECT_GE(counts.size(), 200u);
    EXPECT_LT(double(most) / double(img.width * img.height), 0.6);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ReadmePicture,
    testing::Values(Picture{"menu", "3", kHold, {"--lang", "zh"}, 3.9},
                    Picture{"menu_en", "3", kHold, {"--lang", "en"}, 3.9},
                    Picture{"run", "3", kHold, {}, 12},
                    Picture{"run_theme2", "3", kHold, {"--theme", "2"}, 12},
                    Picture{"run_theme4", "3", kHold, {"--theme", "4"}, 12},
                    Picture{"tool", "7", "", {}, 0.8, "pickup", "tag", "Tool_Dun"},
                    Picture{"magma", "3", kStop, {}, -0.4, "death", "cause", "Magmat"},
                    Picture{"death", "3", kHold, {}, 0.45, "death", "ev", "death"},
                    Picture{"gameover", "3", kHold, {}, 2, "panel", "name", "OverPanel"},
                    Picture{"skin", "3", "4 click MainPanel/SkinPanelBtn\n", {}, 5},
                    Picture{"settings", "3", "4 click MainPanel/SetPanelBtn\n", {"--lang", "en"}, 5}),
    [](const testing::TestParamInfo<Picture>& info) { return std::string(info.param.name); });

}  // namespace
