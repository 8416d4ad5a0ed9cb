/*
 * Plays a run's rules for hearts, tools, portals, death and revive against one PlayerController1
 * in a reduced scene. RunWorld builds that scene, lets everything start, sets state 1 and clears
 * the trace, so a test begins with a clean record. Enter and Exit hand trigger contacts straight
 * to the character, Advance moves time on in 0.02 s frames, and the results are read from flags,
 * effect objects and trace lines. Boost, portal, shield and the protection after a tool overlap,
 * so the order of contacts and the time between them decide what a test sees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "platform/GameBridge.h"
#include "player/PlayerController1.h"
#include "player/ToolAni.h"
#include "ui/UIManager.h"
#include "world/GeneratePath.h"
#include "world/RoadItem.h"

using namespace vantrell;

namespace {

constexpr float kDt = 0.02f;

// Turns one trace field into text: numbers and booleans are spelled out and a list is joined with
// commas, so "A" and "B" give "A,B". A missing field, or a type not handled here, gives "?".
std::string Text(const TraceEvent& t, std::string_view key) {
    const TraceEvent::Value* v = t.Find(key);
    if (!v) return "?";
    if (auto* s = std::get_if<std::string>(v)) return *s;
    if (auto* i = std::get_if<long long>(v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(v)) return *b ? "true" : "false";
    if (auto* l = std::get_if<std::vector<std::string>>(v)) {
        std::string out;
        for (auto& s : *l) out += (out.empty() ? "" : ",") + s;
        return out;
    }
    return "?";
}

// Idle, jump and death, reached by the player's triggers.
std::shared_ptr<const AnimatorController> Clips() {
    auto c = std::make_shared<AnimatorController>("Player");
    c->AddState({"Idle", {"Idle", 1.0f, {}}, 1.0f, ClipEnd::Loop, {}});
    // Jump returns to the default state when it ends, whereas Death holds, so a test can still
    // read "Death" long after the clip has run out.
    c->AddState({"Jump", {"Jump", 0.4f, {}}, 1.0f, ClipEnd::ToDefault, {}});
    c->AddState({"Death", {"Death", 1.0f, {}}, 1.0f, ClipEnd::Hold, {}});
    c->AddAnyStateTransition("Tri_Jump", "Jump");
    c->AddAnyStateTransition("Tri_Idle", "Idle");
    c->AddAnyStateTransition("Tri_Death", "Death", false);
    return c;
}

// A run's world reduced to what the tools, hearts and death touch: the controller, the world
// mover with the path generator on it, the character with its body, effects and limit, the
// audio player, the bridge and the panel manager. Gravity is off so the character stays put
// unless a rule moves it. Every trace line is kept as "kind field=value ...".
struct RunWorld {
    Engine e;
    GameData* data = nullptr;
    AudioManager* audio = nullptr;
    GameController* gc = nullptr;
    BuildMove* world = nullptr;
    GeneratePath* path = nullptr;
    GameObject* player = nullptr;
    PlayerController1* pc = nullptr;
    Rigidbody* body = nullptr;
    GameObject* ui = nullptr;
    std::vector<std::string> trace;

    // Passing false leaves the panel manager out, which shows what a death does when there is no
    // panel to find.
    explicit RunWorld(bool withPanels = true) {
        e.physics().SetGravity(Vector3::Zero());
        GameObject* d = e.CreateObject("GameData");
        data = d->AddComponent<GameData>();
        data->isTest = true;
        data->isCanPlaySounEffect = true;

        GameObject* a = e.CreateObject("AudioManager");
        for (int i = 0; i < 6; ++i) a->AddComponent<AudioSource>()->playOnAwake = false;
        audio = a->AddComponent<AudioManager>();
        // The first entry names std::pair so that the others can be plain braces. Each pair points
        // to a clip slot of the audio manager, which is then filled with a 0.3 s clip.
        for (auto [field, name] : {std::pair{&audio->get_tool, "get_tool"}, {&audio->heartRevive, "heartRevive"},
                                   {&audio->death, "death"}, {&audio->get_coin, "get_coin"}})
            *field = AudioClip::Create(name, 0.3f);

        // The object carries the bridge's own name constant, so the two cannot drift apart. The
        // death test reads the resulting native calls from the trace.
        GameObject* b = e.CreateObject(GameBridge::OBJECT_NAME);
        auto* bridge = b->AddComponent<GameBridge>();
        bridge->platform = BridgePlatform::Other;
        if (withPanels) {
            ui = e.CreateObject("UI Root");
            ui->AddComponent<UIManager>();
        }

        gc = e.CreateObject("GameController")->AddComponent<GameController>();
        GameObject* building = e.CreateObject("Building");
        world = building->AddComponent<BuildMove>();
        GameObject* gen = e.CreateObject("GeneratePath", building->transform());
        path = gen->AddComponent<GeneratePath>();
        path->everyGroupNum = 0;  // no segments: the tests place what they need
        // Being the generator's only child, this is what the portal tests fetch with GetChild(0)
        // to look for exit doors.
        e.CreateObject("ToolDoors", gen->transform());

        player = e.CreateObject("Player");
        player->transform()->SetPosition({0, 0, 11});
        body = player->AddComponent<Rigidbody>();
        body->useGravity = false;
        player->AddComponent<ConstantForce>()->enabled();
        player->AddComponent<Animator>()->controller = Clips();
        pc = player->AddComponent<PlayerController1>();
        // Effects start hidden, so an active one proves that the controller turned it on.
        auto fx = [&](const char* name) {
            GameObject* o = e.CreateObject(name, player->transform());
            o->SetActive(false);
            return o;
        };
        pc->accelerate_effect = fx("AccelerateEffect");
        pc->portal_effect = fx("PortalEffect");
        pc->dun_effect = fx("DunEffect");
        pc->magnet_effect = fx("MagnetEffect");
        pc->checkTriggerGold2WithAddStateObj = fx("AddStatePickup");
        pc->playerSkin = e.CreateObject("Body", player->transform())->AddComponent<SkinnedMeshRenderer>();
        pc->playerConstance = player->GetComponent<ConstantForce>();
        GameObject* target = e.CreateObject("ToolFlyTarget");
        target->transform()->SetPosition({-2, 3, 10});
        pc->toolFlyTargetTrans = target->transform();
        GameObject* limit = e.CreateObject("JumpLimt");
        // The starting position the bounce test must get back exactly, set before the first step.
        limit->transform()->SetPosition({0, 0, 8});
        pc->limitTrans = limit->transform();
        pc->magnetCenterPoint = e.CreateObject("MagnetCenter", player->transform())->transform();
        // The portal's exit door is copied from this template when a ride ends by time.
        GameObject* door = e.CreateTemplate("ToolDoorDown");
        pc->toolDoorDownPrefab = door;
        gc->playerTrans = player->transform();

        // Builds lines such as "heart action=spent held=0", with the fields in the event's own
        // order. Has compares whole lines, so that order matters.
        e.trace.Add(this, [this](const TraceEvent& t) {
            std::string line = t.kind;
            for (auto& [k, v] : t.fields) line += " " + k + "=" + Text(t, k);
            trace.push_back(line);
        });
        // The start comes first, then state 1, and the trace is emptied last, so that start-up
        // events do not disturb the counts.
        e.Step(kDt);  // everyone starts
        gc->SetGameState(1);
        trace.clear();
    }
    // Members are destroyed in reverse order, so the trace vector goes before the engine. Without
    // this, an event raised while the engine shuts down would be appended to a vector that no
    // longer exists.
    ~RunWorld() { e.trace.Remove(this); }

    void Advance(float seconds) {
        // Rounded, so that 2.98 s is 149 frames even if the division comes out slightly low; the
        // tests depend on single frames.
        for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) e.Step(kDt);
    }
    // A trigger object with a tag and `children` hidden children.
    GameObject* Thing(const char* tag, int children = 0, Transform* parent = nullptr) {
        GameObject* o = e.CreateObject(tag, parent);
        o->tag = tag;
        o->AddComponent<BoxCollider>()->isTrigger = true;
        // Children are named after the tag, such as Tool_Bomb_0 and Tool_Bomb_1, so they can still
        // be found by name after being moved elsewhere.
        for (int i = 0; i < children; ++i) e.CreateObject(fmt::format("{}_{}", tag, i), o->transform())->SetActive(false);
        return o;
    }
    // A pickup standing on a segment: segment -> combination -> slot -> pickup, with its look.
    GameObject* Pickup(const char* tag, int children, int lookIndex, int numIndex = 0) {
        GameObject* segment = e.CreateObject("Road", world->transform());
        auto* item = segment->AddComponent<RoadItem>();
        item->numIndex = numIndex;
        // Entered in the path's live list by hand, because the generator lays no segments of its
        // own here.
        path->roadList.emplace_back(item);
        GameObject* combination = e.CreateObject("Combine", segment->transform());
        GameObject* slot = e.CreateObject("ToolSlot", combination->transform());
        GameObject* p = Thing(tag, children, slot->transform());
        // A negative lookIndex means a pickup without a look; otherwise it must be smaller than
        // the number of children. The chosen child is made visible and is the one that can fly.
        if (lookIndex >= 0) {
            GameObject* look = p->transform()->GetChild(lookIndex)->gameObject();
            look->SetActive(true);
            look->AddComponent<ToolAni>();
        }
        return p;
    }
    // The object needs a BoxCollider, as those made by Thing and Pickup have. The rules run inside
    // this call, before any frame passes.
    void Enter(GameObject* o) { pc->OnTriggerEnter(o->GetComponent<BoxCollider>()); }
    void Exit(GameObject* o) { pc->OnTriggerExit(o->GetComponent<BoxCollider>()); }
    int State() const { return gc->GameState(); }
    // Only matches at the start of a line count: "death" finds "death cause=Thorn ..." but not a
    // sound line that mentions Death.
    int Count(std::string_view prefix) const {
        int n = 0;
        for (auto& l : trace) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    bool Has(std::string_view line) const {
        for (auto& l : trace)
            if (l == line) return true;
        return false;
    }
};

}  // namespace

// ---------------------------------------------------------------- protection

TEST(PlayerProtection, DeadlyContactsAgainstEveryProtection) {
    enum class Guard { None, Shield, Boost, Portal, AfterTool, Heart };
    struct Case {
        Guard guard;
        const char* tag;
        bool dies;
        // Zero in every row: the only case that holds a heart spends it on the hazard.
        int heartsAfter;
        bool escapes;  // a magma escape boost started
    };
    // Both hazards are tried against no protection and against five kinds of it. Four of them cost
    // nothing, while a heart is used up, and only magma then starts an escape.
    const Case cases[] = {
        {Guard::None, "Thorn", true, 0, false},       {Guard::None, "Magmat", true, 0, false},
        {Guard::Shield, "Thorn", false, 0, false},    {Guard::Shield, "Magmat", false, 0, false},
        {Guard::Boost, "Thorn", false, 0, false},     {Guard::Boost, "Magmat", false, 0, false},
        {Guard::Portal, "Thorn", false, 0, false},    {Guard::Portal, "Magmat", false, 0, false},
        {Guard::AfterTool, "Thorn", false, 0, false}, {Guard::AfterTool, "Magmat", false, 0, false},
        {Guard::Heart, "Thorn", false, 0, false},     {Guard::Heart, "Magmat", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.guard) << " " << c.tag);
        RunWorld r;
        // Protection is gained through the same contacts as in play, except the one after a tool,
        // which is started directly.
        switch (c.guard) {
            case Guard::None: break;
            case Guard::Shield: r.Enter(r.Pickup("Tool_Dun", 2, 0)); break;
            case Guard::Boost: r.Enter(r.Pickup("Tool_acce", 2, 0)); break;
            case Guard::Portal: r.Enter(r.Thing("Tool_portal")); break;
            case Guard::AfterTool: r.pc->StartToolOverInvincibility(); break;
            case Guard::Heart: r.Enter(r.Pickup("Life", 2, 1)); break;
        }
        // Noted before the contact, since spending a heart can change both.
        bool boosting = r.pc->isInAcceleState;
        int held = r.pc->currentHeartNum;
        GameObject* hazard = r.Thing(c.tag, 1);
        r.Enter(hazard);
        EXPECT_EQ(r.State(), c.dies ? 2 : 1);
        EXPECT_EQ(r.pc->currentHeartNum, c.heartsAfter);
        EXPECT_EQ(r.Count("death"), c.dies ? 1 : 0);
        if (c.guard == Guard::Heart) {
            EXPECT_EQ(held, 1);
            EXPECT_EQ(r.trace.back(), "heart action=spent held=0");
            EXPECT_EQ(r.pc->isInAcceleState, c.escapes);
            EXPECT_EQ(r.world->isAccelerating, c.escapes);
            // A thorn broken by the heart shows its child and goes; the magma stays.
            EXPECT_EQ(hazard->activeSelf(), c.escapes);
        } else if (!c.dies) {
            EXPECT_EQ(r.pc->isInAcceleState, boosting);  // nothing changed
            EXPECT_TRUE(hazard->activeSelf());
        }
    }
}

// The shield and the protection after a tool share one effect object. When the shorter one ends,
// it may hide the effect only if no shield is running.
TEST(PlayerProtection, InvincibilityEndsAfterTwoSecondsAndLeavesARunningShieldShown) {
    RunWorld r;
    r.Enter(r.Pickup("Tool_Dun", 2, 0));
    r.pc->StartToolOverInvincibility();
    EXPECT_TRUE(r.pc->dun_effect->activeSelf());
    r.Advance(2.02f);
    EXPECT_FALSE(r.pc->isToolOverInvincibleState);
    EXPECT_TRUE(r.pc->dun_effect->activeSelf());  // the shield is still on
    // Altogether 8.02 s since the pickup, just past the shield's 8 s.
    r.Advance(6);
    EXPECT_FALSE(r.pc->isInDunTool);
    EXPECT_FALSE(r.pc->dun_effect->activeSelf());

    RunWorld plain;
    plain.pc->StartToolOverInvincibility();
    EXPECT_TRUE(plain.pc->dun_effect->activeSelf());
    // Still protected at 1.9 s; the 0.12 s added below brings it to 2.02 s, past the limit of two
    // seconds.
    plain.Advance(1.9f);
    plain.Enter(plain.Thing("Thorn"));
    EXPECT_EQ(plain.State(), 1);
    plain.Advance(0.12f);
    EXPECT_FALSE(plain.pc->dun_effect->activeSelf());
    plain.Enter(plain.Thing("Thorn"));
    EXPECT_EQ(plain.State(), 2);
}

// ---------------------------------------------------------------- hearts

TEST(PlayerHearts, CountedUpToTheLimitAndEachPickupOnce) {
    // The limit applies to hearts collected in the whole run, totalGetHeartNum, and not to those
    // held. Spending therefore lowers currentHeartNum without making room for another pickup.
    RunWorld r;
    GameObject* first = r.Pickup("Life", 2, 1);
    r.Enter(first);
    // Neither the count nor the trace may move when one pickup reports two contacts.
    r.Enter(first);  // the same pickup again
    EXPECT_EQ(r.pc->totalGetHeartNum, 1);
    EXPECT_EQ(r.Count("heart"), 1);
    GameObject* second = r.Pickup("Life", 2, 1, 1);
    GameObject* third = r.Pickup("Life", 2, 1, 2);
    r.Enter(second);
    EXPECT_FALSE(r.path->isArriveMaxHeart);
    r.Enter(third);
    EXPECT_TRUE(r.path->isArriveMaxHeart);  // no more hearts laid this run
    EXPECT_EQ(r.pc->currentHeartNum, 3);
    EXPECT_EQ(r.Count("pickup tag=Life"), 3);

    // A fourth: not counted, does not fly, stays where it is.
    GameObject* fourth = r.Pickup("Life", 2, 1, 3);
    ToolAni* look = fourth->GetComponentInChildren<ToolAni>();
    r.Enter(fourth);
    EXPECT_EQ(r.pc->totalGetHeartNum, 3);
    // A look that flies is detached from its pickup, so an unchanged parent shows that it stayed.
    EXPECT_EQ(look->transform()->parent(), fourth->transform());
    EXPECT_TRUE(fourth->activeSelf());
    EXPECT_EQ(r.Count("pickup tag=Life"), 3);

    // Spending them does not make room for more.
    for (int i = 0; i < 3; ++i) r.Enter(r.Thing("Thorn"));
    // Three thorns without a frame between them cost three hearts: a heart spent on a thorn gives
    // no protection against the next one.
    EXPECT_EQ(r.pc->currentHeartNum, 0);
    EXPECT_EQ(r.State(), 1);
    r.Enter(r.Pickup("Life", 2, 1, 4));
    EXPECT_EQ(r.pc->currentHeartNum, 0);
    r.Enter(r.Thing("Thorn"));
    // The heart just touched was not counted, so nothing is left to spend.
    EXPECT_EQ(r.State(), 2);
}

TEST(PlayerHearts, ACollectedHeartShowsItsEffectAndFlies) {
    RunWorld r;
    GameObject* heart = r.Pickup("Life", 2, 1);
    // Child 0 is the effect and child 1 the look. Both are fetched before the contact, which moves
    // them away from the pickup.
    Transform* effect = heart->transform()->GetChild(0);
    ToolAni* look = heart->GetComponentInChildren<ToolAni>();
    Ref<ToolAni> alive(look);
    r.Enter(heart);
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    // The effect moves to the pickup's slot, so it no longer depends on the pickup.
    EXPECT_EQ(effect->parent(), heart->transform()->parent());
    EXPECT_EQ(look->transform()->parent(), nullptr);
    EXPECT_EQ(r.audio->soundEffectsAudio[0]->clip()->name, "get_tool");
    // Longer than the look's short flight, at the end of which it destroys itself.
    r.Advance(0.3f);
    EXPECT_FALSE(alive);
}

TEST(PlayerHearts, MagmaEscapeBoostsHalfASecondBrakesThenGivesTwoSeconds) {
    RunWorld r;
    r.Enter(r.Pickup("Life", 2, 1));
    GameObject* magma = r.Thing("Magmat");
    r.Enter(magma);
    EXPECT_TRUE(r.body->isKinematic);
    EXPECT_TRUE(r.pc->accelerate_effect->activeSelf());
    EXPECT_FALSE(r.pc->checkTriggerGold2WithAddStateObj->activeSelf());  // unlike the boost pickup
    EXPECT_EQ(r.Count("sound"), 1);                                       // the heart's pickup only
    // At 0.48 s the escape is still at speed; at 0.54 s the world brakes while isInAcceleState
    // stays on. Protection must last through the braking, and the escape ends only once the world
    // has stopped.
    r.Advance(0.48f);
    EXPECT_FALSE(r.world->isNeedMinusSpeed);
    EXPECT_GT(r.world->CurrentSpeed(), 15);
    r.Advance(0.06f);
    EXPECT_TRUE(r.world->isNeedMinusSpeed);
    EXPECT_TRUE(r.pc->isInAcceleState);
    r.Advance(0.5f);  // braked to a stop: the escape ends
    EXPECT_FALSE(r.pc->isInAcceleState);
    EXPECT_FALSE(r.world->isAccelerating);
    EXPECT_FALSE(r.body->isKinematic);
    EXPECT_TRUE(r.pc->isToolOverInvincibleState);
    // The end of the boost gives back physics and the same forward velocity as at the start of a
    // run.
    EXPECT_EQ(r.body->velocity, (Vector3{0, 0, 10}));
    r.Enter(magma);
    EXPECT_EQ(r.State(), 1);
    // Counted from the end of the escape, not from the contact with the magma. With the heart
    // spent, the next contact kills.
    r.Advance(2.02f);
    EXPECT_FALSE(r.pc->isToolOverInvincibleState);
    r.Enter(magma);
    EXPECT_EQ(r.State(), 2);
}

// ---------------------------------------------------------------- death and revive

TEST(PlayerDeath, TheSequenceByCause) {
    for (bool magma : {false, true}) {
        SCOPED_TRACE(magma);
        RunWorld r;
        // Gives theme 3 in the native call below: 23 / 10 is 2 in whole numbers, plus 1.
        r.pc->groupIndex = 23;
        r.world->SetIsCanManmaMove(true);
        // The world's height is the distance covered; it is reported as 41, with the fraction cut
        // off.
        r.world->transform()->SetPosition({0, 41.7f, 0});
        // Held at the moment of death, so the sequence has a running tool and its effect to end.
        r.Enter(r.Pickup("Tool_Magnet", 2, 0));
        GameObject* hazard = r.Thing(magma ? "Magmat" : "Thorn");
        r.Enter(hazard);
        EXPECT_EQ(r.State(), 2);
        EXPECT_EQ(r.pc->gameState, 2);
        EXPECT_FALSE(r.pc->isInMagnetTool);
        EXPECT_FALSE(r.pc->magnet_effect->activeSelf());
        EXPECT_EQ(r.body->velocity, (Vector3{0, 0, -2}));
        // A deadly thorn is removed, whereas magma stays and, as the next check shows, may go on
        // moving only if it was the cause.
        EXPECT_EQ(hazard->activeSelf(), magma);
        EXPECT_EQ(r.world->IsCanManmaMove(), magma);
        EXPECT_EQ(r.pc->isMagmaRevive, magma);
        // Comparing the whole line pins the cause and the distance together.
        EXPECT_TRUE(r.Has(fmt::format("death cause={} distance=41", magma ? "Magmat" : "Thorn")));
        EXPECT_TRUE(r.Has("native method=TDTriggerEvent args=A_结束位置,主题3"));
        EXPECT_TRUE(r.Has("sound effect=Death channel=effect1 action=play"));
        // Dead: further contacts other than coins do nothing.
        r.Enter(r.Pickup("Life", 2, 1));
        EXPECT_EQ(r.pc->totalGetHeartNum, 0);
        auto* ani = r.player->GetComponent<Animator>();
        // Idle at 0.28 s and Death at 0.32 s: the animation begins about 0.3 s after the contact,
        // not with it.
        r.Advance(0.28f);
        EXPECT_EQ(ani->currentStateName(), "Idle");
        r.Advance(0.04f);
        EXPECT_EQ(ani->currentStateName(), "Death");
    }
}

TEST(PlayerDeath, WithoutThePanelManagerTheSequenceStillCompletes) {
    // Leaves the panel manager out. Each panel that cannot be found must cost only an error line,
    // and the later steps, the animation among them, must still run.
    RunWorld r(false);
    LogCapture log;
    r.Enter(r.Thing("Thorn"));
    // By now both panels have been asked for and the death clip has ended; it holds its last
    // state.
    r.Advance(1.6f);
    EXPECT_EQ(r.State(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"InGamePanel\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"OverPanel\""));
    EXPECT_EQ(r.player->GetComponent<Animator>()->currentStateName(), "Death");
}

TEST(PlayerDeath, ThemeParameterByGroup) {
    struct Case {
        int group;
        const char* text;
    };
    // The theme is the group divided by ten in whole numbers, plus one, so it changes at 10 and 20
    // and not at 11: 9 gives 1, 10 and 19 give 2, 50 gives 6.
    for (Case c : {Case{1, "主题1"}, Case{9, "主题1"}, Case{10, "主题2"}, Case{19, "主题2"}, Case{23, "主题3"},
                   Case{50, "主题6"}})
        EXPECT_EQ(PlayerController1::ThemeParameter(c.group), c.text) << c.group;
}

TEST(PlayerRevive, InvincibleAndMagmaFreeAfterEitherDeath) {
    for (bool magma : {false, true}) {
        SCOPED_TRACE(magma);
        RunWorld r;
        r.Enter(r.Thing(magma ? "Magmat" : "Thorn"));
        // Lets the delayed steps of the death sequence pass before the revive.
        r.Advance(2);
        r.gc->Revive();
        EXPECT_EQ(r.State(), 1);
        EXPECT_EQ(r.Count("revive"), 1);
        EXPECT_TRUE(r.pc->isToolOverInvincibleState);
        EXPECT_TRUE(r.world->IsCanManmaMove());
        EXPECT_TRUE(r.pc->isCanMove && r.pc->isCanApplyForce && r.pc->isCanCollsionBuilding);
        EXPECT_TRUE(r.pc->playerConstance->enabled());
        // Cleared within Revive, although the escape it leads to starts only half a second later.
        EXPECT_FALSE(r.pc->isMagmaRevive);
        EXPECT_FALSE(r.pc->isInAcceleState);
        r.Advance(0.52f);
        // After a magma death the character jumps and escapes 0.5 s later.
        EXPECT_EQ(r.pc->isInAcceleState, magma);
        EXPECT_EQ(r.world->isAccelerating, magma);
        EXPECT_EQ(r.body->isKinematic, magma);
        // After a thorn death the two seconds of protection still hold; after a magma death the
        // escape boost is running. The thorn must be harmless either way.
        r.Enter(r.Thing("Thorn"));
        EXPECT_EQ(r.State(), 1);
        r.Advance(3);
        // Asserts something only for the thorn death, whose protection is long over. After magma,
        // the end of the escape starts the two seconds anew, and these run out close to this
        // moment.
        EXPECT_FALSE(r.pc->isToolOverInvincibleState && !magma);
    }
}

// ---------------------------------------------------------------- tools

TEST(PlayerTools, ShieldAndMagnetRunTheirTimeAndExtraPickupsAreConsumed) {
    for (const char* tag : {"Tool_Dun", "Tool_Magnet"}) {
        SCOPED_TRACE(tag);
        RunWorld r;
        bool shield = std::string_view(tag) == "Tool_Dun";
        // A reference to the controller's own flag, so the later checks read its current value and
        // not a copy.
        bool& on = shield ? r.pc->isInDunTool : r.pc->isInMagnetTool;
        GameObject* fx = shield ? r.pc->dun_effect.get() : r.pc->magnet_effect.get();
        GameObject* first = r.Pickup(tag, 2, 0);
        r.Enter(first);
        EXPECT_TRUE(on);
        EXPECT_TRUE(fx->activeSelf());
        EXPECT_FALSE(first->GetComponent<BoxCollider>()->enabled());
        EXPECT_TRUE(first->transform()->parent()->Find(fmt::format("{}_1", tag)));  // its effect moved out
        // The second pickup comes halfway. The tool is still on at 7.96 s and off at 8.02 s after
        // the first one; had it been extended, it would run to 12 s.
        r.Advance(4);
        GameObject* second = r.Pickup(tag, 2, 0);
        r.Enter(second);
        EXPECT_FALSE(second->activeSelf());  // consumed, not extended
        EXPECT_EQ(r.Count(fmt::format("pickup tag={}", tag)), 1);
        r.Advance(3.96f);
        EXPECT_TRUE(on);
        r.Advance(0.06f);
        EXPECT_FALSE(on);
        EXPECT_FALSE(fx->activeSelf());
    }
}

TEST(PlayerTools, MagnetHandsEachSegmentOverOnce) {
    RunWorld r;
    r.Enter(r.Pickup("Tool_Magnet", 2, 0));
    GameObject* seg = r.e.CreateObject("Road");
    auto* item = seg->AddComponent<RoadItem>();
    // Different from the 0 of the magnet's own segment, so the index checked below can only come
    // from this call.
    item->numIndex = 5;
    r.pc->HandleMagnetTool(item);
    EXPECT_EQ(r.pc->currentRoadIndex, 5);
    r.Advance(8.02f);
    // The remembered segment is cleared with the magnet, so a later magnet starts without one.
    EXPECT_EQ(r.pc->currentRoadIndex, -1);
}

TEST(PlayerTools, BoostRunsBrakesAndEndsWithInvincibility) {
    RunWorld r;
    GameObject* lonely = r.Pickup("Tool_acce", 1, 0);  // fewer than two children: not hidden
    r.Enter(lonely);
    EXPECT_TRUE(lonely->activeSelf());
    EXPECT_TRUE(r.pc->isInAcceleState);
    EXPECT_TRUE(r.body->isKinematic);
    EXPECT_TRUE(r.pc->checkTriggerGold2WithAddStateObj->activeSelf());
    EXPECT_TRUE(r.world->isAccelerating);
    EXPECT_TRUE(r.Has("pickup tag=Tool_acce"));
    EXPECT_TRUE(r.Has("sound effect=GetTool channel=effect0 action=play"));
    // Pickups ignored while boosting stay in the world.
    GameObject* other = r.Pickup("Tool_acce", 2, 0);
    // Left in place, unlike a second shield or magnet, which is consumed.
    r.Enter(other);
    EXPECT_TRUE(other->activeSelf());
    r.Advance(3.46f);
    EXPECT_TRUE(r.pc->isInAcceleState);  // 3 s at speed, then braking from 20 takes 0.5 s
    r.Advance(0.1f);
    EXPECT_FALSE(r.pc->isInAcceleState);
    EXPECT_TRUE(r.pc->isToolOverInvincibleState);
    EXPECT_FALSE(r.pc->checkTriggerGold2WithAddStateObj->activeSelf());
    EXPECT_FALSE(r.pc->accelerate_effect->activeSelf());

    // A fresh run without a boost. With two children, child 1 is moved out to the slot as the
    // visible effect, and the pickup itself can then be hidden.
    RunWorld hidden;
    GameObject* full = hidden.Pickup("Tool_acce", 2, 0);
    hidden.Enter(full);
    EXPECT_FALSE(full->activeSelf());
    EXPECT_TRUE(full->transform()->parent()->Find("Tool_acce_1")->gameObject()->activeSelf());
}

// Two pickups add up in distance but not in kicks: the limit goes from 8 to 3.2, 2.4 for each,
// while the mode still ends with the fourth fast kick.
TEST(PlayerTools, BounceModeForTwoPickupsAndItsEnd) {
    RunWorld r;
    Vector3 start = r.pc->limitTrans->position();
    r.Enter(r.Pickup("Tool_Pop", 0, -1));
    r.Enter(r.Pickup("Tool_Pop", 0, -1));
    r.Advance(kDt);  // the pickups go at the end of the frame
    EXPECT_EQ(r.Count("pickup tag=Tool_Pop"), 2);
    EXPECT_NEAR(r.pc->limitTrans->position().z, start.z - 4.8f, 1e-5f);
    EXPECT_TRUE(r.pc->isInTool_Pop);
    for (int kick = 1; kick <= 4; ++kick) {
        r.pc->FinishJumeAni();
        EXPECT_EQ(r.body->velocity.z, -20.0f) << kick;
    }
    EXPECT_FALSE(r.pc->isInTool_Pop);
    EXPECT_EQ(r.pc->limitTrans->position(), start);
    r.pc->FinishJumeAni();
    EXPECT_EQ(r.body->velocity.z, -10.0f);
}

TEST(PlayerTools, BombShowsThreeShardsAndClearsItsSegments) {
    RunWorld r;
    // Child 2 is the bomb's look. The other three are moved to the slot and shown, so they stay
    // visible although the bomb is hidden.
    GameObject* bomb = r.Pickup("Tool_Bomb", 4, 2);
    Transform* slot = bomb->transform()->parent();
    r.Enter(bomb);
    EXPECT_FALSE(bomb->activeSelf());
    for (const char* shard : {"Tool_Bomb_0", "Tool_Bomb_1", "Tool_Bomb_3"}) {
        Transform* t = slot->Find(shard);
        ASSERT_NE(t, nullptr) << shard;
        EXPECT_TRUE(t->gameObject()->activeSelf());
    }
    EXPECT_EQ(bomb->transform()->childCount(), 1);  // child 2 stays
    EXPECT_TRUE(r.Has("pickup tag=Tool_Bomb"));
}

// ---------------------------------------------------------------- portal

TEST(PlayerPortal, EndsByTimeWithTheExitDoor) {
    RunWorld r;
    GameObject* door = r.Thing("Tool_portal");
    r.Enter(door);
    EXPECT_TRUE(r.pc->isInPortalDoorState);
    EXPECT_FALSE(r.pc->playerSkin->enabled());
    EXPECT_TRUE(r.pc->portal_effect->activeSelf());
    EXPECT_TRUE(r.body->isKinematic);
    EXPECT_TRUE(r.world->isPortalDoos);
    EXPECT_TRUE(door->activeSelf());  // the door stays in the world
    // Fetched during the ride, so the door that appears at its end can be found beneath it.
    Transform* doors = r.path->transform()->GetChild(0);
    // The ride lasts three seconds: still on at 2.98 s, over at 3.02 s.
    r.Advance(2.98f);
    EXPECT_TRUE(r.pc->isInPortalDoorState);
    r.Advance(0.04f);
    EXPECT_FALSE(r.pc->isInPortalDoorState);
    EXPECT_FALSE(r.world->isPortalDoos);
    EXPECT_EQ(r.world->CurrentSpeed(), 0);
    EXPECT_TRUE(r.pc->playerSkin->enabled());
    EXPECT_FALSE(r.pc->portal_effect->activeSelf());
    EXPECT_FALSE(r.body->isKinematic);
    EXPECT_EQ(r.body->velocity, (Vector3{0, 0, 10}));
    EXPECT_TRUE(r.pc->isToolOverInvincibleState);
    // A ride that ends by time makes one door from the template, three units above the character
    // and scaled to 1.4.
    ASSERT_EQ(doors->childCount(), 1);
    Transform* exitDoor = doors->GetChild(0);
    Vector3 at = exitDoor->position() - r.player->transform()->position();
    EXPECT_NEAR(at.y, 3, 1e-4f);
    EXPECT_NEAR(exitDoor->localScale().x, 1.4f, 1e-6f);
    Ref<Transform> alive(exitDoor);
    // The door goes three seconds after it appeared, which the two checks around that moment
    // bracket.
    r.Advance(2.96f);
    EXPECT_TRUE(alive);
    r.Advance(0.06f);
    EXPECT_FALSE(alive);
}

TEST(PlayerPortal, EndsAtAnExitAndTheTimerThenEndsNothing) {
    RunWorld r;
    LogCapture log;
    r.Enter(r.Thing("Tool_portal"));
    r.Advance(1);
    GameObject* exit = r.Thing("Tool_portal_exit");
    Ref<GameObject> alive(exit);
    // Leaving the exit's trigger ends the ride, here after one of its three seconds.
    r.Exit(exit);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "传送门结束后——4——停止背景移动"));
    EXPECT_FALSE(r.pc->isInPortalDoorState);
    EXPECT_FALSE(r.world->isPortalDoos);
    EXPECT_FALSE(r.world->IsNeedMove());
    EXPECT_TRUE(r.pc->isToolOverInvincibleState);
    r.Advance(2.2f);  // the ride's own time has run out meanwhile
    // Only an end by time makes a door, so an empty holder shows that the old timer found nothing
    // to end.
    EXPECT_EQ(r.path->transform()->GetChild(0)->childCount(), 0);  // no exit door: not ended twice
    // Brings the time since the exit to 3.96 s, one frame or two before the exit object is
    // removed.
    r.Advance(1.76f);
    EXPECT_TRUE(alive);
    r.Advance(0.06f);  // 4 s after the exit
    EXPECT_FALSE(alive);
}

// A portal's end that comes after its ride is over must not touch what runs then.
TEST(PlayerPortal, LateEndsChangeNothing) {
    {  // an exit left during a boost: the boost still brakes and ends
        RunWorld r;
        r.Enter(r.Pickup("Tool_acce", 2, 0));
        r.Advance(0.5f);
        // With no ride running, the exit must leave the boost's movement alone; stopping the world
        // here would cut off the braking that ends the boost.
        r.Exit(r.Thing("Tool_portal_exit"));
        EXPECT_TRUE(r.world->IsNeedMove());
        EXPECT_TRUE(r.world->isAccelerating);
        // At 3.7 s the boost is past its 3 s at speed and 0.5 s of braking.
        r.Advance(3.2f);
        EXPECT_FALSE(r.pc->isInAcceleState);
        EXPECT_FALSE(r.world->isAccelerating);
        r.pc->InTouch();  // run works again
        EXPECT_TRUE(r.world->IsNeedMove());
    }
    {  // the first ride ends at an exit; its timer does not cut the second ride short
        RunWorld r;
        r.Enter(r.Thing("Tool_portal"));
        r.Advance(1);
        r.Exit(r.Thing("Tool_portal_exit"));
        r.Advance(1);
        r.Enter(r.Thing("Tool_portal"));
        // The time is 3.5 s: the first ride's timer was due at 3 s, while the second ride, begun
        // at 2 s, runs until 5 s. A timer must therefore end only the ride that started it.
        r.Advance(1.5f);  // the first ride's timer has fired
        EXPECT_TRUE(r.pc->isInPortalDoorState);
        EXPECT_TRUE(r.world->isPortalDoos);
        EXPECT_EQ(r.world->CurrentSpeed(), 50);
        r.Advance(1.54f);  // the second ride's own time
        EXPECT_FALSE(r.pc->isInPortalDoorState);
        EXPECT_FALSE(r.world->isPortalDoos);
    }
    {  // a portal end asked for outside a ride during a magma escape
        RunWorld r;
        r.Enter(r.Pickup("Life", 2, 1));
        r.Enter(r.Thing("Magmat"));
        // The mover is asked directly for a portal's end. Outside a ride it must neither stop the
        // escape nor keep it from finishing, which takes just over a second.
        r.world->StartAndStopMove(6);
        EXPECT_TRUE(r.world->IsNeedMove());
        r.Advance(1.1f);
        EXPECT_FALSE(r.pc->isInAcceleState);
    }
}
