#pragma once
// The state of the current run: not started, playing, dead. Plays the intro that turns the menu
// view into the run view, puts the stored skins on, cuts the character loose at death and ties
// it back on revive, and switches the atmosphere effects of the descent.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "game/StateType.h"

namespace vantrell {

class FixedJoint;
class RopeRenderer;
class SkinnedMeshRenderer;
class Material;
class Texture;

class GameController : public Behaviour<GameController> {
public:
    static GameController* Instance() { return instance; }

    // Values of gameState; nothing else is ever stored there.
    static constexpr int kGameNotStarted = 0;
    static constexpr int kGamePlaying = 1;
    static constexpr int kGameDead = 2;

    Event<StateType> GameStateEvent;
    Ref<GameObject> ropeUpObj;
    Ref<RopeRenderer> ropeDownRopeRender;
    Ref<Transform> playerTrans;
    Ref<FixedJoint> playerFixedJoint;
    Ref<GameObject> dropPoint;
    std::vector<Ref<GameObject>> sceneEffectList;
    std::vector<std::shared_ptr<Texture>> playerTexList;
    std::vector<std::shared_ptr<Texture>> ropeTexList;
    std::array<Color, 5> ropeColorArray{};
    Ref<SkinnedMeshRenderer> playerMesh;
    std::shared_ptr<Material> ropeMater;
    int score = 0;
    int coinNum = 0;
    int gameState = 0;
    Vector3 revivePos;
    Ref<GameObject> ciniCamera0;
    Ref<GameObject> ciniCamera1;
    std::vector<Ref<GameObject>> startList;
    std::vector<Ref<GameObject>> gameList;
    Ref<GameObject> startMask;
    int reviveNum = 3;
    float dunTool_time = 8;
    float magnetTool_time = 8;
    float accele_all_time = 3;
    float doorTool_time = 3;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int GameState() const { return gameState; }
    void SetGameState(int value);
    int Score() const { return score; }
    void SetScore(int value) { score = value; }
    int CoinNum() const { return coinNum; }
    void SetCoinNum(int value) { coinNum = value; }

    void GameStateChange(int stateTem);
    void UpdateData(int scoreTem, int coinNumTem);
    void ChangeCiniCamera1();
    void ChangeSceneObjActiveState(bool isActive);
    void ChangePlayerSkin(int index);
    void ChangeRopeSkin(int index);
    // How many cloths and ropes, from id 0 on, this run can put on.
    int WearableClothCount() const { return int(playerTexList.size()); }
    int WearableRopeCount() const;
    void ChangeSceneEffect(int type, bool isHideState);
    void Death_ChangeRopeState();
    void Revive();

    Routine WaitPlayJumpAni();

private:
    // Tweens the alpha of the mask's sprite; the tween ends by itself when the mask is destroyed.
    void FadeStartMask(float alpha, float duration);
    // The upper rope's mesh renderer on or off, its body dynamic or kinematic with it.
    void SetUpperRopeShown(bool shown);

    static inline GameController* instance = nullptr;
};

}  // namespace vantrell
