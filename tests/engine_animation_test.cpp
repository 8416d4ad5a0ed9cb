#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

// Notes every animation event delivered to its object, with the game time of the frame.
struct EventLog : Behaviour<EventLog> {
    struct Entry {
        std::string name;
        double time;
    };
    std::vector<Entry>* entries = nullptr;
    std::function<void(std::string_view)> onEvent;
    bool OnMessage(std::string_view method, std::string_view) override {
        entries->push_back({std::string(method), engine().time().time()});
        if (onEvent) onEvent(method);
        return true;
    }
};

// The character's controller as the scenes build it: a looping idle, a jump that calls its
// handlers on the way and at its end and then goes back to idle, a death that holds.
std::shared_ptr<AnimatorController> CharacterController() {
    auto c = std::make_shared<AnimatorController>("Player");
    c->AddState({"Idle", {"idle", 1.0f, {}}, 1.0f, ClipEnd::Loop, {}});
    c->AddState({"Jump", {"jump", 0.5f, {{0.5f, "FinishJumeAni", {}}, {0.2f, "AddForce_ParamsControl", {}}}},
                 1.0f, ClipEnd::ToDefault, {}});
    c->AddState({"Space", {"space", 0.4f, {{0.1f, "PlaySpace", {}}}}, 1.0f, ClipEnd::ToNext, "Jump"});
    c->AddState({"Death", {"death", 0.8f, {{0.8f, "DeathEnd", {}}}}, 1.0f, ClipEnd::Hold, {}});
    c->AddAnyStateTransition("Tri_Jump", "Jump");
    c->AddAnyStateTransition("Tri_Space", "Space");
    c->AddAnyStateTransition("Tri_Death", "Death", false);
    c->AddTransition("Death", "Tri_Idle", "Idle");
    return c;
}

struct Rig {
    Engine e;
    std::vector<EventLog::Entry> events;
    GameObject* player = e.CreateObject("Player");
    Animator* ani = player->AddComponent<Animator>();
    EventLog* log = player->AddComponent<EventLog>();
    Rig() {
        ani->controller = CharacterController();
        log->entries = &events;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& ev : events) out.push_back(ev.name);
        return out;
    }
    // Runs frames of `dt` until `seconds` have passed.
    void Run(float dt, double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += dt) e.Step(dt);
    }
};

}  // namespace

TEST(AnimatorEvents, FireOnceAtTheirTimeWhateverTheFrameLength) {
    // The jump is triggered before the first frame; its events are at 0.2 s and 0.5 s of it.
    struct Case {
        float dt;
        double firstAt;   // game time of the frame that must fire AddForce_ParamsControl
        double finishAt;  // ... and FinishJumeAni
    };
    for (Case c : {Case{0.1f, 0.1, 0.4}, Case{1.0f / 60, 0.2 - 1.0 / 60, 0.5 - 1.0 / 60}, Case{0.3f, 0.0, 0.3},
                   Case{2.0f, 0.0, 0.0}}) {
        SCOPED_TRACE(c.dt);
        Rig r;
        r.ani->SetTrigger("Tri_Jump");
        r.Run(c.dt, 4.0);
        ASSERT_EQ(r.Names(), (std::vector<std::string>{"AddForce_ParamsControl", "FinishJumeAni"}));
        // A frame starting at t covers (t, t + dt]: the event fires in the first frame reaching it.
        EXPECT_NEAR(r.events[0].time, c.firstAt, 1e-4);
        EXPECT_NEAR(r.events[1].time, c.finishAt, 1e-4);
        EXPECT_EQ(r.ani->currentStateName(), "Idle");
    }
}

TEST(AnimatorEvents, LongFrameRunsThroughChainedClipsInOrder) {
    Rig r;
    r.ani->SetTrigger("Tri_Space");
    // One frame of 1 s: Space (0.4 s, PlaySpace) goes on to Jump (0.5 s), which ends in Idle.
    r.e.Step(1.0f);
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"PlaySpace", "AddForce_ParamsControl", "FinishJumeAni"}));
    EXPECT_EQ(r.ani->currentStateName(), "Idle");
    EXPECT_NEAR(r.ani->stateTime(), 0.1, 1e-5);  // 0.1 s of the frame are left over for Idle
}

TEST(AnimatorEvents, LoopingClipFiresOncePerCycleAndHeldClipOnce) {
    Rig r;
    auto c = std::make_shared<AnimatorController>();
    c->AddState({"Spin", {"spin", 0.25f, {{0.0f, "Begin", {}}, {0.25f, "End", {}}}}, 1.0f, ClipEnd::Loop, {}});
    r.ani->controller = c;
    r.e.Step(0.6f);  // cycles at 0, 0.25, 0.5
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"Begin", "End", "Begin", "End", "Begin"}));

    Rig d;
    d.ani->SetTrigger("Tri_Death");
    d.Run(0.5f, 5.0);
    EXPECT_EQ(d.Names(), (std::vector<std::string>{"DeathEnd"}));
    EXPECT_EQ(d.ani->currentStateName(), "Death");
}

