/*
 * Scrolls the landscape layers in Update and opens new stages in GenerateBgTex, which GeneratePath
 * calls after laying a group. The two halves meet only in the layer roots: pieces switched on or
 * cloned there ride along with the next scroll. CheckDestroyBg clears a layer's flag through
 * EveryBgTypeMoveStateControl when its pieces run out, and Update then leaves that root where it
 * stands.
 */
#include "world/GenerateBg.h"

#include "data/StringManager.h"
#include "engine/scene/Engine.h"
#include "world/GeneratePath.h"

namespace vantrell {

// ---------------------------------------------------------------- hooks

void GenerateBg::Awake() { instance = this; }

// If GeneratePath starts first, its group 1 is judged with the default of 10; 1 / 10 is 0, so no
// stage opens early.
void GenerateBg::Start() {
    // Stages follow the themes of the building face.
    if (GeneratePath* path = GeneratePath::Instance()) everyStageNum = path->everyThemeGroupNum;
}

void GenerateBg::Update() {
    if (!isCanMove) return;
    float step = speed * engine().time().deltaTime();
    // At speed 10 and a 0.02 s frame the step is 0.2, so a layer with fraction 0.6 rises by 0.12.
    auto move = [step](Transform* root, float fraction, bool canMove) {
        if (root && canMove) root->Translate(Vector3::Up() * (step * fraction));
    };
    move(speed1_trans, speed1_sensity, isCanSamllCloundMove);
    move(speed2_trans, speed2_sensity, isCanBgMountineMove);
    move(speed3_trans, speed3_sensity, isCanBigCloundMove);
    move(speed4_trans, speed4_sensity, isCanSkyMove);
    move(speed5_trans, speed5_sensity, isCanSunMove);
}

void GenerateBg::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- operations

void GenerateBg::SetMoveSpeed(float speedTem) { speed = speedTem; }

void GenerateBg::SetMoveState(bool isCanMoveTem) { isCanMove = isCanMoveTem; }

void GenerateBg::GenerateBgTex(int groupIndex) {
    // A stage count of 0 would divide by zero; such a background never changes stage.
    if (everyStageNum <= 0) return;
    // With 15 groups per stage, groups 1 to 14 give 0 and change nothing, 15 gives 1 and opens
    // index 0, and 16 to 29 return below.
    int stage = groupIndex / everyStageNum;
    if (stage - 1 <= currentStageIndex) return;
    currentStageIndex = stage - 1;

    SwitchOnNext(bigBgList, currentBigBgIndex);
    SwitchOnNext(bigCloudList, currentBigCloundIndex);
    // With three mountains, stages 1 to 3 switch them on and stage 4 is the first to clone.
    if (currentBigMountineIndex < int(bigMountineList.size())) {
        SwitchOnNext(bigMountineList, currentBigMountineIndex);
    } else if (currentBigMountineIndex == int(bigMountineList.size()) && !bigMountineList.empty()) {
        // Each clone goes on from the last mountain at that moment, so the second follows the first.
        for (int i = 0; i < 2; ++i) {
            GameObject* last = bigMountineList.back().get();
            GenerateMountineBg(last ? last->transform() : nullptr);
        }
    }
    SwitchOnNext(smallCloundList, currentSmallCloundIndex);
}

void GenerateBg::EveryBgTypeMoveStateControl(int bgType, bool isCanMoveTem) {
    switch (bgType) {
        case 1: isCanSamllCloundMove = isCanMoveTem; break;
        case 2: isCanBgMountineMove = isCanMoveTem; break;
        case 3: isCanBigCloundMove = isCanMoveTem; break;
        case 4: isCanSkyMove = isCanMoveTem; break;
        case 5: isCanSunMove = isCanMoveTem; break;
        default: break;
    }
}

void GenerateBg::GenerateMountineBg(Transform* mountineListEndTrans) {
    if (!mountineListEndTrans) return;
    Transform* sign = StringManager::FindChildByName(mountineListEndTrans, StringManager::Tag_BaseTransName);
    if (!sign) return;
    GameObject* copy = engine().Instantiate(mountineListEndTrans->gameObject(), sign);
    if (!copy) return;
    Transform* t = copy->transform();
    // Exactly where the previous mountain ends.
    t->SetLocalPosition(Vector3::Zero());
    t->SetLocalRotation(Quaternion::Identity());
    t->SetLocalScale(Vector3::One());
    // Moves the copy from the older mountain's sign to the layer root in place, so it scrolls with
    // the layer and counts among the children CheckDestroyBg looks at.
    t->SetParent(speed2_trans, true);
    // Index and list grow together, so the index still equals the size and the next stage clones
    // again.
    ++currentBigMountineIndex;
    bigMountineList.push_back(copy);
}

void GenerateBg::SwitchOnNext(std::vector<Ref<GameObject>>& list, int& index) {
    if (index < 0 || index >= int(list.size())) return;
    // A piece already gone (destroyed after scrolling out) still uses up its turn.
    if (GameObject* piece = list[std::size_t(index)].get()) piece->SetActive(true);
    ++index;
}

}  // namespace vantrell
