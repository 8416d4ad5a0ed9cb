/*
 * Checks which names Resources agrees to read and where it finds fonts, using a throwaway folder
 * tree. The fixture puts the assets folder beside a file that must stay out of reach, so a name
 * that climbs out would have something real to find. The font test adds a system font folder of
 * its own and points the XDG variables at it through ScopedEnv.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>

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

    // The process id keeps test runs side by side apart. Root must be declared before resources,
    // which is built from it, and its parent is what TearDown removes.
    fs::path root = fs::temp_directory_path() / fmt::format("vantrell-res-{}", getpid()) / "assets";
    Resources resources{root.string()};
};

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheAssetsFolder) {
    // The s suffix keeps the zero byte in the last name; as a plain literal it would end after "a"
    // and be an ordinary name.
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
    // Dots inside a longer name and a colon after more than one letter are allowed. Only the names
    // are judged, so the files need not exist.
    for (const char* path : {"Config/SkinData.xml", "Config/./SkinData.xml", "..x/y", "a/b..", "ab:c"})
        EXPECT_TRUE(Resources::IsSafeRelativePath(path)) << path;

    EXPECT_EQ(resources.FullPath("Config/SkinData.xml"), (root / "Config/SkinData.xml").string());
    EXPECT_EQ(resources.LoadText("Config/SkinData.xml"), "<SkinDatas/>");
    LogCapture log;
    // Missing resources are the caller's to report, with its own message.
    EXPECT_EQ(resources.LoadText("Config/RopeData.xml"), std::nullopt);
    // A folder reads as missing too, without an error.
    EXPECT_EQ(resources.LoadText("Config"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace

namespace {
// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Keeps the name pointer without copying it, so the name must outlive the scope. The old value
    // is copied, since setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, which is not the same as leaving it
        // empty.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

TEST_F(ResourcesTest, FontsAreFoundShippedFirstThenInstalledNeverOutsideTheirFolders) {
    fs::path system = root.parent_path() / "share";
    fs::create_directories(system / "fonts/truetype/family");
    std::ofstream(system / "fonts/truetype/family/installed.ttc") << "font";
    std::ofstream(system / "fonts/truetype/family/both.ttc") << "font";
    fs::create_directories(root / "Fonts");
    std::ofstream(root / "Fonts/both.ttc") << "font";
    std::ofstream(root / "Fonts/shipped.ttf") << "font";
    ScopedEnv dirs("XDG_DATA_DIRS", "relative/ignored:" + system.string());
    // Points at a folder that doesn't exist, so fonts in the user's own data folder can't affect
    // the result.
    ScopedEnv home("XDG_DATA_HOME", (root.parent_path() / "nohome").string());

    struct Case {
        std::string name;
        std::optional<fs::path> found;
    };
    const Case cases[] = {
        {"shipped.ttf", root / "Fonts/shipped.ttf"},
        {"both.ttc", root / "Fonts/both.ttc"},  // the shipped one wins
        {"installed.ttc", system / "fonts/truetype/family/installed.ttc"},
        {"missing.ttc", std::nullopt},
        {"../Config/SkinData.xml", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = resources.FindFont(c.name);
        ASSERT_EQ(found.has_value(), c.found.has_value());
        if (found) {
            // Compared in normal form, so a different spelling of the same path still matches.
            EXPECT_EQ(fs::path(*found).lexically_normal(), c.found->lexically_normal());
        }
    }
    // The system search on its own doesn't look in the assets' Fonts folder.
    EXPECT_EQ(Resources::FindSystemFont("shipped.ttf"), std::nullopt);
}
