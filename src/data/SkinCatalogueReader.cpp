/*
 * Turns a catalogue document into SkinData entries in the caller's map. Load fetches the text,
 * parses it and finds the named root, and a failure at one of those steps returns before the map
 * is touched. It then walks the root's children and passes each matching element to ReadEntry,
 * which checks every attribute before it fills an entry. One bad entry costs only itself, because
 * the loop logs the reason and goes on. No state is kept between calls.
 */
#include "data/SkinCatalogueReader.h"

#include <optional>
#include <string>

#include "data/ResourcesManager.h"
#include "data/SlashList.h"
#include "engine/core/Log.h"
#include "engine/host/XmlDocument.h"

namespace vantrell {

namespace {

constexpr std::string_view kDataMissing = "加载资源没成功，请检查路径：";

// Why an entry element cannot become a SkinData, or nullopt with `out` filled.
std::optional<std::string> ReadEntry(const XmlNode& element, SkinCatalogueReader::Kind kind, SkinData& out) {
    std::optional<int> numbers[3];
    static constexpr std::string_view kNumberNames[3] = {"ID", "UnlockDiamondNum", "SkinType"};
    // The order of kNumberNames fixes the slots: 0 is the id, 1 the price, 2 the type. The first
    // attribute that is missing or unreadable ends the check, so one reason is reported per entry.
    for (int i = 0; i < 3; ++i) {
        std::optional<std::string_view> text = element.Attribute(kNumberNames[i]);
        if (!text) return fmt::format("it has no \"{}\" attribute", kNumberNames[i]);
        numbers[i] = SlashList::ParseInt(*text);
        if (!numbers[i]) return fmt::format("\"{}\" is {:?}, not a decimal integer", kNumberNames[i], *text);
    }
    std::optional<std::string_view> prefab = element.Attribute("PrefabName");
    if (!prefab) return std::string("it has no \"PrefabName\" attribute");
    int id = *numbers[0], price = *numbers[1], type = *numbers[2];
    if (id < 0) return fmt::format("the id {} is negative", id);
    if (price < 0) return fmt::format("the price {} is negative", price);
    // The kind decides which types pass: SkinType 2 is accepted for Rope and refused for Cloth,
    // while 0 is the reverse.
    if (kind == SkinCatalogueReader::Kind::Cloth && type != 0)
        return fmt::format("SkinType {} is a rope in the cloth catalogue", type);
    if (kind == SkinCatalogueReader::Kind::Rope && type == 0)
        return std::string("SkinType 0 is a cloth in the rope catalogue");
    // Written only after every check has passed, so a refused element leaves `out` untouched.
    out.SetID(id);
    out.SetPrefabName(std::string(*prefab));
    out.SetUnlockDiamondNum(price);
    out.SetSkinType(type);
    return std::nullopt;
}

}  // namespace

void SkinCatalogueReader::Load(std::string_view documentName, std::string_view rootNodeName,
                               std::string_view elementName, std::map<int, SkinData>& dic, Kind kind) {
    ResourcesManager* resources = ResourcesManager::Instance();
    std::string path = fmt::format("{}/{}", resources->dataPath, documentName);
    std::optional<std::string> text = resources->GetDataAsset(documentName);
    if (!text) return;  // reported by the resource layer

    XmlDocument doc;
    if (!doc.Parse(*text)) {
        Log::Errorf("{}{}", kDataMissing, path);
        Log::Errorf("{}: not well-formed XML, {}", path, doc.error());
        return;
    }
    const XmlNode* root = doc.Root(rootNodeName);
    if (!root) {
        Log::Errorf("{}: no <{}> element; the catalogue stays empty", path, rootNodeName);
        return;
    }
    if (root->children().empty()) {
        Log::Errorf("{}: <{}> holds no entries", path, rootNodeName);
        return;
    }
    for (const XmlNode& child : root->children()) {
        if (child.IsComment()) continue;
        if (!child.IsElement()) {
            Log::Errorf("{}: skipped stray text at line {}", path, child.line());
            continue;
        }
        // Elements of another name are passed over without a log line, unlike stray text.
        if (child.name() != elementName) continue;
        SkinData entry;
        if (std::optional<std::string> fault = ReadEntry(child, kind, entry)) {
            std::optional<std::string_view> id = child.Attribute("ID");
            Log::Errorf("{}: skipped the <{}> entry at line {}{}: {}", path, elementName, child.line(),
                        id ? fmt::format(" (ID {:?})", *id) : std::string(), *fault);
            continue;
        }
        // Covers both a repeat inside this document and an id from an earlier Load, so reading the
        // same catalogue twice adds nothing new but warns for each entry already held.
        if (dic.count(entry.ID())) {
            Log::Warningf("{}: a second entry with ID {} at line {} is ignored; the first one stays", path,
                          entry.ID(), child.line());
            continue;
        }
        dic.emplace(entry.ID(), std::move(entry));
    }
}

int SkinCatalogueReader::CountFromZero(const std::map<int, SkinData>& dic) {
    // Ids 0, 1, 2 and 5 give 3, since the count stops at the first missing id. Without id 0 the
    // result is 0.
    int count = 0;
    while (dic.count(count)) ++count;
    return count;
}

}  // namespace vantrell
