/*
 * Start records the labels with their Chinese text, and Update rewrites them when the game's table
 * pointer changes. Translation begins from the recorded text, never from what the label shows, so
 * the language can switch back and forth.
 */
#include "scenes/LabelLanguage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/GameData.h"
#include "data/LanguageData.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"

namespace vantrell {

namespace {

// The screens' texts that the game's table does not hold.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kOwnEnglish{{
    {"设置", "Settings"},
    {"音效", "Sound"},
    {"音乐", "Music"},
    {"看视频", "Watch Video"},
    {"获得钻石", "You got"},
    {"按住下降，松开刹车", "Hold to descend, release to brake"},
    {"游戏结束", "Game Over"},
    {"新纪录", "New Record"},
    {"无敌", "No Death"},
    {"清除数据", "Clear Data"},
    {"状态", "State"},
    {"道具", "Tool"},
    {"返回", "Back"},
    {"购买未能保存", "Purchase not saved"},
}};

// The cast matters: where char is signed, bytes from 0x80 up are negative and would fail the
// comparison.
bool HasNonAscii(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

// The two game tables are matched by index, up to the shorter one's end. The first match wins, and
// the game's table goes before the screens' own list.
std::string LabelLanguage::English(std::string_view chinese) {
    const auto& zh = LanguageData::ChineseDataArray;
    for (std::size_t i = 0; i < zh.size() && i < LanguageData::EnglishDataArray.size(); ++i)
        if (zh[i] == chinese) return LanguageData::EnglishDataArray[i];
    for (const auto& [from, to] : kOwnEnglish)
        if (from == chinese) return std::string(to);
    return std::string(chinese);
}

// Labels with pure ASCII text get no entry, so Update leaves them alone.
void LabelLanguage::Start() {
    for (Label* l : gameObject()->GetComponentsInChildren<Label>(true))
        if (HasNonAscii(l->text)) entries_.push_back({Ref<Label>(l), l->text});
}

void LabelLanguage::Update() {
    GameData* data = GameData::Instance();
    const std::vector<std::string>* table = data ? data->textArray : nullptr;
    // Both start null, so nothing is rewritten until a table exists.
    if (table == shown_) return;
    shown_ = table;
    // Compares addresses, not contents; another table, or none, brings back the Chinese.
    bool english = table && table == &LanguageData::EnglishDataArray;
    for (Entry& e : entries_)
        if (Label* l = e.label.get()) l->text = english ? English(e.chinese) : e.chinese;
}

}  // namespace vantrell
