#include "data/DataManager.h"

namespace vantrell {

DataManager::Managers& DataManager::managers() {
    static Managers created;  // both made when the class is first used
    return created;
}

SkinDataManager& DataManager::m_SkinDataManager() { return managers().skins; }

RopeDataManager& DataManager::m_RopeDataManager() { return managers().ropes; }

void DataManager::Reset() {
    managers().skins.m_SkinDataDic.clear();
    managers().ropes.m_SkinDataDic.clear();
}

}  // namespace vantrell
