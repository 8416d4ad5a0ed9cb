#pragma once
// Lays the endless building face under the building root, group by group: each segment is a
// copy of one of a few road templates, attached at the "sign" marker of the one before, with a
// combination and maybe a pickup. Themes change the face's materials as the group number grows
// (a cloud mask hides each seam), and old groups are dropped behind the character.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

class RoadItem;

class GeneratePath : public Behaviour<GeneratePath> {
public:
    // Entries of obstacle_list that CertainTool's odds pick from: the heart and five tools.
    static constexpr int kObstacleCount = 6;

    // Logs "instance null" and returns none when no generator lives; callers cope with none.
    static GeneratePath* Instance();

    std::vector<Ref<GameObject>> flatRoad_1;       // road segment templates
    std::vector<Ref<GameObject>> obstacle_list;    // 0 the heart, 1 to 5 the tools
    std::vector<Ref<GameObject>> toolCombineList;  // combination templates 0 to 7
    int flatRoad_1_length = 0;
    std::vector<Ref<RoadItem>> roadList;
    std::vector<MaterialPtr> roadMatList;
    int everyThemeGroupNum = 15;
    int currentThemeIndex = 0;
    MaterialPtr currentMat1;
    MaterialPtr currentMat2;
    bool isNeedAddMask = false;
    Ref<GameObject> cloundMask;  // template
    MaterialPtr cloundMaskMat;
    std::vector<Color> cloundMaskColor;
    int everyGroupNum = 20;
    int currentAllGroupIndex = 0;
    Ref<Transform> pathManagerAllTrans;
    Ref<Transform> currentPosBaseTrans;
    int toolStage_1 = 15;
    int toolStage_2 = 5;
    int toolStage_3 = 20;
    int toolStage_4 = 25;
    int toolSpaceNum = 2;
    int currentToolSpaceNum = 0;
    int toolProbability = 50;
    int allAloneGroupNum = 0;
    bool isArriveMaxHeart = false;
    Ref<GameObject> effect_crash_prefab;  // template

    // Hooks.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Operations.
    void Init();
    void GenerateGroupPath();
    void GenerateAGroupDangBan(int num);
    void GenerateFlatRoad(int numIndex);
    void SetCloneObjProperty(GameObject* obj, int numIndex, int currentGroupRoadNum);
    void AddMaskAmongTwoBuilding();
    GameObject* CertainToolCombineIndex();
    GameObject* CertainTool();
    void DestroySomeOfRoadList(int destroyNum);
    void SetHeartBoolValue(bool isCanGenerateHeart) { isArriveMaxHeart = isCanGenerateHeart; }
    void HideHeartTool(Transform* trans);
    void DestroySomeTools(Transform* trans);

    // Timed routines.
    Routine WaitGenerateGroupPath();

private:
    // The segment a pickup sits on (pickup -> tool slot -> combination -> segment), or none.
    RoadItem* FindPickupSegment(Transform* trans, const char* caller) const;
    int IndexInRoadList(const RoadItem* item) const;

    static inline GeneratePath* instance = nullptr;
};

}  // namespace vantrell
