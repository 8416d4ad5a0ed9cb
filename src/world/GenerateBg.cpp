// Stand-in bodies until the background lands.
#include "world/GenerateBg.h"

namespace vantrell {
void GenerateBg::Awake() { instance = this; }
void GenerateBg::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void GenerateBg::SetMoveSpeed(float) {}
void GenerateBg::SetMoveState(bool) {}
void GenerateBg::GenerateBgTex(int) {}
}  // namespace vantrell
