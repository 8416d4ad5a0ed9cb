#pragma once
// The parallax landscape behind the building: five layers (small clouds, mountains, big clouds,
// sky, sun), each a strip of pieces under its own root, scrolled upward at its own fraction of
// the world's speed while the world moves, so nearer layers pass faster than farther ones. As
// the run reaches new stages, further prepared pieces are switched on; once the prepared
// mountains are used up, the last mountain is cloned onward so the mountains never end.
#include <vector>

#include "engine/scene/GameObject.h"

namespace vantrell {

class GenerateBg : public Behaviour<GenerateBg> {
private:
    static inline GenerateBg* instance = nullptr;

public:
    // Scene values: the five layer roots, "Speed1" to "Speed5".
    Ref<Transform> speed1_trans;
    Ref<Transform> speed2_trans;
    Ref<Transform> speed3_trans;
    Ref<Transform> speed4_trans;
    Ref<Transform> speed5_trans;
    // Fractions of the world's speed: small clouds, mountains, big clouds, sky, sun.
    float speed1_sensity = 0.6f;
    float speed2_sensity = 0.3f;
    float speed3_sensity = 0.1f;
    float speed4_sensity = 0.1f;
    float speed5_sensity = 0.1f;
    // Mirrors of the world mover's IsNeedMove and CurrentSpeed.
    bool isCanMove = false;
    float speed = 0;
    // Prepared pieces, inactive until their stage; the mountains grow at run time.
    std::vector<Ref<GameObject>> bigBgList;
    std::vector<Ref<GameObject>> bigCloudList;
    std::vector<Ref<GameObject>> bigMountineList;
    std::vector<Ref<GameObject>> smallCloundList;
    // The next piece to switch on in each list.
    int currentBigBgIndex = 0;
    int currentBigCloundIndex = 0;
    int currentBigMountineIndex = 0;
    int currentSmallCloundIndex = 0;
    // Groups per stage; the path generator's groups per theme replace it before the first
    // frame, so the landscape changes in step with the building face.
    int everyStageNum = 10;
    // The last stage whose pieces were switched on.
    int currentStageIndex = -1;
    // Which layers still move (1 to 5); a layer stops for good once its last piece has gone.
    bool isCanSamllCloundMove = true;
    bool isCanBgMountineMove = true;
    bool isCanBigCloundMove = true;
    bool isCanSkyMove = true;
    bool isCanSunMove = true;

    // ---------------------------------------------------------------- hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- properties
    static GenerateBg* Instance() { return instance; }

    // ---------------------------------------------------------------- operations
    void SetMoveSpeed(float speedTem);
    void SetMoveState(bool isCanMoveTem);
    // Called with the number of each group laid: a new stage switches on its pieces.
    void GenerateBgTex(int groupIndex);
    // Sets the moving flag of layer `bgType` (1 to 5); any other value changes nothing.
    void EveryBgTypeMoveStateControl(int bgType, bool isCanMoveTem);
    // Attaches a copy of the mountain at its "sign" and appends it to the mountain list.
    void GenerateMountineBg(Transform* mountineListEndTrans);

private:
    void SwitchOnNext(std::vector<Ref<GameObject>>& list, int& index);
};

}  // namespace vantrell
