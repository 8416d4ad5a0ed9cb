// Stand-in bodies until the HUD lands.
#include "ui/InGamePanel.h"

namespace vantrell {
void InGamePanel::Awake() { instance = this; }
void InGamePanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void InGamePanel::TriggerTool(int) {}
void InGamePanel::OnClickUseOneHeart() {}
void InGamePanel::ResetDeathState(bool, bool) {}
}  // namespace vantrell
