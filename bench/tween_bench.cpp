// The cost of the tween phase of one frame with 200 tweens running, and of opening and closing
// a panel with its scale tweener (every frame of both animations).
#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISprite.h"

using namespace vantrell;

namespace {

constexpr float kFrame = 1.0f / 60;

// A mix like a busy run: moves, scales, shakes and looping sequences, none of which ends.
void Make200Tweens(Engine& e) {
    TweenManager& tw = e.tweens();
    for (int i = 0; i < 200; ++i) {
        Transform* t = e.CreateObject("t")->transform();
        // The remainder deals the 200 objects out evenly, 40 to each kind of tween.
        switch (i % 5) {
            case 0: tw.Move(t, {0, 5, 0}, 0.8f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: tw.LocalMove(t, {3, 0, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo); break;
            case 2: tw.Scale(t, 0.05f, 0.5f).SetLoops(-1); break;
            case 3: tw.ShakeRotation(t, 2, {40, 40, 40}).SetLoops(-1); break;
            case 4:
                // Counts as one of the 200 though it holds two scales; the loop is set on the
                // sequence, so both repeat together, 0.2 + 0.4 = 0.6 s a round.
                tw.CreateSequence()
                    .Append(tw.Scale(t, Vector3{5.25f, 3.5f, 3.5f}, 0.2f))
                    .Append(tw.Scale(t, Vector3{3, 2, 2}, 0.4f))
                    .SetLoops(-1);
                break;
        }
    }
}

void BM_TweenFrame200(benchmark::State& state) {
    Engine e;
    Make200Tweens(e);
    // Advances the tweens alone rather than stepping the engine, so the rest of a frame stays out
    // of the figure. The setup above runs before the loop and is not timed.
    for (auto _ : state) e.tweens().Advance(kFrame);
    // Each iteration counts as 200 items, so the reported rate is tween updates per second.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TweenFrame200);

void BM_PanelOpenClose(benchmark::State& state) {
    Engine e;
    GameObject* root = e.CreateObject("UI Root");
    root->AddComponent<UIRoot>();
    GameObject* panel = e.CreateObject("SkinPanel", root->transform());
    panel->AddComponent<Panel>();
    for (int i = 0; i < 30; ++i) e.CreateObject("cell", panel->transform())->AddComponent<UISprite>();
    auto* scale = panel->AddComponent<TweenScale>();
    scale->from = {0, 0, 0};
    scale->duration = 0.3f;
    scale->SetEnabled(false);
    // Each iteration ends with the panel inactive, so the first one must start that way too.
    panel->SetActive(false);
    // 0.3 s at 60 fps is 18 frames; the two extra make 20, slack for rounding so the animation can
    // reach its end before it is reversed or the panel is hidden.
    const int frames = int(0.3f / kFrame) + 2;
    for (auto _ : state) {
        panel->SetActive(true);
        scale->ResetToBeginning();
        scale->PlayForward();
        for (int f = 0; f < frames; ++f) e.Step(kFrame);
        scale->PlayReverse();
        for (int f = 0; f < frames; ++f) e.Step(kFrame);
        panel->SetActive(false);
    }
    // The time reported is for a whole open and close, so divide it by this count, 2 * 20 = 40,
    // for the mean cost of a frame.
    state.counters["frames"] = double(2 * frames);
}
BENCHMARK(BM_PanelOpenClose);

}  // namespace