TEST(AnimatorEvents, HandlerThatSetsATriggerIsSeenNextFrame) {
    Rig r;
    r.log->onEvent = [&](std::string_view m) {
        if (m == "FinishJumeAni") r.ani->SetTrigger("Tri_Jump");  // kick again at once
    };
    r.ani->SetTrigger("Tri_Jump");
    r.Run(0.25f, 0.5);  // the jump ends in the second frame and goes back to idle
    EXPECT_EQ(r.ani->currentStateName(), "Idle");
    EXPECT_TRUE(r.ani->IsTriggerSet("Tri_Jump"));
    r.e.Step(0.25f);
    EXPECT_EQ(r.ani->currentStateName(), "Jump");
    EXPECT_FALSE(r.ani->IsTriggerSet("Tri_Jump"));
}

TEST(AnimatorEvents, DeactivatingTheObjectInAHandlerStopsTheFrame) {
    Rig r;
    r.log->onEvent = [&](std::string_view m) {
        if (m == "AddForce_ParamsControl") r.player->SetActive(false);
    };
    r.ani->SetTrigger("Tri_Jump");
    r.e.Step(1.0f);
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"AddForce_ParamsControl"}));
    // Back in the default state, with nothing pending, when shown again.
    r.log->onEvent = nullptr;
    r.player->SetActive(true);
    EXPECT_EQ(r.ani->currentStateName(), "Idle");
    r.e.Step(1.0f);
    EXPECT_EQ(r.Names().size(), 1u);
}

TEST(AnimatorTriggers, TransitionsByTrigger) {
    struct Case {
        const char* name;
        std::vector<const char*> triggers;  // set before the frame
        const char* from;                   // state to start in, halfway through ("" = default)
        const char* expected;
        bool entered;  // the expected state was (re)entered by this frame
    };
    const Case cases[] = {
        {"no trigger stays", {}, "", "Idle", false},
        {"any state to jump", {"Tri_Jump"}, "", "Jump", true},
        {"jump restarts itself", {"Tri_Jump"}, "Jump", "Jump", true},
        {"death does not restart itself", {"Tri_Death"}, "Death", "Death", false},
        {"idle only from death", {"Tri_Idle"}, "Jump", "Jump", false},
        {"idle from death", {"Tri_Idle"}, "Death", "Idle", true},
        {"any state goes before the current state's own", {"Tri_Idle", "Tri_Jump"}, "Death", "Jump", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        if (*c.from) r.ani->Play(c.from, 0.5f);
        float before = r.ani->stateTime();
        for (const char* t : c.triggers) r.ani->SetTrigger(t);
        r.e.Step(0.1f);
        EXPECT_EQ(r.ani->currentStateName(), c.expected);
        EXPECT_NEAR(r.ani->stateTime(), c.entered ? 0.1f : before + 0.1f, 1e-5);
    }
}

TEST(AnimatorTriggers, ResetUnknownAndPendingTriggers) {
    Rig r;
    r.ani->SetTrigger("Tri_Jump");
    r.ani->ResetTrigger("Tri_Jump");
    r.e.Step(0.1f);
    EXPECT_EQ(r.ani->currentStateName(), "Idle");

    LogCapture logs;
    r.ani->SetTrigger("Tri_Fly");
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Tri_Fly"));
    EXPECT_FALSE(r.ani->IsTriggerSet("Tri_Fly"));

    // A trigger no transition can take yet stays set until one can.
    r.ani->SetTrigger("Tri_Idle");
    r.e.Step(0.1f);
    EXPECT_TRUE(r.ani->IsTriggerSet("Tri_Idle"));
    r.ani->SetTrigger("Tri_Death");
    r.e.Step(0.1f);
    EXPECT_EQ(r.ani->currentStateName(), "Death");
    r.e.Step(0.1f);
    EXPECT_EQ(r.ani->currentStateName(), "Idle");
}

TEST(AnimatorEvents, EventWithoutReceiverIsReportedAndPlaySkipsEarlierEvents) {
    Engine e;
    GameObject* o = e.CreateObject("Dummy");
    auto* ani = o->AddComponent<Animator>();
    ani->controller = CharacterController();
    LogCapture logs;
    ani->Play("Jump", 0.5f);  // past AddForce_ParamsControl at 0.2 s
    e.Step(0.5f);
    EXPECT_FALSE(logs.Contains(LogLevel::Warning, "AddForce_ParamsControl"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "\"FinishJumeAni\" of clip \"jump\" has no receiver on \"Dummy\""));
}

TEST(AnimatorRegistry, LiveAnimatorsAreListedAndClonesStartFresh) {
    Rig r;
    EXPECT_EQ(r.e.render().animators(), (std::vector<Animator*>{r.ani}));
    r.ani->SetTrigger("Tri_Death");
    r.e.Step(0.1f);
    GameObject* copy = r.e.Instantiate(r.player);
    auto* copyAni = copy->GetComponent<Animator>();
    EXPECT_EQ(copyAni->controller, r.ani->controller);
    EXPECT_EQ(copyAni->currentStateName(), "Idle");
    r.ani->SetEnabled(false);
    EXPECT_EQ(r.e.render().animators(), (std::vector<Animator*>{copyAni}));
}
