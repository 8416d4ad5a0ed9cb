/*
 * Checks how the cloth and rope catalogues are read from XML and how the resource loader treats
 * paths, pictures and number lists. A fixture test writes files under a temporary assets folder,
 * binds an engine holding that folder to the ResourcesManager singleton, and asks a catalogue
 * manager for an id. That lookup reads and parses the file, and the test compares the resulting
 * map and the captured log lines. The binding belongs to the whole process, so it has to exist
 * before the first lookup and be undone before the engine goes. The last tests read the shipped
 * assets instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/GameData.h"
#include "data/ResourcesManager.h"
#include "engine/core/Log.h"
#include "engine/host/Resources.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

// An assets folder of small fixtures, bound as the resources the catalogues are read from.
class CatalogueTest : public testing::Test {
protected:
    // Leftovers of an earlier run are removed first, so a test sees just the files it writes
    // itself. The bind comes last because the engine must already hold its Resources when a
    // manager reads through it.
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "Config");
        engine.SetResources(std::make_unique<Resources>(root.string()));
        ResourcesManager::Instance()->Bind(&engine);
    }
    // The unbind runs while the engine member still exists, so the singleton is not left pointing
    // at a destroyed engine. The parent folder is removed, not just root, because one test writes
    // a file beside the assets.
    void TearDown() override {
        ResourcesManager::Instance()->Unbind(&engine);
        fs::remove_all(root.parent_path());
    }
    // Binary mode puts the bytes on disk exactly as given, which the byte-order mark and the line
    // numbers in the expected errors rely on. A second call with the same path replaces the file.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    // The process id keeps test processes that run side by side out of each other's files. The
    // extra "assets" level gives each process a folder of its own outside the assets but still
    // inside what TearDown removes.
    fs::path root = fs::temp_directory_path() / fmt::format("vantrell-cat-{}", getpid()) / "assets";
    Engine engine;
};

std::string Cloths(const std::string& entries) { return "<SkinDatas>\n" + entries + "</SkinDatas>\n"; }
// One entry on one line, with the cloth type 0. The prefab name goes in unescaped, so a name that
// needs an entity has to be written out by hand, as the "a&amp;b" case does.
std::string Cloth(int id, const std::string& prefab, int price) {
    return fmt::format("  <SkinData ID=\"{}\" PrefabName=\"{}\" UnlockDiamondNum=\"{}\" SkinType=\"0\"/>\n", id, prefab,
                       price);
}

// id -> "prefab:price:type"
std::map<int, std::string> Summary(const std::map<int, SkinData>& dic) {
    std::map<int, std::string> out;
    for (auto& [id, d] : dic) {
        // The map key and the id inside the entry are stored separately; a manager that filed an
        // entry under another id would fail here.
        EXPECT_EQ(id, d.ID());
        out[id] = fmt::format("{}:{}:{}", d.PrefabName(), d.UnlockDiamondNum(), d.SkinType());
    }
    return out;
}

// What is sound is read; each bad entry is skipped with an error line naming the file and the
// entry's line; a file that does not parse leaves the catalogue empty.
TEST_F(CatalogueTest, ClothCatalogueFixtures) {
    struct Case {
        const char* name;
        std::string xml;
        std::map<int, std::string> expected;
        // The size of this list is also the exact number of error lines expected, so a case with
        // no fragments demands a log without errors.
        std::vector<std::string> errors;  // fragments, one error line each
    };
    const std::string a = Cloth(0, "a", 0), b = Cloth(1, "b", 10), c = Cloth(2, "c", 20);
    // Where a bad second entry is reported with its line, that line is 3: root on 1, the sound
    // entry on 2. A bad entry costs just itself, so {0, 2} remains when entry 1 lacks its
    // PrefabName. A price of 3000000000 is above 2147483647 and is refused rather than wrapped.
    // Text that does not parse gives two error lines, the general loading line and one with the
    // parser's reason, and this holds for an empty file as well.
    const Case cases[] = {
        {"three entries", Cloths(a + b + c), {{0, "a:0:0"}, {1, "b:10:0"}, {2, "c:20:0"}}, {}},
        {"declaration, byte-order mark and comments",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- cloths -->\n" +
             Cloths(a + "  <!-- the blue one -->\n" + b),
         {{0, "a:0:0"}, {1, "b:10:0"}}, {}},
        {"the first of two equal ids stays", Cloths(a + b + Cloth(1, "late", 99)), {{0, "a:0:0"}, {1, "b:10:0"}}, {}},
        {"another element between entries", Cloths(a + "  <Note ID=\"1\"/>\n" + b), {{0, "a:0:0"}, {1, "b:10:0"}}, {}},
        {"a gap in the ids", Cloths(a + b + Cloth(3, "d", 30)), {{0, "a:0:0"}, {1, "b:10:0"}, {3, "d:30:0"}}, {}},
        {"entities in a name", Cloths("  <SkinData ID=\"0\" PrefabName=\"a&amp;b\" UnlockDiamondNum=\"0\" SkinType=\"0\"/>\n"),
         {{0, "a&b:0:0"}}, {}},
        {"missing attribute",
         Cloths(a + "  <SkinData ID=\"1\" UnlockDiamondNum=\"5\" SkinType=\"0\"/>\n" + c),
         {{0, "a:0:0"}, {2, "c:20:0"}}, {"Config/SkinData: skipped the <SkinData> entry at line 3 (ID \"1\"): it has no \"PrefabName\""}},
        {"number that is not decimal",
         Cloths(a + "  <SkinData ID=\"0x1\" PrefabName=\"b\" UnlockDiamondNum=\"5\" SkinType=\"0\"/>\n" + c),
         {{0, "a:0:0"}, {2, "c:20:0"}}, {"line 3 (ID \"0x1\"): \"ID\" is \"0x1\", not a decimal integer"}},
        {"price beyond int32",
         Cloths(a + "  <SkinData ID=\"1\" PrefabName=\"b\" UnlockDiamondNum=\"3000000000\" SkinType=\"0\"/>\n"),
         {{0, "a:0:0"}}, {"\"UnlockDiamondNum\" is \"3000000000\""}},
        {"negative price", Cloths(a + Cloth(1, "b", -5)), {{0, "a:0:0"}}, {"the price -5 is negative"}},
        {"negative id", Cloths(a + Cloth(-1, "b", 5)), {{0, "a:0:0"}}, {"the id -1 is negative"}},
        {"a rope in the cloth file",
         Cloths(a + "  <SkinData ID=\"1\" PrefabName=\"b\" UnlockDiamondNum=\"5\" SkinType=\"2\"/>\n"),
         {{0, "a:0:0"}}, {"SkinType 2 is a rope in the cloth catalogue"}},
        {"stray text", Cloths(a + "  oops\n" + b), {{0, "a:0:0"}, {1, "b:10:0"}}, {"stray text at line 2"}},
        {"not well-formed", Cloths(a + "  <SkinData ID=\"1\"\n"), {},
         {"加载资源没成功，请检查路径：Config/SkinData", "Config/SkinData: not well-formed XML, line"}},
        {"no root element of that name", "<RopeDatas>" + a + "</RopeDatas>", {}, {"no <SkinDatas> element"}},
        {"no entries", "<SkinDatas/>", {}, {"<SkinDatas> holds no entries"}},
        {"empty file", "", {}, {"加载资源没成功，请检查路径：Config/SkinData", "No document element"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Write("Config/SkinData.xml", k.xml);
        // A fresh manager per case starts with an empty map; a reused one would keep the entries
        // of the case before, since later reads add to what is held.
        SkinDataManager manager;
        LogCapture log;
        // Called for its side effect: asking an empty map for an id makes the manager read the
        // file. The returned pointer does not matter here.
        manager.GetSkinData(0);
        EXPECT_EQ(Summary(manager.m_SkinDataDic), k.expected);
        // Contains finds a fragment anywhere among the errors, so the exact count is what catches
        // an extra, unexpected line.
        ASSERT_EQ(log.Count(LogLevel::Error), int(k.errors.size()));
        for (const std::string& fragment : k.errors) EXPECT_TRUE(log.Contains(LogLevel::Error, fragment)) << fragment;
    }
}

// The mirror of the cloth rule: type 0 is refused in the rope file, while 1 and even -3 are kept
// as read. The <SkinData> element is passed over without an error, which is why one error line is
// expected for two entries left out.
TEST_F(CatalogueTest, RopeCatalogueRefusesCloths) {
    Write("Config/RopeData.xml",
          "<RopeDatas>\n"
          "  <RopeData ID=\"0\" PrefabName=\"r0\" UnlockDiamondNum=\"0\" SkinType=\"1\"/>\n"
          "  <RopeData ID=\"1\" PrefabName=\"r1\" UnlockDiamondNum=\"9\" SkinType=\"0\"/>\n"
          "  <RopeData ID=\"2\" PrefabName=\"r2\" UnlockDiamondNum=\"9\" SkinType=\"-3\"/>\n"
          "  <SkinData ID=\"3\" PrefabName=\"c\" UnlockDiamondNum=\"9\" SkinType=\"1\"/>\n"
          "</RopeDatas>\n");
    RopeDataManager ropes;
    LogCapture log;
    // This lookup does the reading, so it has to come before the map and the log are examined.
    ASSERT_NE(ropes.GetSkinData(0), nullptr);
    EXPECT_EQ(Summary(ropes.m_SkinDataDic), (std::map<int, std::string>{{0, "r0:0:1"}, {2, "r2:9:-3"}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Config/RopeData: skipped the <RopeData> entry at line 3"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Ids 0 and 2 are held, and counting from 0 stops at the gap at 1, so the answer is 1 and not
    // the map's size of 2.
    EXPECT_EQ(ropes.CountFromZero(), 1);
}

TEST_F(CatalogueTest, AnIdTheMapLacksReadsTheDocumentAgain) {
    Write("Config/SkinData.xml", Cloths(Cloth(0, "a", 0) + Cloth(1, "b", 1) + Cloth(2, "c", 2)));
    SkinDataManager manager;
    ASSERT_NE(manager.GetSkinData(0), nullptr);
    EXPECT_EQ(manager.m_SkinDataDic.size(), 3u);

    // The map answers ids it holds without reading the file; an id it lacks reads it again.
    Write("Config/SkinData.xml", Cloths(Cloth(0, "new", 5) + Cloth(7, "h", 70)));
    // The new file no longer has id 2, yet the lookup returns the earlier entry and the size stays
    // 3, which shows that the file was not opened for it.
    const SkinData* two = manager.GetSkinData(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->PrefabName(), "c");
    EXPECT_EQ(manager.m_SkinDataDic.size(), 3u);
    // Id 7 is not held, so the file is read again and its entries are merged in. 7 arrives with
    // price 70, while 0 keeps "a" although the file now says "new".
    const SkinData* seven = manager.GetSkinData(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->UnlockDiamondNum(), 70);
    EXPECT_EQ(manager.GetSkinData(0)->PrefabName(), "a");  // read earlier, kept
    EXPECT_EQ(manager.GetSkinData(9), nullptr);
    // The map now holds 0, 1, 2 and 7; the run from 0 ends after 2, giving 3.
    EXPECT_EQ(manager.CountFromZero(), 3);
}

TEST_F(CatalogueTest, AMissingCatalogueStaysEmptyWithThePathInTheLine) {
    SkinDataManager manager;
    LogCapture log;
    EXPECT_EQ(manager.GetSkinData(0), nullptr);
    EXPECT_TRUE(manager.m_SkinDataDic.empty());
    // A file that is not there gives one line of any level, whereas an empty file gives a second
    // one from the parser.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "加载资源没成功，请检查路径：Config/SkinData");
}

TEST_F(CatalogueTest, ResourcePathsStayInsideTheAssets) {
    Write("Config/notes.txt", "hello");
    // Two pictures and a file that only calls itself one.
    fs::create_directories(root / "Tex");
    // Two pixels of four bytes each, the second with alpha 128, so the later pixel comparison also
    // notices lost transparency or swapped channels.
    Image a{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    ASSERT_TRUE(PngFile::Write((root / "Tex/a.png").string(), a));
    ASSERT_TRUE(PngFile::Write((root / "Tex/c.png").string(), Image{1, 1, {0, 255, 0, 255}}));
    Write("Tex/b.png", "png");
    Write("Tex/notes.txt", "not a picture");
    // A real file one level above the assets. From Config or Tex, "../../" leads to this folder,
    // so the refusals below are about leaving the assets and not merely about a file that does not
    // exist.
    std::ofstream(root.parent_path() / "secret.txt") << "outside";
    ResourcesManager* rm = ResourcesManager::Instance();

    EXPECT_EQ(rm->GetDataAsset("notes"), "hello");
    EXPECT_EQ(rm->LoadDataAsset("Config", "notes.txt"), "hello");
    // A texture is what is loaded: its size and pixels, rows from the top.
    std::shared_ptr<Texture> tex = rm->GetTex("a");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->name, "a");
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->height(), 1);
    EXPECT_EQ(tex->pixels(), a.rgba);
    {
        // The inner block ends this capture before the next one starts, so the errors about b.png
        // do not enter the count of refusals.
        LogCapture bad;
        EXPECT_EQ(rm->GetTex("b"), nullptr);  // no picture in it
        EXPECT_TRUE(bad.Contains(LogLevel::Error, "资源加载错误：Tex/b.png"));
        // Every picture of the folder, in name order; the broken one is said and left out.
        std::vector<std::string> names;
        for (auto& t : rm->GetFreeTextures()) names.push_back(t->name);
        EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    }

    struct Refusal {
        bool loaded;
        const char* line;
    };
    // Has to be declared before the table, because the calls under test run while the table is
    // being initialised.
    LogCapture log;
    // Elements of a braced list are evaluated in order, so log line i belongs to entry i. Each
    // refused path is reported as it was asked for, joined to its folder: "/etc/passwd" becomes
    // "Config//etc/passwd" and does not replace the folder.
    const Refusal refusals[] = {
        {rm->GetDataAsset("../../secret").has_value(), "加载资源没成功，请检查路径：Config/../../secret"},
        {rm->GetDataAsset("/etc/passwd").has_value(), "加载资源没成功，请检查路径：Config//etc/passwd"},
        {rm->LoadDataAsset("..", "secret.txt").has_value(), "加载资源没成功，请检查路径：../secret.txt"},
        {rm->GetDataAsset("").has_value(), "加载资源没成功，请检查路径：Config/"},
        {rm->GetDataAsset("missing").has_value(), "加载资源没成功，请检查路径：Config/missing"},
        {rm->GetTex("..\\..\\secret.txt") != nullptr, "资源加载错误：Tex/..\\..\\secret.txt"},
        {rm->GetTex("none") != nullptr, "资源加载错误：Tex/none"},
        {rm->GetTex("../../secret") != nullptr, "资源加载错误：Tex/../../secret"},
    };
    // Stops the test on a wrong count, since the loop below indexes the log by the table's
    // positions.
    ASSERT_EQ(log.Lines().size(), std::size(refusals));
    for (std::size_t i = 0; i < std::size(refusals); ++i) {
        EXPECT_FALSE(refusals[i].loaded) << refusals[i].line;
        EXPECT_EQ(log.Lines()[i].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[i].text, refusals[i].line);
    }

    // With no engine bound nothing can be loaded, and it says so the same way.
    rm->Unbind(&engine);
    log.Clear();
    EXPECT_EQ(rm->GetDataAsset("notes"), std::nullopt);
    EXPECT_TRUE(rm->GetFreeTextures().empty());
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "资源加载错误：Tex"));
}

// A list is read whole or not at all: "3//1" yields an empty list and one error, not {3, 1}. Empty
// text is a valid empty list without an error. 4294967296 is 2 to the power of 32 and would become
// 0 if cut to 32 bits, so it must be refused.
TEST(ResourcesManager, MakeListReadsSlashListsOfNumbers) {
    struct Case {
        const char* text;
        std::vector<int> list;
        bool error;
    };
    const Case cases[] = {
        {"", {}, false},         {"3/0/12", {3, 0, 12}, false}, {"-7", {-7}, false}, {"3//1", {}, true},
        {"1/", {}, true},        {"a", {}, true},               {"1/2.5", {}, true}, {"4294967296", {}, true},
        {" 1", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(ResourcesManager::MakeList(c.text), c.list);
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
    }
}

// The catalogues the game ships: every cloth and rope the scene's skins imply, ids without gaps,
// the first of each kind free, the rest for sale, icons named.
TEST(ShippedCatalogues, ClothsAndRopesAreCompleteAndPriced) {
    Engine engine;
    engine.SetResources(std::make_unique<Resources>(VANTRELL_ASSETS_DIR));
    ResourcesManager::Instance()->Bind(&engine);
    SkinDataManager cloths;
    RopeDataManager ropes;
    LogCapture log;
    ASSERT_NE(cloths.GetSkinData(0), nullptr);
    ASSERT_NE(ropes.GetSkinData(0), nullptr);
    // No line of any level may appear, so not a single shipped entry was skipped or complained
    // about.
    EXPECT_EQ(log.Lines().size(), 0u);
    ResourcesManager::Instance()->Unbind(&engine);

    EXPECT_GE(cloths.CountFromZero(), 8);
    // The run of ids from 0 is as long as the map is large, which is possible only when there is
    // no gap.
    EXPECT_EQ(cloths.CountFromZero(), int(cloths.m_SkinDataDic.size()));
    EXPECT_EQ(ropes.CountFromZero(), GameData::kRopeSkinCount);
    EXPECT_EQ(ropes.m_SkinDataDic.size(), std::size_t(GameData::kRopeSkinCount));
    // One set serves both catalogues, so a rope may not share a prefab name with a cloth either.
    std::set<std::string> icons;
    for (auto* dic : {&cloths.m_SkinDataDic, &ropes.m_SkinDataDic}) {
        for (auto& [id, d] : *dic) {
            SCOPED_TRACE(d.PrefabName());
            // Compares two truths: type 0 must occur in the cloth map and must not occur in the
            // rope map.
            EXPECT_EQ(d.SkinType() == 0, dic == &cloths.m_SkinDataDic);
            if (id == 0) EXPECT_EQ(d.UnlockDiamondNum(), 0);
            else EXPECT_GT(d.UnlockDiamondNum(), 0);
            EXPECT_FALSE(d.PrefabName().empty());
            EXPECT_TRUE(icons.insert(d.PrefabName()).second);
        }
    }
}

TEST(DataManager, HoldsOneManagerOfEachKindAndBindsThroughGameData) {
    EXPECT_EQ(&DataManager::m_SkinDataManager(), &DataManager::m_SkinDataManager());
    EXPECT_EQ(&DataManager::m_RopeDataManager(), &DataManager::m_RopeDataManager());
    // The managers live as long as the process, so whatever was loaded through them before is
    // dropped first.
    DataManager::Reset();

    // The keeper of progress binds its engine, so the shipped catalogues load through it.
    Engine engine;
    engine.SetResources(std::make_unique<Resources>(VANTRELL_ASSETS_DIR));
    // There is no Bind call in this test; adding the component wakes it, and it binds its own
    // engine. Without that the two lookups below would find nothing.
    engine.CreateObject("GameData")->AddComponent<GameData>();
    ASSERT_NE(DataManager::m_SkinDataManager().GetSkinData(0), nullptr);
    ASSERT_NE(DataManager::m_RopeDataManager().GetSkinData(0), nullptr);
    EXPECT_EQ(DataManager::m_RopeDataManager().m_SkinDataDic.size(), std::size_t(GameData::kRopeSkinCount));
    // Leaves no shipped entries behind for whichever test runs next; the line below checks that
    // the map really is empty.
    DataManager::Reset();
    EXPECT_TRUE(DataManager::m_SkinDataManager().m_SkinDataDic.empty());
}

}  // namespace
