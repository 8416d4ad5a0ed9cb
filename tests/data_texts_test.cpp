#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LanguageData.h"

using namespace vantrell;

TEST(LanguageData, ChineseOnlyForZhEnglishForEveryOtherCode) {
    struct Case {
        const char* code;
        const std::vector<std::string>* table;
        bool english;
    };
    const Case cases[] = {
        {"zh", &LanguageData::ChineseDataArray, false}, {"en", &LanguageData::EnglishDataArray, true},
        {"fr", &LanguageData::EnglishDataArray, true},  {"", &LanguageData::EnglishDataArray, true},
        {"ZH", &LanguageData::EnglishDataArray, true},  {"zh", &LanguageData::ChineseDataArray, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(&LanguageData::GetTextData(c.code), c.table);
        EXPECT_EQ(LanguageData::isEnglish, c.english);
    }
}

TEST(LanguageData, TablesRunInParallel) {
    const auto& zh = LanguageData::ChineseDataArray;
    const auto& en = LanguageData::EnglishDataArray;
    ASSERT_EQ(zh.size(), 13u);
    ASSERT_EQ(en.size(), zh.size());
    EXPECT_EQ(zh[0], "皮肤");
    EXPECT_EQ(en[0], "Skin");
    EXPECT_EQ(zh[3], "钻石不足");
    EXPECT_EQ(en[3], "Lack of GEM");
    EXPECT_EQ(zh[10], "获得新皮肤!");
    EXPECT_EQ(en[10], "Get New Skin");
    EXPECT_EQ(en[11], "Video loading is incomplete");
    EXPECT_EQ(zh[12], "已拥有");
    EXPECT_EQ(en[12], "Owned");
}
