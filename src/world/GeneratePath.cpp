// Stand-in bodies until the path generator lands.
#include "world/GeneratePath.h"

#include "engine/core/Log.h"

namespace vantrell {

GeneratePath* GeneratePath::Instance() {
    if (!instance) Log::Error("instance null");
    return instance;
}
void GeneratePath::Awake() { instance = this; }
void GeneratePath::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void GeneratePath::GenerateGroupPath() {}
void GeneratePath::DestroySomeOfRoadList(int) {}

void GeneratePath::HideHeartTool(Transform*) {}
void GeneratePath::DestroySomeTools(Transform*) {}

}  // namespace vantrell
