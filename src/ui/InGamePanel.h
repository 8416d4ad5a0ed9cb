#pragma once
// The in-game HUD: the distance of the run, the metres left to the best distance, and a column
// of status containers at the side of the screen (a row of hearts, one bar per running timed
// tool). It counts the run's coins, hands distance and coins to the game controller when the run
// ends, starts the next run by itself after a restart, and on the very first game shows a guide
// that must be pressed before the magma is let loose.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "game/UpdateScoreType.h"
#include "player/CoinGetType.h"

namespace vantrell {

class BuildMove;
class Label;
class PlayerController1;
class ProgressBar;

class InGamePanel : public Behaviour<InGamePanel> {
public:
    // Tool indexes of TriggerTool; the first three are also the slots of containerList. The
    // boost has no container: asking for it leaves the column as it is.
    static constexpr int kHeartContainer = 0;
    static constexpr int kDunContainer = 1;
    static constexpr int kMagnetContainer = 2;
    static constexpr int kAcceleContainer = 3;

private:
    static inline InGamePanel* instance = nullptr;

public:
    Ref<Label> scoreLabel;
    // Its parent is the group that is shown or hidden.
    Ref<Label> scoreLeastLabel;
    bool isShowRecorder = true;
    int score = 0;
    int coinNum = 0;
    int bestScore = 0;
    Ref<Label> tiplb;
    bool isNeedAutoStart = false;
    float dunTool_time = 0;
    float magnetTool_time = 0;
    float curr_dunTool_time = 0;
    float curr_magnetTool_time = 0;
    // One heart icon: a sprite whose width spaces the row, with a scale tweener for its pop-in.
    Ref<GameObject> heartObj;
    Vector3 startPos;
    // Status containers by kind: hearts, shield, magnet.
    std::vector<Ref<Transform>> containerList;
    // The containers shown, from the top slot down.
    std::vector<Ref<Transform>> currentContainerList;
    // The heart icons shown, in the order they were added.
    std::vector<Ref<Transform>> heartList;
    bool isInDunTool = false;
    bool isInMagnetTool = false;
    Ref<ProgressBar> dunSlider;
    Ref<ProgressBar> magnetSlider;
    Ref<Label> testNodeDeathLabel;
    Ref<GameObject> director1;
    Ref<GameObject> director2;
    Ref<GameObject> directorBtn;

    // ---------------------------------------------------------------- hooks
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- properties
    static InGamePanel* Instance() { return instance; }

    // ---------------------------------------------------------------- operations
    // 0 one more heart, 1 shield, 2 magnet; anything else leaves the column as it is.
    void TriggerTool(int toolIndex);
    void OnClickUseOneHeart();
    void ResetDeathState(bool death, bool isNeedAutoStartTem);
    void ResetScoreLeastInfo();
    void HandleScoreChangeEvent(UpdateScoreType type, int num);
    void HandleCoinGetEvent(CoinGetType type, int num);
    void OnPressDirector(GameObject* go, bool state);
    void InitHeart_New();
    void UseOneHeart();
    void UseOneTool(Transform* containerTrans);
    void RemoveAllToolEffect();
    void AdjustCurrentContainerListPos(int posIndex);
    // Local position of display slot `index` for a container of height `height`.
    Vector3 SlotPosition(int index, float height) const;

    // Developer switches, for trying the game out.
    void OnClickChangeIsCanDeath();
    void OnClickClearBtn();
    void OnClickGetOneTool();
    void OnClickShowPlayerStateTip();
    void OnClickRevive();
    void GenerateOneNewTool();

    // ---------------------------------------------------------------- timed routines
    Routine WaitGetStartPos();
    Routine WaitAutoStart();

private:
    Transform* Container(int index) const;
    int IndexInCurrent(const Transform* container) const;
    // Runs a tool bar down by the frame time; true when it has run out.
    bool RunBar(float& left, float full, ProgressBar* bar);

    // The scene components subscribed to while the panel is open.
    Ref<PlayerController1> subscribedPlayer_;
    Ref<BuildMove> subscribedMove_;
};

}  // namespace vantrell
