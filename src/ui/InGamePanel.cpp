/*
 * Runs the in-run display: it keeps the score and coin totals, shows the distance left to the best
 * score, and stacks status containers for hearts and timed tools in a column. Totals arrive
 * through events hooked in OnEnable, and OnDisable hands them to GameController. TriggerTool puts
 * a container into currentContainerList, whose order is the column's order from the top;
 * UseOneTool and UseOneHeart take it out, and AdjustCurrentContainerListPos glides the others into
 * their slots. Slots are measured from startPos, which a routine begun in Start captures after a
 * delay.
 */
#include "ui/InGamePanel.h"

#include <algorithm>
#include <string>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UISprite.h"
#include "engine/widgets/Widget.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"

namespace vantrell {

namespace {
constexpr double kStartPosCaptureSeconds = 1.0;
constexpr double kAutoStartIntroSeconds = 0.5;
// Counted from the end of the intro wait, so an automatic start reaches the playing state 0.5 +
// 1.5 = 2 s after the panel opens.
constexpr double kAutoStartPlaySeconds = 1.5;
constexpr float kContainerGlideSeconds = 0.5f;
// The column never holds more than hearts, shield, magnet and the two kinds with no container.
constexpr std::size_t kMaxColumn = 5;

std::string Metres(int n) { return std::to_string(n) + " m"; }

// Rewinds before playing, so a tween that has already run shows again from its first value.
void PlayFromStart(UITweener* tween) {
    if (!tween) return;
    tween->ResetToBeginning();
    tween->PlayForward();
}

// Without a widget the height is 0, which makes SlotPosition return startPos for every index.
float WidgetHeight(const Transform* t) {
    const Widget* w = t ? t->gameObject()->GetComponent<Widget>() : nullptr;
    return w ? w->height : 0.0f;
}

float SpriteWidth(const GameObject* o) {
    const UISprite* s = o ? o->GetComponent<UISprite>() : nullptr;
    return s ? s->width : 0.0f;
}
}  // namespace

// ---------------------------------------------------------------- hooks

void InGamePanel::Awake() { instance = this; }

void InGamePanel::Start() {
    ResetScoreLeastInfo();
    if (GameController* gc = GameController::Instance()) {
        dunTool_time = gc->dunTool_time;
        magnetTool_time = gc->magnetTool_time;
    }
    StartCoroutine(WaitGetStartPos());
    // Each bar is the second child of its container.
    auto barOf = [this](int index) -> ProgressBar* {
        Transform* c = Container(index);
        Transform* bar = c ? c->GetChild(1) : nullptr;
        return bar ? bar->gameObject()->GetComponent<ProgressBar>() : nullptr;
    };
    dunSlider = barOf(kDunContainer);
    magnetSlider = barOf(kMagnetContainer);
    GameData* data = GameData::Instance();
    // 0 means the guide was not dismissed yet: OnPressDirector stores 1, and later starts skip
    // this block.
    if (data && data->IsFirstPlayGame() == 0) {
        for (auto& o : {director1, director2, directorBtn})
            if (o) o->SetActive(true);
        if (directorBtn) EventListener::Get(directorBtn.get())->onPress.Add(this, &InGamePanel::OnPressDirector);
    }
}

// The flag is read here only, so ResetDeathState has to set it before the panel is enabled. The
// objects hooked are remembered, so that the handlers are later removed from these same objects
// and not from whatever Instance() returns by then.
void InGamePanel::OnEnable() {
    if (isNeedAutoStart) StartCoroutine(WaitAutoStart());
    // Both belong to the main scene loaded before this opening.
    if (PlayerController1* player = PlayerController1::Instance()) {
        player->CoinGetEvent.Add(this, &InGamePanel::HandleCoinGetEvent);
        subscribedPlayer_ = player;
    }
    if (BuildMove* move = BuildMove::Instance()) {
        move->ScoreChangeEvent.Add(this, &InGamePanel::HandleScoreChangeEvent);
        subscribedMove_ = move;
    }
}

void InGamePanel::OnDisable() {
    if (GameController* gc = GameController::Instance()) {
        // Handed over before coinNum is cleared below; the other way round the run's coins would
        // be lost.
        gc->SetScore(score);
        gc->SetCoinNum(coinNum);
    }
    coinNum = 0;
    if (subscribedPlayer_) subscribedPlayer_->CoinGetEvent.Remove(this, &InGamePanel::HandleCoinGetEvent);
    if (subscribedMove_) subscribedMove_->ScoreChangeEvent.Remove(this, &InGamePanel::HandleScoreChangeEvent);
    subscribedPlayer_ = nullptr;
    subscribedMove_ = nullptr;
    RemoveAllToolEffect();
}

void InGamePanel::Update() {
    // The bars keep their own clock; the tools themselves end by the player's timers, which use
    // the same durations.
    if (isInDunTool && RunBar(curr_dunTool_time, dunTool_time, dunSlider.get())) {
        UseOneTool(Container(kDunContainer));
        isInDunTool = false;
    }
    if (isInMagnetTool && RunBar(curr_magnetTool_time, magnetTool_time, magnetSlider.get())) {
        UseOneTool(Container(kMagnetContainer));
        isInMagnetTool = false;
    }
}

// After OnDisable both pointers are null and the removals do nothing; they matter only if hooks
// are still in place.
void InGamePanel::OnDestroy() {
    if (subscribedPlayer_) subscribedPlayer_->CoinGetEvent.Remove(this, &InGamePanel::HandleCoinGetEvent);
    if (subscribedMove_) subscribedMove_->ScoreChangeEvent.Remove(this, &InGamePanel::HandleScoreChangeEvent);
    // A newer panel may have put itself here in its Awake, and must not be cleared by the old one
    // going away.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- operations

void InGamePanel::TriggerTool(int toolIndex) {
    // Kinds without a container are dropped silently; an index in range whose container is absent
    // is logged instead.
    if (toolIndex > kMagnetContainer || toolIndex < 0) return;
    Transform* container = Container(toolIndex);
    if (!container) {
        Log::Errorf("InGamePanel: no status container {}", toolIndex);
        return;
    }
    if (toolIndex == kMagnetContainer) {
        isInMagnetTool = true;
        // Set before the check for a container already in the column, since a repeated pickup
        // returns there and still needs its full time back.
        curr_magnetTool_time = magnetTool_time;
    } else if (toolIndex == kDunContainer) {
        isInDunTool = true;
        curr_dunTool_time = dunTool_time;
    }
    container->gameObject()->SetActive(true);

    // The length before anything is added, which is the index of the first free slot at the
    // bottom.
    int n = int(currentContainerList.size());
    if (toolIndex != kHeartContainer) {
        // A tool picked up again while its bar runs only refills the bar: the column holds each
        // container once.
        if (IndexInCurrent(container) >= 0) return;
        container->SetLocalPosition(SlotPosition(n, WidgetHeight(container)));
        currentContainerList.push_back(container);
        if (Transform* icon = container->GetChild(0)) PlayFromStart(icon->gameObject()->GetComponent<TweenScale>());
        return;
    }
    // Only the first heart brings the container in. With two tools shown, it is placed at slot 2
    // but inserted at index 0; InitHeart_New then glides it to slot 0 and the tools to slots 1 and
    // 2.
    if (heartList.empty() && IndexInCurrent(container) < 0) {
        // Put in at the bottom and glide to the top while the tools move down a slot.
        container->SetLocalPosition(SlotPosition(n, WidgetHeight(container)));
        currentContainerList.insert(currentContainerList.begin(), container);
    }
    InitHeart_New();
}

void InGamePanel::OnClickUseOneHeart() { UseOneHeart(); }

void InGamePanel::ResetDeathState(bool /*death*/, bool isNeedAutoStartTem) {
    isNeedAutoStart = isNeedAutoStartTem;
    ResetScoreLeastInfo();
}

// Arms the countdown to the best score again: HandleScoreChangeEvent leaves that label alone once
// the best is reached, until this has run.
void InGamePanel::ResetScoreLeastInfo() {
    GameData* data = GameData::Instance();
    bestScore = data ? data->Score() : 0;
    isShowRecorder = true;
    if (!scoreLeastLabel) return;
    scoreLeastLabel->text = Metres(bestScore);
    if (Transform* group = scoreLeastLabel->transform()->parent()) group->gameObject()->SetActive(true);
}

// `num` is the whole distance, not a step. With a best of 120, a score of 100 shows "20 m"; at 120
// nothing is left, so the group is hidden and later calls update the score label only.
void InGamePanel::HandleScoreChangeEvent(UpdateScoreType /*type*/, int num) {
    score = num;
    if (scoreLabel) scoreLabel->text = Metres(num);
    if (!isShowRecorder) return;
    // Wide enough that a best near the int limits and a negative distance cannot overflow.
    long long left = (long long)bestScore - (long long)score;
    if (scoreLeastLabel) scoreLeastLabel->text = std::to_string(left) + " m";
    if (left > 0) return;
    isShowRecorder = false;
    if (scoreLeastLabel)
        if (Transform* group = scoreLeastLabel->transform()->parent()) group->gameObject()->SetActive(false);
}

// The sum saturates, so a huge coin count stays at the limit and does not wrap to a negative one.
void InGamePanel::HandleCoinGetEvent(CoinGetType /*type*/, int num) { coinNum = GameData::SaturatingAdd(coinNum, num); }

void InGamePanel::OnPressDirector(GameObject* /*go*/, bool /*state*/) {
    // Heard on the press and again on the release; each call stores the flag, which is harmless.
    for (auto& o : {director1, director2, directorBtn})
        if (o) o->SetActive(false);
    if (GameData* data = GameData::Instance()) data->SetIsFirstPlayGame(1);  // stores it
    if (BuildMove* move = BuildMove::Instance()) move->SetIsCanManmaMove(true);
}

void InGamePanel::InitHeart_New() {
    Transform* hearts = Container(kHeartContainer);
    if (!heartObj || !hearts) return;
    GameObject* copy = engine().Instantiate(heartObj.get(), hearts);
    if (!copy) return;
    heartList.push_back(copy->transform());
    float w0 = SpriteWidth(heartObj.get());
    float w = SpriteWidth(copy);
    float k = float(heartList.size());
    // Hearts run to the right from one template width left of the container's origin: with both
    // widths 40, the first three stand at -40, 0 and 40.
    copy->transform()->SetLocalPosition(Vector3::Right() * -w0 + Vector3::Right() * (w * (k - 1)));
    copy->SetActive(true);
    PlayFromStart(copy->GetComponent<TweenScale>());
    AdjustCurrentContainerListPos(0);
}

void InGamePanel::UseOneHeart() {
    if (heartList.empty()) return;
    // Copied before pop_back, which destroys the list's own element.
    Ref<Transform> last = heartList.back();
    heartList.pop_back();
    if (last) engine().Destroy(last->gameObject());
    // The container stays while a heart is left; with the last one gone it leaves the column and
    // everything below moves up.
    if (!heartList.empty()) return;
    Transform* hearts = Container(kHeartContainer);
    int i = IndexInCurrent(hearts);
    if (i >= 0) currentContainerList.erase(currentContainerList.begin() + i);
    if (hearts) hearts->gameObject()->SetActive(false);
    AdjustCurrentContainerListPos(0);
}

void InGamePanel::UseOneTool(Transform* containerTrans) {
    if (!containerTrans) return;
    int i = IndexInCurrent(containerTrans);
    containerTrans->gameObject()->SetActive(false);
    if (i < 0) return;
    currentContainerList.erase(currentContainerList.begin() + i);
    // Slots above the gap are unaffected. With hearts, tool A and tool B shown, removing A at
    // index 1 makes B index 1, and only B glides.
    AdjustCurrentContainerListPos(i);
}

// Hides everything at once with no glide. Clearing the flags also stops Update from running the
// bars of hidden containers.
void InGamePanel::RemoveAllToolEffect() {
    while (!currentContainerList.empty()) {
        if (Transform* c = currentContainerList.front().get()) c->gameObject()->SetActive(false);
        currentContainerList.erase(currentContainerList.begin());
    }
    isInDunTool = false;
    isInMagnetTool = false;
}

void InGamePanel::AdjustCurrentContainerListPos(int posIndex) {
    for (int i = std::max(posIndex, 0); i < int(currentContainerList.size()); ++i) {
        Transform* c = currentContainerList[std::size_t(i)].get();
        if (!c) continue;
        // A new glide replaces one still under way, so the container ends in its latest slot.
        engine().tweens().Kill(c);
        engine().tweens().LocalMove(c, SlotPosition(i, WidgetHeight(c)), kContainerGlideSeconds);
    }
}

// Index 0 is the top. Each container is offset by multiples of its own height, so spacing is even
// only among containers of equal height: at height 100, index 2 lies 200 below startPos.
Vector3 InGamePanel::SlotPosition(int index, float height) const {
    return startPos - Vector3::Up() * (float(index) * height);
}

void InGamePanel::OnClickChangeIsCanDeath() {
    PlayerController1* player = PlayerController1::Instance();
    if (!player) return;
    // The label names the state switched to.
    if (testNodeDeathLabel) testNodeDeathLabel->text = player->IsNoDeath() ? "没有处于无敌状态" : "处于无敌状态";
    // Flipped after the label is written, because the text above is chosen from the old state.
    player->SetIsNoDeath(!player->IsNoDeath());
}

void InGamePanel::OnClickClearBtn() {
    if (GameData* data = GameData::Instance()) data->RemoveStoreData();
}

void InGamePanel::OnClickGetOneTool() { TriggerTool(kHeartContainer); }

void InGamePanel::OnClickShowPlayerStateTip() {
    PlayerController1* player = PlayerController1::Instance();
    if (player && tiplb) tiplb->text = std::to_string(player->GetPlayerGameState());
}

void InGamePanel::OnClickRevive() {
    if (GameController* gc = GameController::Instance()) gc->Revive();
}

// Draws again while the drawn tool's bar is already running, so a timed tool is not wasted on a
// refill. Draws of 3 and up go straight to TriggerTool, which ignores indices beyond
// kMagnetContainer.
void InGamePanel::GenerateOneNewTool() {
    for (;;) {
        int r = engine().random().Range(1, 5);
        if ((r == kDunContainer && !isInDunTool) || (r == kMagnetContainer && !isInMagnetTool) || r >= 3) {
            TriggerTool(r);
            return;
        }
        Transform* hearts = Container(kHeartContainer);
        bool heartsShown = hearts && hearts->gameObject()->activeSelf();
        if (currentContainerList.size() >= kMaxColumn || (currentContainerList.size() == kMaxColumn - 1 && !heartsShown))
            return;
    }
}

// ---------------------------------------------------------------- private

Transform* InGamePanel::Container(int index) const {
    if (index < 0 || index >= int(containerList.size())) return nullptr;
    return containerList[std::size_t(index)].get();
}

int InGamePanel::IndexInCurrent(const Transform* container) const {
    if (!container) return -1;
    for (std::size_t i = 0; i < currentContainerList.size(); ++i)
        if (currentContainerList[i].get() == container) return int(i);
    return -1;
}

// Returns true once the time is used up. With 2.5 s left of 5 the bar stands at 0.5; a duration of
// 0 skips the division and ends at the first call. A missing bar does not stop the clock.
bool InGamePanel::RunBar(float& left, float full, ProgressBar* bar) {
    left -= engine().time().deltaTime();
    if (bar) bar->SetValue(full > 0 ? left / full : 0.0f);
    return left <= 0;
}

// ---------------------------------------------------------------- timed routines

Routine InGamePanel::WaitGetStartPos() {
    co_await WaitForSeconds(kStartPosCaptureSeconds);
    // The first run's intro lasts longer than this wait, so no container has moved yet.
    if (Transform* top = Container(kHeartContainer)) startPos = top->localPosition();
}

Routine InGamePanel::WaitAutoStart() {
    co_await WaitForSeconds(kAutoStartIntroSeconds);
    if (GameController* gc = GameController::Instance()) gc->ChangeCiniCamera1();
    // Cleared so that the next opening does not start by itself unless ResetDeathState asks for it
    // again.
    isNeedAutoStart = false;
    co_await WaitForSeconds(kAutoStartPlaySeconds);
    // Fetched again because the controller may have changed during the wait. The state check keeps
    // a run that has meanwhile started or ended from being set to playing.
    GameController* gc = GameController::Instance();
    if (gc && gc->GameState() == GameController::kGameNotStarted) gc->SetGameState(GameController::kGamePlaying);
}

}  // namespace vantrell
