// Stand-in bodies until the panel manager lands.
#include "ui/UIManager.h"

namespace vantrell {
void UIManager::Awake() { instance = this; }
void UIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void UIManager::ShowHidePanel(std::string_view, int, int) {}
}  // namespace vantrell
