#pragma once
// The short interface texts in Chinese and English: two tables of the same length and order,
// one of which is picked by the language code the native part reports.
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

class LanguageData {
public:
    // The English table was chosen last.
    static inline bool isEnglish = false;
    static inline const std::vector<std::string> ChineseDataArray{
        "皮肤", "角色", "已装备", "钻石不足", "排名", "姓名", "分数",
        "复活", "双倍", "点击开始", "获得新皮肤!", "视频未加载完成", "已拥有",
    };
    static inline const std::vector<std::string> EnglishDataArray{
        "Skin",   "Role",   "Equipped",    "Lack of GEM",  "Rank",
        "Name",   "Score",  "Revive",      "Double",       "Tap to Play",
        "Get New Skin",     "Video loading is incomplete", "Owned",
    };

    // "zh" gives the Chinese table; every other code, the empty one included, the English.
    static const std::vector<std::string>& GetTextData(std::string_view type);
};

}  // namespace vantrell
