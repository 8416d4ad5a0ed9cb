#pragma once
// The rope catalogue ("Config/RopeData"), read on first use into a map from id to entry.
#include <map>
#include <string_view>

#include "data/SkinData.h"

namespace vantrell {

class RopeDataManager {
public:
    std::map<int, SkinData> m_SkinDataDic;

    // The entry with that id, or null. An id the map lacks reads the document again, so the
    // first lookup fills the map.
    const SkinData* GetSkinData(int id);
    // Adds the entries of the catalogue `documentName` in the data folder to `dic`.
    void LoadLevelData(std::string_view documentName, std::string_view rootNodeName, std::string_view elementName,
                       std::map<int, SkinData>& dic);
    // How many ids run 0, 1, ... without a gap.
    int CountFromZero() const;
};

}  // namespace vantrell
