#pragma once
// Keeps the screens' labels in the language the device reported: the labels under this object
// are written in Chinese when the scene is built; once the native part reports another language
// each one shows its English (the game's text table where it has the text, the screens' own
// English for the rest), and a report of "zh" brings the Chinese back.
//
// Only the chosen table is looked at each frame; labels are rewritten when it changes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vantrell {

class Label;

class LabelLanguage final : public Behaviour<LabelLanguage> {
public:
    void Start() override;
    void Update() override;

    // The English of a label's Chinese text; the text itself when there is none.
    static std::string English(std::string_view chinese);

private:
    struct Entry {
        Ref<Label> label;
        std::string chinese;
    };
    std::vector<Entry> entries_;
    const std::vector<std::string>* shown_ = nullptr;
};

}  // namespace vantrell
