/*
 * Checks the two text tables and the choice between them: a language code selects a table and sets
 * a shared English flag, and both tables must hold the same phrase at the same index.
 */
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
    // The match is exact, so "ZH" and the empty code get English. The repeated "zh" comes after
    // English rows to show the flag going back to false.
    const Case cases[] = {
        {"zh", &LanguageData::ChineseDataArray, false}, {"en", &LanguageData::EnglishDataArray, true},
        {"fr", &LanguageData::EnglishDataArray, true},  {"", &LanguageData::EnglishDataArray, true},
        {"ZH", &LanguageData::EnglishDataArray, true},  {"zh", &LanguageData::ChineseDataArray, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Compares addresses, so an equal copy would fail. This lookup must precede the flag
        // check, which reads the state it leaves.
        EXPECT_EQ(&LanguageData::GetTextData(c.code), c.table);
        EXPECT_EQ(LanguageData::isEnglish, c.english);
    }
}

TEST(LanguageData, TablesRunInParallelEntryByEntry) {
    struct Entry {
        const char* zh;
        const char* en;
    } const entries[] = {
        {"皮肤", "Skin"},
        {"角色", "Role"},
        {"已装备", "Equipped"},
        {"钻石不足", "Lack of GEM"},
        {"排名", "Rank"},
        {"姓名", "Name"},
        {"分数", "Score"},
        {"复活", "Revive"},
        {"双倍", "Double"},
        {"点击开始", "Tap to Play"},
        {"获得新皮肤!", "Get New Skin"},  // the English text has no exclamation mark
        {"视频未加载完成", "Video loading is incomplete"},
        {"已拥有", "Owned"},
    };
    const auto& zh = LanguageData::ChineseDataArray;
    const auto& en = LanguageData::EnglishDataArray;
    // Stops the test on a size mismatch, since the loop indexes both tables up to this count.
    ASSERT_EQ(zh.size(), std::size(entries));
    ASSERT_EQ(en.size(), std::size(entries));
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        EXPECT_EQ(zh[i], entries[i].zh) << "entry " << i;
        EXPECT_EQ(en[i], entries[i].en) << "entry " << i;
    }
}
