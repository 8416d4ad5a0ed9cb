#pragma once
// Holds the two catalogue managers for the life of the app.
#include "data/RopeDataManager.h"
#include "data/SkinDataManager.h"

namespace vantrell {

class DataManager {
public:
    static SkinDataManager& m_SkinDataManager();
    static RopeDataManager& m_RopeDataManager();
    // Forgets what was read, so the next lookup reads the catalogue files again (a test that
    // points the resources elsewhere starts clean).
    static void Reset();

private:
    struct Managers {
        SkinDataManager skins;
        RopeDataManager ropes;
    };
    static Managers& managers();
};

}  // namespace vantrell
