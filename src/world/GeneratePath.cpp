/*
 * Builds the face as a chain: a group first settles its theme, then clones segments one by one at
 * currentPosBaseTrans, which moves on to the marker of the segment just placed. The group number
 * is raised before anything is laid, because theme, animation type and combination range are
 * worked out from it. roadList keeps segments in the order laid, so old ones leave from the front
 * and pickup effects reach neighbours by index. Init lays one group at once and starts a coroutine
 * for the next.
 */
#include "world/GeneratePath.h"

#include <algorithm>

#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "world/GenerateBg.h"
#include "world/RoadItem.h"

namespace vantrell {

namespace {
constexpr int kLastTheme = 5;
// Lies outside the random draw, which stops at entry 6, so this combination comes only on the
// toolStage_2 turns.
constexpr int kColumnCombination = 7;
constexpr float kSecondGroupDelay = 1;
}  // namespace

GeneratePath* GeneratePath::Instance() {
    if (!instance) Log::Error("instance null");
    return instance;
}

// ---------------------------------------------------------------- hooks

void GeneratePath::Awake() { instance = this; }

void GeneratePath::Start() { Init(); }

void GeneratePath::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- operations

void GeneratePath::Init() {
    currentAllGroupIndex = 0;
    // Taken once here; GenerateFlatRoad draws from this count, not from the list's current size.
    flatRoad_1_length = int(flatRoad_1.size());
    GenerateGroupPath();
    StartCoroutine(WaitGenerateGroupPath());
}

void GeneratePath::GenerateGroupPath() {
    // The first group is number 1, the one RoadItem::Init leaves bare.
    currentAllGroupIndex += 1;
    GenerateAGroupDangBan(everyGroupNum);
    engine().Emit(TraceEvent("group")
                      .Add("index", currentAllGroupIndex)
                      .Add("action", "laid")
                      .Add("count", everyGroupNum)
                      .Add("theme", currentThemeIndex));
    if (GenerateBg* bg = GenerateBg::Instance()) bg->GenerateBgTex(currentAllGroupIndex);
}

void GeneratePath::GenerateAGroupDangBan(int num) {
    // With 15 groups per theme, group 14 gives 0, group 15 gives 1 and group 75 gives 5. From
    // group 90 the result is 6, past kLastTheme, and the face keeps its theme.
    int t = everyThemeGroupNum > 0 ? currentAllGroupIndex / everyThemeGroupNum : 0;
    if (t <= kLastTheme && currentThemeIndex < t) {
        // Theme 0 has no pair in the list, so theme 1 takes entries 0 and 1, and theme 5 entries 8
        // and 9.
        std::size_t first = std::size_t(2 * t - 2);
        if (first + 1 < roadMatList.size()) {
            currentMat1 = roadMatList[first];
            currentMat2 = roadMatList[first + 1];
        } else {
            Log::Errorf("资源加载错误：theme {} has no material pair", t);
        }
        // Advances even without a material pair: the previous materials stay and the error is
        // logged once for the theme, not for every group.
        currentThemeIndex = t;
        isNeedAddMask = true;
    }
    for (int numIndex = 0; numIndex < num; ++numIndex) GenerateFlatRoad(numIndex);
}

void GeneratePath::GenerateFlatRoad(int numIndex) {
    if (flatRoad_1_length <= 0) {
        Log::Error("资源加载错误：no road segment templates");
        return;
    }
    // The upper bound is excluded, so the result is a valid index.
    int i = engine().random().Range(0, flatRoad_1_length);
    GameObject* copy = engine().Instantiate(flatRoad_1[std::size_t(i)].get());
    if (!copy) return;
    // Theme 0 keeps the materials the template came with.
    if (currentThemeIndex > 0) {
        if (auto* mesh = copy->GetComponent<MeshRenderer>()) {
            // The last template is modelled the other way round and takes the pair swapped.
            if (i == flatRoad_1_length - 1)
                mesh->SetSharedMaterials({currentMat2, currentMat1});
            else
                mesh->SetSharedMaterials({currentMat1, currentMat2});
        }
    }
    SetCloneObjProperty(copy, numIndex, everyGroupNum);
}

void GeneratePath::SetCloneObjProperty(GameObject* obj, int numIndex, int currentGroupRoadNum) {
    Transform* t = obj->transform();
    t->SetParent(pathManagerAllTrans.get(), false);
    t->SetLocalRotation(Quaternion::Identity());
    t->SetLocalScale(Vector3::One());
    // The chain's first segment may have no marker to attach to and then starts at the building
    // root.
    if (Transform* base = currentPosBaseTrans.get())
        t->SetPosition(base->position());
    else if (Transform* root = pathManagerAllTrans.get())
        t->SetPosition(root->position());
    // Must come before the attachment point moves on: it still is the marker where the previous
    // theme ended, which is the seam to cover. Clearing the flag keeps it to one mask per theme
    // change.
    if (isNeedAddMask) {
        AddMaskAmongTwoBuilding();
        isNeedAddMask = false;
    }
    // A template without a marker keeps the old attachment point; the segment itself reports it.
    if (Transform* sign = StringManager::FindChildByName(t, StringManager::Tag_BaseTransName))
        currentPosBaseTrans = sign;

    auto* item = obj->AddComponent<RoadItem>();
    if (item) {
        int aniType = 1;
        // The higher limit is tested first, since a group past it is past the lower one too. With
        // 20 and 25, groups 21 to 25 get type 2 and later ones type 3.
        if (currentAllGroupIndex > toolStage_4)
            aniType = 3;
        else if (currentAllGroupIndex > toolStage_3)
            aniType = 2;
        // Both draws are made for every segment, so the counters run from the first one.
        GameObject* combination = CertainToolCombineIndex();
        GameObject* tool = CertainTool();
        item->Init(currentAllGroupIndex, numIndex, currentGroupRoadNum, combination, tool, aniType);
    }
    roadList.emplace_back(item);
}

void GeneratePath::AddMaskAmongTwoBuilding() {
    Transform* base = currentPosBaseTrans.get();
    if (!base) return;
    GameObject* mask = engine().Instantiate(cloundMask.get(), base);
    if (!mask) return;
    Transform* t = mask->transform();
    t->SetLocalEulerAngles(Vector3(0, 180, 0));
    t->SetLocalScale(Vector3(1.2f, 1, 1));
    t->SetLocalPosition(Vector3(-3.5f, 4.5f, 5.8f));
    // Themes 4 and 5 have colours of their own; the others share entry 0.
    std::size_t entry = currentThemeIndex == 4 ? 1 : currentThemeIndex == 5 ? 2 : 0;
    // The material is shared, so the masks laid earlier take the new colour as well.
    if (cloundMaskMat && entry < cloundMaskColor.size()) cloundMaskMat->color = cloundMaskColor[entry];
}

GameObject* GeneratePath::CertainToolCombineIndex() {
    allAloneGroupNum += 1;
    // An index the list does not reach gives none, which leaves the segment without a combination.
    auto entry = [this](int k) -> GameObject* {
        return k >= 0 && std::size_t(k) < toolCombineList.size() ? toolCombineList[std::size_t(k)].get()
                                                                  : nullptr;
    };
    // With the defaults 5 and 2, segments 3, 6, 9 and 12 rest, while 5 and 10 take the column
    // combination. Segment 15 takes it too when the counter is already 2, raising it to 3, so no
    // later segment rests.
    if (toolStage_2 > 0 && allAloneGroupNum % toolStage_2 == 0) {
        currentToolSpaceNum += 1;
        return entry(kColumnCombination);
    }
    // Equality, not reaching: once the counter has passed the limit it never rests again.
    if (currentToolSpaceNum == toolSpaceNum) {
        currentToolSpaceNum = 0;
        return nullptr;
    }
    currentToolSpaceNum += 1;
    // With toolStage_1 at 15, groups up to 15 draw from entries 0 to 4, later ones from 0 to 6.
    int k = engine().random().Range(0, currentAllGroupIndex > toolStage_1 ? 7 : 5);
    return entry(k);
}

GameObject* GeneratePath::CertainTool() {
    Random& rnd = engine().random();
    // The first draw decides whether there is a pickup at all, the second which one. At a
    // probability of 50, the heart's 5 in 100 comes to 2.5 in 100 segments.
    if (rnd.Range(0, 100) >= toolProbability) return nullptr;
    int s = rnd.Range(0, 100);
    int k;
    if (s < 5) {
        // A heart drawn at the maximum becomes no pickup rather than another draw, so the odds of
        // the other tools stay the same.
        if (isArriveMaxHeart) return nullptr;
        k = 0;
    } else if (s < 15) {
        k = 1;
    } else if (s < 25) {
        k = 2;
    } else if (s < 45) {
        k = 3;
    } else if (s < 70) {
        k = 4;
    } else {
        k = 5;
    }
    return std::size_t(k) < obstacle_list.size() ? obstacle_list[std::size_t(k)].get() : nullptr;
}

void GeneratePath::DestroySomeOfRoadList(int destroyNum) {
    // All or nothing: a list shorter than the request is left untouched.
    if (destroyNum <= 0 || int(roadList.size()) < destroyNum) return;
    RoadItem* first = roadList.front().get();
    // Read before the loop, because the trace event needs the group number after its segments have
    // left the list.
    int group = first ? first->groupIndex : 0;
    for (int i = 0; i < destroyNum; ++i) {
        Ref<RoadItem> item = roadList.front();
        roadList.erase(roadList.begin());
        if (item) engine().Destroy(item->gameObject());
    }
    engine().Emit(TraceEvent("group").Add("index", group).Add("action", "dropped").Add("count", destroyNum));
}

void GeneratePath::HideHeartTool(Transform* trans) {
    RoadItem* segment = FindPickupSegment(trans, "HideHeartTool");
    if (!segment) return;
    int a = IndexInRoadList(segment);
    if (a < 0) return;
    // Starts after the pickup's own segment and covers only what is already laid; for segments
    // still to come, isArriveMaxHeart holds hearts back in CertainTool.
    for (std::size_t i = std::size_t(a) + 1; i < roadList.size(); ++i)
        if (RoadItem* later = roadList[i].get()) later->HideHeart();
}

void GeneratePath::DestroySomeTools(Transform* trans) {
    RoadItem* segment = FindPickupSegment(trans, "DestroySomeTools");
    if (!segment) return;
    int a = IndexInRoadList(segment);
    if (a < 0) return;
    // The segment before first, then the bomb's own; the first segment of the list has none before.
    for (int i : {a - 1, a}) {
        if (i < 0) continue;
        if (RoadItem* item = roadList[std::size_t(i)].get()) item->DestroyObstacles(effect_crash_prefab.get());
    }
}

RoadItem* GeneratePath::FindPickupSegment(Transform* trans, const char* caller) const {
    Transform* t = trans;
    // Three steps up lead from the pickup to its segment. A null or shorter chain ends in none and
    // a warning, and both callers then do nothing.
    for (int up = 0; up < 3 && t; ++up) t = t->parent();
    RoadItem* item = t ? t->gameObject()->GetComponent<RoadItem>() : nullptr;
    if (!item) Log::Warningf("{}: the pickup is not on a road segment", caller);
    return item;
}

int GeneratePath::IndexInRoadList(const RoadItem* item) const {
    for (std::size_t i = 0; i < roadList.size(); ++i)
        if (roadList[i].get() == item) return int(i);
    // A segment no longer in the list gives -1, which callers must test before using it as an
    // index.
    return -1;
}

// ---------------------------------------------------------------- timed routines

Routine GeneratePath::WaitGenerateGroupPath() {
    // The group takes its number and attachment point when the wait ends, so it continues from
    // whatever was laid last.
    co_await WaitForSeconds(kSecondGroupDelay);
    GenerateGroupPath();
}

}  // namespace vantrell
