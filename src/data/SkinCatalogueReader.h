#pragma once
// Reads a skin catalogue document into a map from id to entry. Shared by the cloth and rope
// managers, which differ only in their names and in the kind their entries must have.
#include <map>
#include <string_view>

#include "data/SkinData.h"

namespace vantrell {

class SkinCatalogueReader {
public:
    enum class Kind { Cloth, Rope };

    // Adds the entries of the catalogue resource `documentName` in the data folder to `dic`.
    // What is sound is read: a bad entry (missing attribute, a number that is not a decimal
    // int32, a negative id or price, a SkinType of the other kind) is skipped with an error line
    // naming the file and the entry; an id already in `dic` keeps its earlier entry. A document
    // that cannot be loaded or parsed leaves `dic` as it was.
    static void Load(std::string_view documentName, std::string_view rootNodeName, std::string_view elementName,
                     std::map<int, SkinData>& dic, Kind kind);

    // How many ids run 0, 1, ... without a gap: the entries a panel can show in order.
    static int CountFromZero(const std::map<int, SkinData>& dic);
};

}  // namespace vantrell
