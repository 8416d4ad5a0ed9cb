/*
 * Looks up cloth entries by id in a map that is filled on demand through SkinCatalogueReader.
 */
#include "data/SkinDataManager.h"

#include "data/SkinCatalogueReader.h"

namespace vantrell {

const SkinData* SkinDataManager::GetSkinData(int id) {
    auto it = m_SkinDataDic.find(id);
    // The pointer leads into the map itself; later loads only add entries, and std::map does not
    // move existing ones.
    if (it != m_SkinDataDic.end()) return &it->second;
    // Runs again on each lookup of an absent id, so a repeated miss costs a full read.
    LoadLevelData("SkinData", "SkinDatas", "SkinData", m_SkinDataDic);
    it = m_SkinDataDic.find(id);
    return it == m_SkinDataDic.end() ? nullptr : &it->second;
}

void SkinDataManager::LoadLevelData(std::string_view documentName, std::string_view rootNodeName,
                                     std::string_view elementName, std::map<int, SkinData>& dic) {
    SkinCatalogueReader::Load(documentName, rootNodeName, elementName, dic, SkinCatalogueReader::Kind::Cloth);
}

int SkinDataManager::CountFromZero() const { return SkinCatalogueReader::CountFromZero(m_SkinDataDic); }

}  // namespace vantrell
