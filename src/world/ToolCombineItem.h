#pragma once
// The root of one hand-made combination of hazards ("Thorn"), coins ("Gold1") and blocks on a
// road segment. It holds the segment's pickup in its tool slot (child 0), brings its hazards to
// life as the run goes on, and carries out the magnet, bomb and heart-limit services.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"

namespace vantrell {

class ObstacleAni;
class SpinSequence;

class ToolCombineItem : public Behaviour<ToolCombineItem> {
public:
    // Scene values of each template. `groupIndex` 7 marks the column template; from 7 on the
    // template's coins and thorns sit one level deeper (children of its children).
    int groupIndex = 0;
    PooledVector<Ref<Transform>> deathList;
    PooledVector<Ref<Transform>> gold1List;

private:
    PooledVector<Ref<Transform>> coin_magnet_trans_list;
    Ref<Transform> magnet_target_point_trans;
    bool isCanPlayMagnetAni = false;
    float moveSpeed = 15;
    // The animators this combination steps, in the order they started (the order the frame
    // would have updated them in); each leaves as it is destroyed. And whether its own Start
    // has run.
    PooledVector<ObstacleAni*> adopted_;
    bool running_ = false;
    // Of those, the ones stepped one by one, in the same order; the others only spin and owe
    // their turns (see ObstacleAni). The frames stepped so far (what the turns owed are counted
    // in), the frame time of the last, and those that owe none now and are to owe the next
    // frame's turn if they run then.
    PooledVector<ObstacleAni*> stepped_;
    std::uint32_t spinFrames_ = 0;
    float spinDt_ = -1;
    PooledVector<ObstacleAni*> expected_;
    // The spin its animators owe, worked out once for all of them; shared with every copy of
    // the same template, whose animators spin the same.
    std::shared_ptr<SpinSequence> spins_;

public:
    ToolCombineItem();

    // Hooks.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Operations.
    void InitTool(const GameObject* tool, int aniType);
    void RealizeMagnetTool(Transform* magnetCenterPoint);
    void RealizeBombTool(const GameObject* effectCrash);
    void HideHeartTool();
    // Takes on stepping `ani` (a started animator at or under this combination) in this
    // combination's Update, right after the magnet's pull; false when this combination is not
    // yet running its updates, and the animator then keeps its own.
    bool Adopt(ObstacleAni* ani);
    // Drops `ani` (being destroyed) from the animators this combination steps.
    void Release(const ObstacleAni* ani);
    // For the animators whose turns are owed: the frames this combination has stepped; `ani`
    // owes none now and is to owe from the next frame on; `ani` is to be stepped one by one.
    std::uint32_t spinFrames() const { return spinFrames_; }
    SpinSequence* spins() const { return spins_.get(); }
    void Expect(ObstacleAni* ani);
    void StepOneByOne(const ObstacleAni* ani);

    // Timed routines.
    Routine WaitStartSwing(Ref<Transform> hazard, float seconds);

private:
    void PlayAni(int aniType);
    void PullMagnetCoins();
    // The objects of this combination with `tag`: direct children below the column template's
    // number, grandchildren (child by child) from it on.
    PooledVector<Transform*> CollectTagged(std::string_view tag) const;
};

}  // namespace vantrell
