#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/host/Resources.h"

using namespace vantrell;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "Config");
        std::ofstream(root / "Config/SkinData.xml") << "<SkinDatas/>";
        std::ofstream(root.parent_path() / "secret.txt") << "outside";
    }
    void TearDown() override { fs::remove_all(root.parent_path()); }

    fs::path root = fs::temp_directory_path() / fmt::format("vantrell-res-{}", getpid()) / "assets";
    Resources resources{root.string()};
};

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheAssetsFolder) {
    const std::string refused[] = {"",          "..",        "a/../b", "/etc/passwd", "..\\x", "Config\\..\\..\\x",
                                   "\\x",       "C:/x",      "../secret.txt",          "Config/..", "a\0b"s};
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::IsSafeRelativePath(path));
        EXPECT_EQ(resources.FullPath(path), std::nullopt);
        LogCapture log;
        EXPECT_EQ(resources.LoadText(path), std::nullopt);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    }
}

TEST_F(ResourcesTest, LoadsFilesUnderTheRoot) {
    for (const char* path : {"Config/SkinData.xml", "Config/./SkinData.xml", "..x/y", "a/b..", "ab:c"})
        EXPECT_TRUE(Resources::IsSafeRelativePath(path)) << path;

    EXPECT_EQ(resources.FullPath("Config/SkinData.xml"), (root / "Config/SkinData.xml").string());
    EXPECT_EQ(resources.LoadText("Config/SkinData.xml"), "<SkinDatas/>");
    LogCapture log;
    // Missing resources are the caller's to report, with its own message.
    EXPECT_EQ(resources.LoadText("Config/RopeData.xml"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Config"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
