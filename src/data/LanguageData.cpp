/*
 * Selects a text table and leaves the shared isEnglish flag matching the latest call.
 */
#include "data/LanguageData.h"

namespace vantrell {

const std::vector<std::string>& LanguageData::GetTextData(std::string_view type) {
    isEnglish = type != "zh";
    return isEnglish ? EnglishDataArray : ChineseDataArray;
}

}  // namespace vantrell
