#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/physics/BodyStep.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Obb.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/DeferredTurn.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

// Every contact hook an object receives, as "object:hook:otherObject/otherTag".
struct Journal {
    std::vector<std::string> lines;
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
};

class Recorder : public Behaviour<Recorder> {
public:
    explicit Recorder(Journal* j) : journal(j) {}
    Journal* journal;
    Collision lastCollision;
    void Note(const char* hook, const GameObject* other) {
        journal->lines.push_back(fmt::format("{}:{}:{}/{}", gameObject()->name, hook, other->name, other->tag));
    }
    void OnTriggerEnter(Collider* other) override { Note("enter", other->gameObject()); }
    void OnTriggerExit(Collider* other) override { Note("exit", other->gameObject()); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Note("begin", c.gameObject.get());
    }
    void OnCollisionExit(const Collision& c) override { Note("end", c.gameObject.get()); }
};

// Moves its object every frame in Update, after physics, as the world mover moves the building.
class Mover : public Behaviour<Mover> {
public:
    Vector3 velocity;
    void Update() override { transform()->TranslateWorld(velocity * engine().time().deltaTime()); }
};

GameObject* MakeBox(Engine& e, const std::string& name, Vector3 pos, Vector3 size, bool trigger,
                    Transform* parent = nullptr, const std::string& tag = "Untagged") {
    GameObject* o = e.CreateObject(name, parent);
    o->tag = tag;
    o->transform()->SetPosition(pos);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

Rigidbody* MakeBody(GameObject* o, bool kinematic = false, bool gravity = false) {
    auto* b = o->AddComponent<Rigidbody>();
    b->isKinematic = kinematic;
    b->useGravity = gravity;
    return b;
}

// A character box at the origin whose contacts go to `j`, with a body (kinematic unless told
// otherwise), and a building rising at `speed` to hang the rest from.
GameObject* MakeRisingBuilding(Engine& e, Journal& j, float speed, float playerSize, bool kinematic = true) {
    GameObject* player = MakeBox(e, "Player", {0, 0, 0}, {playerSize, playerSize, playerSize}, false);
    MakeBody(player, kinematic);
    player->AddComponent<Recorder>(&j);
    GameObject* building = e.CreateObject("Building");
    building->AddComponent<Mover>()->velocity = {0, speed, 0};
    return building;
}

void RunFor(Engine& e, float seconds, float dt) {
    int frames = int(std::ceil(seconds / dt - 1e-4));
    for (int i = 0; i < frames; ++i) e.Step(dt);
}

void ExpectNear(Vector3 a, Vector3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// ---------------------------------------------------------------- trigger sweep

// The building rises past the character carrying a thin marker; whatever the speed and the
// frame length, the marker is entered and left exactly once, in that order.
TEST(PhysicsTriggers, ThinMarkerMovedByItsParentIsEnteredAndLeftOnce) {
    struct Case {
        float speed, frame, tiltDegrees;
        bool kinematic;
    };
    const Case cases[] = {
        {1, 1.0f / 60, 0, false},  {5, 1.0f / 30, 0, false},   {20, 1.0f / 30, 0, false},
        {50, 1.0f / 60, 0, false}, {50, 1.0f / 30, 0, false},  {50, 1.0f / 30, 0, true},
        {50, 1.0f / 30, 45, true}, {80, 1.0f / 30, 30, false}, {50, 0.25f, 0, false},  // a hitch: capped steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("speed {} frame {} tilt {} kinematic {}", c.speed, c.frame, c.tiltDegrees,
                                 c.kinematic));
        Journal j;
        Engine e;
        GameObject* building = MakeRisingBuilding(e, j, c.speed, 0.6f, c.kinematic);
        // Placed so that the frame-by-frame positions at 50 units per second and 1/30 s jump over it.
        GameObject* sign = MakeBox(e, "sign", {0, -3.9f, 0}, {10, 0.1f, 10}, true, building->transform(), "sign");
        sign->transform()->SetLocalEulerAngles({0, 0, c.tiltDegrees});
        RunFor(e, 8 / c.speed + 0.5f, c.frame);
        EXPECT_EQ(j.lines, (std::vector<std::string>{"Player:enter:sign/sign", "Player:exit:sign/sign"}));
    }
}

// A collider far from every body is left out of a step; one that comes from far off in a single
// long step, or hangs from a turned and stretched parent with its box well away from its own
// position, must still be met, entered and left once.
TEST(PhysicsTriggers, CollidersComingFromFarOrReachingFarFromTheirPositionAreMet) {
    struct Case {
        const char* what;
        Vector3 start;        // the building's start, the marker below the character
        float speed;          // the building rises at
        Vector3 parentScale;  // of the piece the marker hangs from
        float parentTurn;     // about y, degrees
        Vector3 offset;       // of the marker's box from its transform, in its own units
        float frame = 1.0f / 30;
    };
    const Case cases[] = {
        // Left out at -30, then across the character in one step of 40 units: swept from where
        // it was left out.
        {"passes in one long step", {0, -30, 0}, 2000, {1, 1, 1}, 0, {}, 1.0f / 50},
        {"stretched, turned, box off its position", {0, -30, 0}, 20, {3, 0.5f, 1}, 90, {0, 40, 0}},
        {"small parent, big offset", {0, -12, 0}, 10, {0.25f, 0.25f, 0.25f}, 30, {0, -20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        Engine e;
        GameObject* building = MakeRisingBuilding(e, j, c.speed, 0.6f);
        building->transform()->SetPosition(c.start);
        GameObject* piece = e.CreateObject("piece", building->transform());
        piece->transform()->SetLocalScale(c.parentScale);
        piece->transform()->SetLocalEulerAngles({0, c.parentTurn, 0});
        GameObject* sign = MakeBox(e, "sign", {}, {10, 0.1f, 10}, true, piece->transform(), "sign");
        sign->transform()->SetLocalPosition({});
        sign->GetComponent<BoxCollider>()->center = c.offset;
        // Where the marker's box starts and how far the building must go for it to pass the character.
        const float below = -sign->GetComponent<BoxCollider>()->WorldBox().center.y;
        RunFor(e, (below + 10) / c.speed + 0.2f, c.frame);
        EXPECT_EQ(j.lines, (std::vector<std::string>{"Player:enter:sign/sign", "Player:exit:sign/sign"}));
    }
}

// A collider resting far off on the moving building is left out of the steps and no longer
// walked; whatever then moves it against the building, changes its shape, takes it out and puts
// it back, or gives it a body, it is met at once, as if it had been walked all along. Both a small
// coin (kept by the ball its turns stay within) and a wide flat marker (kept by its box as it
// stands, which its own turn changes) rest and are met, whether the building moves or only the
// piece they hang from does (as the landscape's layers move under a still root).
TEST(PhysicsTriggers, RestingColliderChangedOnTheBuildingIsMet) {
    struct Case {
        const char* what;
        // Brings the coin (30 below the character on `piece`) to the character, or, with a
        // body on the piece, onto the marker.
        void (*change)(Engine& e, GameObject* building, GameObject* piece, GameObject* coin, GameObject* elsewhere);
        const char* met = "Player:enter:coin/Gold1";
        bool flatOnly = false;  // changes nothing of a small coin
    };
    const Case cases[] = {
        {"turned", [](Engine&, GameObject*, GameObject*, GameObject* coin, GameObject*) {
             // Stood on its edge, the flat marker reaches 40 up and down.
             coin->transform()->SetLocalEulerAngles({90, 0, 0});
         },
         "Player:enter:coin/Gold1", true},
        {"moved", [](Engine&, GameObject*, GameObject*, GameObject* coin, GameObject*) {
             coin->transform()->SetLocalPosition({0, 15, 0});
         }},
        {"grown", [](Engine&, GameObject*, GameObject*, GameObject* coin, GameObject*) {
             coin->GetComponent<BoxCollider>()->size = {1, 62, 1};
         }},
        {"box shifted", [](Engine&, GameObject*, GameObject*, GameObject* coin, GameObject*) {
             coin->GetComponent<BoxCollider>()->center = {0, 30, 0};
         }},
        {"piece moved", [](Engine&, GameObject*, GameObject* piece, GameObject*, GameObject*) {
             piece->transform()->SetLocalPosition({0, 14.5f, 0});
         }},
        {"piece turned", [](Engine&, GameObject*, GameObject* piece, GameObject*, GameObject*) {
             // The coin hangs 15 below the piece, itself 15.5 below: half a turn brings it up.
             piece->transform()->SetLocalEulerAngles({0, 0, 180});
         }},
        {"piece stretched", [](Engine&, GameObject*, GameObject* piece, GameObject*, GameObject*) {
             piece->transform()->SetLocalScale({1, -1, 1});
         }},
        {"rehung", [](Engine&, GameObject*, GameObject*, GameObject* coin, GameObject* elsewhere) {
             coin->transform()->SetParent(elsewhere->transform(), false);
         }},
        {"piece rehung", [](Engine& e, GameObject* building, GameObject* piece, GameObject*, GameObject*) {
             GameObject* spot = e.CreateObject("spot", building->transform());
             spot->transform()->SetLocalPosition({0, 30, 0});
             piece->transform()->SetParent(spot->transform(), false);
         }},
        {"building hung from a holder", [](Engine& e, GameObject* building, GameObject*, GameObject*, GameObject*) {
             GameObject* holder = e.CreateObject("holder");
             holder->transform()->SetPosition({0, 30, 0});
             building->transform()->SetParent(holder->transform(), false);
         }},
        {"building squashed", [](Engine&, GameObject* building, GameObject*, GameObject*, GameObject*) {
             building->transform()->SetLocalScale({1, 0.01f, 1});
         }},
        {"disabled, moved, enabled", [](Engine& e, GameObject*, GameObject*, GameObject* coin, GameObject*) {
             auto* box = coin->GetComponent<BoxCollider>();
             box->SetEnabled(false);
             e.Step(0.02f);
             coin->transform()->SetLocalPosition({0, 15, 0});
             box->SetEnabled(true);
         }},
        {"piece off, moved, on", [](Engine& e, GameObject*, GameObject* piece, GameObject*, GameObject*) {
             piece->SetActive(false);
             e.Step(0.02f);
             piece->transform()->SetLocalPosition({0, 14.5f, 0});
             piece->SetActive(true);
         }},
        {"piece rehung under a body", [](Engine& e, GameObject*, GameObject* piece, GameObject* coin, GameObject*) {
             GameObject* mark = MakeBox(e, "mark", coin->transform()->position(), {1, 1, 1}, false);
             mark->transform()->SetParent(piece->transform()->parent(), true);
             e.Step(0.02f);
             piece->transform()->SetParent(e.Find("carrier")->transform(), true);
         },
         "coin:enter:mark/Untagged"},
        {"piece given a body", [](Engine& e, GameObject*, GameObject* piece, GameObject* coin, GameObject*) {
             // A body-less marker where the coin rests meets it only once the coin has a body.
             GameObject* mark = MakeBox(e, "mark", coin->transform()->position(), {1, 1, 1}, false);
             mark->transform()->SetParent(piece->transform()->parent(), true);
             e.Step(0.02f);
             MakeBody(piece, true);
         },
         "coin:enter:mark/Untagged"},
    };
    for (bool pieceMoves : {false, true})
    for (bool flat : {false, true})
    for (const Case& c : cases) {
        if (c.flatOnly && !flat) continue;
        SCOPED_TRACE(fmt::format("{}, {}, {} moves", c.what, flat ? "flat marker" : "coin", pieceMoves ? "piece" : "building"));
        Journal j;
        Engine e;
        GameObject* building = MakeRisingBuilding(e, j, pieceMoves ? 0 : 0.5f, 0.5f);
        GameObject* piece = e.CreateObject("piece", building->transform());
        piece->transform()->SetLocalPosition({0, -15.5f, 0});
        if (pieceMoves) {
            // Where the rising building would be by the change; the piece creeps, but every frame.
            building->transform()->SetPosition({0, 0.5f, 0});
            piece->AddComponent<Mover>()->velocity = {0, 0.01f, 0};
        }
        // The flat one reaches 80 from its position as a ball, but only 0.15 up and down.
        GameObject* coin = MakeBox(e, "coin", {}, flat ? Vector3{80, 0.3f, 80} : Vector3{0.3f, 0.3f, 0.3f}, true,
                                   piece->transform(), "Gold1");
        coin->transform()->SetLocalPosition({0, -15, 0});
        coin->AddComponent<Recorder>(&j);
        GameObject* elsewhere = e.CreateObject("elsewhere", building->transform());
        elsewhere->transform()->SetLocalPosition({0, 14.5f, 0});
        // A body far off without a collider, to hang things from.
        GameObject* carrier = e.CreateObject("carrier");
        carrier->transform()->SetPosition({100, 0, 0});
        MakeBody(carrier, true);
        RunFor(e, 1, 1.0f / 50);
        ASSERT_TRUE(j.lines.empty());
        ASSERT_EQ(e.physics().restingCount(), 1u);
        c.change(e, building, piece, coin, elsewhere);
        RunFor(e, 0.1f, 1.0f / 50);
        EXPECT_EQ(j.Count(c.met), 1);
    }
}

// Woken after a long rest, a collider is swept from where the last step it sat out left it, not
// from where it went to rest: moved across in front of the character long after the building
// carried it past off to the side, it is not met.
TEST(PhysicsTriggers, RestingColliderWokenLateIsSweptFromItsLastStep) {
    Journal j;
    Engine e;
    GameObject* building = MakeRisingBuilding(e, j, 10, 0.5f);
    GameObject* coin = MakeBox(e, "coin", {0.8f, -30, 0}, {0.3f, 0.3f, 0.3f}, true, building->transform(), "Gold1");
    RunFor(e, 5, 1.0f / 50);
    ASSERT_EQ(e.physics().restingCount(), 1u);
    coin->transform()->SetLocalPosition({0, -30, 0});
    RunFor(e, 0.2f, 1.0f / 50);
    EXPECT_TRUE(j.lines.empty());
}

// A collider that rested far off and comes near a body is swept, from one step to the next, from
// where its box stood, not only from where its transform stood: a box off its transform's
// position that turns half round every frame sweeps across the character. Turned every frame,
// it rests kept by the ball its turns stay within, and stays at rest between the steps, whether
// it is turned at once or owes its turns until something reads them (Transform::DeferTurn).
TEST(PhysicsTriggers, RestingColliderComingNearABodyIsSweptFromItsBox) {
    class HalfTurner : public Behaviour<HalfTurner>, public DeferredTurn {
    public:
        bool owe = false;
        std::uint32_t owed = 0;
        void Update() override {
            if (!owe) {
                transform()->Rotate({0, 180, 0});
                return;
            }
            ++owed;
            transform()->DeferTurn(this);
        }
        Quaternion Settle(Quaternion from, std::uint32_t& turns) override {
            for (; owed > 0; --owed, ++turns) from = from * Quaternion::Euler({0, 180, 0});
            return from;
        }
        void StopOwing() override { owed = 0; }
    };
    for (bool owe : {false, true}) {
        SCOPED_TRACE(owe ? "owed" : "turned");
        Journal j;
        Engine e;
        GameObject* building = MakeRisingBuilding(e, j, 1, 0.5f);
        GameObject* coin = MakeBox(e, "coin", {0, -10, 0}, {0.3f, 0.3f, 0.3f}, true, building->transform(), "Gold1");
        coin->GetComponent<BoxCollider>()->center = {3, 0, 0};
        coin->AddComponent<HalfTurner>()->owe = owe;
        RunFor(e, 0.5f, 1.0f / 50);
        // Set again while it turns: woken, what it keeps is taken afresh in the middle of its turns.
        coin->transform()->SetLocalPosition(coin->transform()->localPosition());
        RunFor(e, 0.5f, 1.0f / 50);
        ASSERT_EQ(e.physics().restingCount(), 1u);
        RunFor(e, 11, 1.0f / 50);
        EXPECT_EQ(j.lines, (std::vector<std::string>{"Player:enter:coin/Gold1", "Player:exit:coin/Gold1"}));
    }
}

// A collider near a body whose box stays clear of it is left out of the step after its box is
// worked out; the next step sweeps it from that box. A long bar jumps from above-right of the
// character to above-left, then down across it to below-right: only the last move meets it, and
// neither the box before the jumps nor the path from it would.
TEST(PhysicsTriggers, ColliderLeftOutBesideABodyIsSweptFromWhereItWasLeftOut) {
    Journal j;
    Engine e;
    MakeRisingBuilding(e, j, 0, 0.5f);
    GameObject* bar = MakeBox(e, "bar", {5, 5, 0}, {0.3f, 0.3f, 80}, true);
    e.Step(1.0f / 50);
    bar->transform()->SetPosition({-5, 5, 0});
    e.Step(1.0f / 50);
    ASSERT_TRUE(j.lines.empty());
    bar->transform()->SetPosition({5, -5, 0});
    e.Step(1.0f / 50);
    e.Step(1.0f / 50);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Player:enter:bar/Untagged", "Player:exit:bar/Untagged"}));
}

// Told in the middle of a step: a contact's hook that moves a resting collider, or takes it out,
// has it met, or not met, from the next step on, as a walked one would be.
TEST(PhysicsTriggers, RestingColliderChangedByAContactHookIsMetAtTheNextStep) {
    class Puller : public Behaviour<Puller> {
    public:
        GameObject* coin = nullptr;
        bool destroy = false;
        void OnTriggerEnter(Collider* other) override {
            if (other->gameObject()->name != "switch") return;
            if (destroy)
                engine().Destroy(coin);
            else
                coin->transform()->SetLocalPosition({0, -4, 0});
        }
    };
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        Journal j;
        Engine e;
        GameObject* building = MakeRisingBuilding(e, j, 5, 0.5f);
        GameObject* coin = MakeBox(e, "coin", {0, -30, 0}, {0.3f, 0.3f, 0.3f}, true, building->transform(), "Gold1");
        MakeBox(e, "switch", {0, -3, 0}, {0.3f, 0.3f, 0.3f}, true, building->transform());
        auto* puller = e.Find("Player")->AddComponent<Puller>();
        puller->coin = coin;
        puller->destroy = destroy;
        RunFor(e, 0.1f, 1.0f / 50);
        ASSERT_EQ(e.physics().restingCount(), 2u);
        RunFor(e, 1.1f, 1.0f / 50);
        EXPECT_EQ(j.Count("Player:enter:switch/Untagged"), 1);
        EXPECT_EQ(j.Count("Player:enter:coin/Gold1"), destroy ? 0 : 1);
    }
}

TEST(PhysicsTriggers, BroadPhaseFindsEveryCoinOfARowAmongMany) {
    Journal j;
    Engine e;
    GameObject* building = MakeRisingBuilding(e, j, 20, 0.5f);
    // A 20 x 20 wall of coins below the character; only the column at x = 0 passes it.
    for (int row = 0; row < 20; ++row)
        for (int col = -10; col < 10; ++col)
            MakeBox(e, fmt::format("coin{}_{}", row, col), {col * 1.0f, -2.0f - row, 0}, {0.3f, 0.3f, 0.3f}, true,
                    building->transform(), "Gold1");
    RunFor(e, 1.5f, 1.0f / 30);
    int enters = int(std::count_if(j.lines.begin(), j.lines.end(),
                                   [](const std::string& l) { return l.find(":enter:") != std::string::npos; }));
    EXPECT_EQ(enters, 20);
    for (int row = 0; row < 20; ++row) EXPECT_EQ(j.Count(fmt::format("Player:enter:coin{}_0/Gold1", row)), 1);
}

// ---------------------------------------------------------------- solids

TEST(PhysicsSolids, BodyPushedIntoAWallBeginsOnceStaysAndEndsWhenKickedOff) {
    struct Case {
        float frame, wallSpeed;
    };
    for (Case c : {Case{1.0f / 60, 0}, Case{1.0f / 30, 0}, Case{1.0f / 30, 5}}) {
        SCOPED_TRACE(fmt::format("frame {} wall speed {}", c.frame, c.wallSpeed));
        Journal j;
        Engine e;
        GameObject* player = MakeBox(e, "Player", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false);
        Rigidbody* body = MakeBody(player);
        body->velocity = {0, 0, 10};
        auto* pull = player->AddComponent<ConstantForce>();
        pull->force = {0, 0, 5};
        auto* rec = player->AddComponent<Recorder>(&j);
        // The wall's face is at z = 1; it slides upward along its face when the world runs.
        GameObject* wall = MakeBox(e, "Wall", {0, 0, 1.5f}, {4, 40, 1}, false, nullptr, "Building");
        wall->AddComponent<Mover>()->velocity = {0, c.wallSpeed, 0};

        RunFor(e, 1, c.frame);
        EXPECT_EQ(j.lines, (std::vector<std::string>{"Player:begin:Wall/Building"}));
        EXPECT_NEAR(player->transform()->position().z, 0.75f, 0.01f);
        EXPECT_NEAR(body->velocity.z, 0, 1e-3f);
        ExpectNear(rec->lastCollision.normal, {0, 0, -1}, 1e-4f);
        EXPECT_GT(rec->lastCollision.relativeVelocity.z, 9.9f);
        EXPECT_TRUE(rec->lastCollision.CompareTag("Building"));

        pull->SetEnabled(false);
        body->velocity = {0, 0, -10};
        RunFor(e, 0.3f, c.frame);
        EXPECT_EQ(j.lines, (std::vector<std::string>{"Player:begin:Wall/Building", "Player:end:Wall/Building"}));
        EXPECT_LT(player->transform()->position().z, 0);
    }
}

TEST(PhysicsSolids, OnlyDynamicBodiesAreStoppedAndReport) {
    Journal j;
    Engine e;
    MakeBox(e, "Wall", {0, 0, 1.5f}, {4, 4, 1}, false, nullptr, "Building")->AddComponent<Recorder>(&j);
    // A kinematic body moved through the wall: no collision, no push.
    GameObject* ghost = MakeBox(e, "Ghost", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false);
    Rigidbody* gb = MakeBody(ghost, true);
    // A dynamic body hits it; the wall's object hears of it too.
    GameObject* ball = MakeBox(e, "Ball", {1.0f, 0, 0}, {0.5f, 0.5f, 0.5f}, false);
    MakeBody(ball)->velocity = {0, 0, 10};
    for (int i = 0; i < 30; ++i) {
        gb->MovePosition({0, 0, i * 0.1f});
        e.Step(1.0f / 60);
    }
    EXPECT_NEAR(ghost->transform()->position().z, 2.9f, 1e-4f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Wall:begin:Ball/Untagged"}));
}

// ---------------------------------------------------------------- joint

TEST(PhysicsJoint, HoldsTheBodyAtItsLengthUnderAConstantForce) {
    Engine e;
    GameObject* link = e.CreateObject("RopeLink");
    link->transform()->SetPosition({0, 5, 0});
    Rigidbody* linkBody = MakeBody(link, true);
    GameObject* player = e.CreateObject("Player");
    Rigidbody* body = MakeBody(player, false, true);
    body->drag = 1;
    player->AddComponent<ConstantForce>()->force = {0, 0, 5};
    player->AddComponent<FixedJoint>()->connectedBody = linkBody;

    RunFor(e, 10, 1.0f / 60);
    Vector3 p = player->transform()->position();
    EXPECT_NEAR(Vector3::Distance(p, {0, 5, 0}), 5, 0.01f);
    // At rest the rope leans so that gravity and the pull balance: tan(angle) = 5 / 9.81.
    float angle = std::atan2(5.0f, 9.81f);
    EXPECT_NEAR(p.z, 5 * std::sin(angle), 0.05f);
    EXPECT_NEAR(p.y, 5 - 5 * std::cos(angle), 0.05f);
    EXPECT_LT(body->velocity.Magnitude(), 0.05f);
}

// The character's cycle: it rests against the wall, kicks off, swings out on the rope and the
// pull brings it back to the wall for the next kick.
TEST(PhysicsJoint, KickOffTheWallSwingsOutAndComesBack) {
    Journal j;
    Engine e;
    GameObject* link = e.CreateObject("RopeLink");
    link->transform()->SetPosition({0, 6, 0.75f});
    Rigidbody* linkBody = MakeBody(link, true);
    MakeBox(e, "Wall", {0, 0, 1.5f}, {4, 40, 1}, false, nullptr, "Building");
    GameObject* player = MakeBox(e, "Player", {0, 0, 0.75f}, {0.5f, 0.5f, 0.5f}, false);
    Rigidbody* body = MakeBody(player, false, true);
    body->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    player->AddComponent<ConstantForce>()->force = {0, 0, 6};
    auto* joint = player->AddComponent<FixedJoint>();
    joint->connectedBody = linkBody;
    player->AddComponent<Recorder>(&j);

    RunFor(e, 0.5f, 1.0f / 60);
    ASSERT_EQ(j.lines, (std::vector<std::string>{"Player:begin:Wall/Building"}));
    body->velocity = {0, 0, -10};
    float farthest = 1;
    for (int i = 0; i < 180; ++i) {
        e.Step(1.0f / 60);
        farthest = std::min(farthest, player->transform()->position().z);
        EXPECT_NEAR(Vector3::Distance(player->transform()->position(), link->transform()->position()), 6, 0.02f);
    }
    EXPECT_LT(farthest, -1.5f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Player:begin:Wall/Building", "Player:end:Wall/Building",
                                                 "Player:begin:Wall/Building"}));
    EXPECT_NEAR(joint->length(), 6, 1e-3f);
}

TEST(PhysicsJoint, ReconnectedToAnAnchorAtTheBodyItHoldsStill) {
    Engine e;
    GameObject* link = e.CreateObject("RopeLink");
    link->transform()->SetPosition({0, 5, 0});
    Rigidbody* linkBody = MakeBody(link, true);
    GameObject* drop = e.CreateObject("dropPoint");
    Rigidbody* dropBody = MakeBody(drop, true);
    GameObject* player = e.CreateObject("Player");
    Rigidbody* body = MakeBody(player, false, true);
    auto* joint = player->AddComponent<FixedJoint>();
    joint->connectedBody = linkBody;
    body->velocity = {0, 0, -8};
    RunFor(e, 0.3f, 1.0f / 60);

    // Death: the anchor is put where the character is and the joint moves over to it.
    Vector3 at = player->transform()->position();
    drop->transform()->SetPosition(at);
    joint->connectedBody = dropBody;
    RunFor(e, 1, 1.0f / 60);
    ExpectNear(player->transform()->position(), at, 1e-3f);
    EXPECT_NEAR(joint->length(), 0, 1e-4f);

    // Revive: moved and tied back to the rope at the new offset.
    player->transform()->SetPosition({0, 1, 0});
    joint->connectedBody = linkBody;
    RunFor(e, 1, 1.0f / 60);
    EXPECT_NEAR(joint->length(), 4, 1e-3f);
    ExpectNear(player->transform()->position(), {0, 1, 0}, 1e-3f);
}

// ---------------------------------------------------------------- forces

TEST(PhysicsForces, ModesChangeDynamicBodiesAndLeaveKinematicOnesAlone) {
    struct Case {
        ForceMode mode;
        float dynamicDv;  // mass 2, push 10 along x, one step
    };
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Engine e;
        Rigidbody* dyn = MakeBody(e.CreateObject("dynamic"));
        dyn->mass = 2;
        GameObject* kin = e.CreateObject("kinematic");
        kin->transform()->SetPosition({3, 4, 5});
        Rigidbody* kb = MakeBody(kin, true, true);
        kb->velocity = {1, 0, 0};
        kin->AddComponent<ConstantForce>()->force = {0, 50, 0};
        dyn->AddForce({10, 0, 0}, c.mode);
        kb->AddForce({10, 0, 0}, c.mode);
        e.physics().Step();
        EXPECT_NEAR(dyn->velocity.x, c.dynamicDv, 1e-5f);
        e.physics().Step();  // forces act once
        EXPECT_NEAR(dyn->velocity.x, c.dynamicDv, 1e-5f);
        ExpectNear(kin->transform()->position(), {3, 4, 5}, 0);
        ExpectNear(kb->velocity, {1, 0, 0}, 0);
    }
}

TEST(PhysicsForces, FrozenAxesAndDisabledConstantForce) {
    Engine e;
    GameObject* o = e.CreateObject("body");
    Rigidbody* b = MakeBody(o, false, true);
    b->constraints = RigidbodyConstraints::FreezePositionY;
    auto* pull = o->AddComponent<ConstantForce>();
    pull->force = {0, 0, 2};
    RunFor(e, 1, 0.02f);
    EXPECT_EQ(o->transform()->position().y, 0);
    EXPECT_NEAR(b->velocity.z, 2, 1e-3f);
    pull->SetEnabled(false);
    RunFor(e, 1, 0.02f);
    EXPECT_NEAR(b->velocity.z, 2, 1e-3f);
}

// What foresees a body's swing steps it with the world's own rule: a free body's step, with
// gravity, a constant force, an impulse and drag, is StepVelocity then StepPosition, bit for
// bit, on the whole vector and on any one axis of it.
TEST(PhysicsForces, AFreeBodyStepsAsTheSharedBodyStepDoes) {
    Engine e;
    GameObject* o = e.CreateObject("body");
    o->transform()->SetPosition({0.3f, 2.7f, -1.1f});
    Rigidbody* b = MakeBody(o, false, true);
    b->mass = 1.7f;
    b->drag = 0.35f;
    b->velocity = {0.4f, -3.3f, 7.9f};
    o->AddComponent<ConstantForce>()->force = {0.2f, 0, 12.5f};
    const float dt = float(Time::kFixedDeltaTime);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        const Vector3 v0 = b->velocity, p0 = o->transform()->position();
        const Vector3 impulse = step == 1 ? Vector3{0, 0, -4} : Vector3{};
        if (step == 1) b->AddForce(impulse, ForceMode::VelocityChange);
        const Vector3 accel = Vector3{0.2f, 0, 12.5f} / b->mass + e.physics().gravity();
        e.physics().Step();
        const Vector3 v = StepVelocity(v0, impulse, accel, b->drag, dt);
        EXPECT_EQ(b->velocity, v);
        EXPECT_EQ(o->transform()->position(), StepPosition(p0, v, dt));
        const float vz = StepVelocity(v0.z, impulse.z, accel.z, b->drag, dt);
        EXPECT_EQ(vz, b->velocity.z);
        EXPECT_EQ(StepPosition(p0.z, vz, dt), o->transform()->position().z);
    }
}

// ---------------------------------------------------------------- who hears of a contact

TEST(PhysicsReports, ChildColliderReportsToItsObjectAndToTheBodyObject) {
    Journal j;
    Engine e;
    GameObject* player = e.CreateObject("Player");
    MakeBody(player, true);
    player->AddComponent<Recorder>(&j);
    GameObject* feet = MakeBox(e, "Feet", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, player->transform());
    feet->AddComponent<Recorder>(&j);
    GameObject* coin = MakeBox(e, "Coin", {0, -2, 0}, {0.3f, 0.3f, 0.3f}, true, nullptr, "Gold1");
    coin->AddComponent<Recorder>(&j);
    coin->AddComponent<Mover>()->velocity = {0, 10, 0};
    RunFor(e, 0.2f, 1.0f / 60);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Feet:enter:Coin/Gold1", "Player:enter:Coin/Gold1",
                                                 "Coin:enter:Feet/Untagged"}));
}

TEST(PhysicsReports, StaticPairsAndOneBodysOwnCollidersNeverReport) {
    Journal j;
    Engine e;
    MakeBox(e, "Wall", {0, 0, 0}, {2, 2, 2}, false)->AddComponent<Recorder>(&j);
    MakeBox(e, "Coin", {0, 0, 0}, {1, 1, 1}, true)->AddComponent<Recorder>(&j);
    GameObject* player = MakeBox(e, "Player", {5, 0, 0}, {1, 1, 1}, false);
    MakeBody(player, true);
    player->AddComponent<Recorder>(&j);
    MakeBox(e, "Extra", {5, 0, 0}, {1, 1, 1}, true, player->transform())->AddComponent<Recorder>(&j);
    RunFor(e, 0.2f, 1.0f / 60);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_EQ(e.physics().contactCount(), 0u);
}

TEST(PhysicsReports, DisabledDeactivatedOrDestroyedColliderReportsNothing) {
    enum class Off { Collider, Object, Destroyed };
    for (Off off : {Off::Collider, Off::Object, Off::Destroyed}) {
        SCOPED_TRACE(int(off));
        Journal j;
        Engine e;
        GameObject* building = MakeRisingBuilding(e, j, 5, 0.5f);
        GameObject* coin = MakeBox(e, "Coin", {0, -1, 0}, {0.3f, 0.3f, 0.3f}, true, building->transform(), "Gold1");

        // Inside: entered once. Switched off while inside: no exit.
        RunFor(e, 0.2f, 1.0f / 60);
        ASSERT_EQ(j.lines, (std::vector<std::string>{"Player:enter:Coin/Gold1"}));
        switch (off) {
            case Off::Collider: coin->GetComponent<BoxCollider>()->SetEnabled(false); break;
            case Off::Object: coin->SetActive(false); break;
            case Off::Destroyed: e.Destroy(coin); break;
        }
        RunFor(e, 1, 1.0f / 60);
        EXPECT_EQ(j.lines.size(), 1u);
        EXPECT_EQ(e.physics().contactCount(), 0u);
        if (off == Off::Destroyed) continue;

        // Switched on again inside the character: entered anew, then left once.
        building->transform()->SetPosition({0, 1, 0});
        if (off == Off::Collider) coin->GetComponent<BoxCollider>()->SetEnabled(true);
        if (off == Off::Object) coin->SetActive(true);
        RunFor(e, 1, 1.0f / 60);
        EXPECT_EQ(j.lines, (std::vector<std::string>{"Player:enter:Coin/Gold1", "Player:enter:Coin/Gold1",
                                                     "Player:exit:Coin/Gold1"}));
    }
}

// One thorn touched by two of the character's colliders in one step is met once when the first
// meeting takes it out of play; the order of the meetings is the colliders' registration order.
TEST(PhysicsReports, ThornTakenOutByTheFirstMeetingIsNotMetAgain) {
    enum class Takeout { Destroy, DisableCollider, Deactivate, Nothing };
    class Spender : public Behaviour<Spender> {
    public:
        Takeout takeout = Takeout::Nothing;
        std::vector<std::string>* met = nullptr;
        void OnTriggerEnter(Collider* other) override {
            met->push_back(other->gameObject()->name);
            switch (takeout) {
                case Takeout::Destroy: engine().Destroy(other->gameObject()); break;
                case Takeout::DisableCollider: other->SetEnabled(false); break;
                case Takeout::Deactivate: other->gameObject()->SetActive(false); break;
                case Takeout::Nothing: break;
            }
        }
    };
    struct Case {
        Takeout takeout;
        std::vector<std::string> met;
    };
    const Case cases[] = {{Takeout::Destroy, {"Thorn"}},
                          {Takeout::DisableCollider, {"Thorn"}},
                          {Takeout::Deactivate, {"Thorn"}},
                          {Takeout::Nothing, {"Thorn", "Thorn"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.takeout));
        std::vector<std::string> met;
        Engine e;
        GameObject* player = e.CreateObject("Player");
        MakeBody(player, true);
        auto* spender = player->AddComponent<Spender>();
        spender->takeout = c.takeout;
        spender->met = &met;
        MakeBox(e, "Head", {0, 0.3f, 0}, {0.5f, 0.5f, 0.5f}, false, player->transform());
        MakeBox(e, "Body", {0, -0.3f, 0}, {0.5f, 0.5f, 0.5f}, false, player->transform());
        MakeBox(e, "Thorn", {0, 0, 0}, {1, 1, 1}, true, nullptr, "Thorn");
        e.Step(0.02f);
        EXPECT_EQ(met, c.met);
    }
}

TEST(PhysicsReports, LayerMatrixKeepsBackgroundTriggersToBackgroundPieces) {
    constexpr int kBackground = 8;
    Journal j;
    Engine e;
    EXPECT_FALSE(e.physics().GetIgnoreLayerCollision(kBackground, 0));
    e.physics().IgnoreLayerCollision(kBackground, 0);
    EXPECT_TRUE(e.physics().GetIgnoreLayerCollision(0, kBackground));

    GameObject* check = MakeBox(e, "CheckDestroyBg", {0, 0, 0}, {4, 1, 4}, true);
    check->layer = kBackground;
    MakeBody(check, true);
    check->AddComponent<Recorder>(&j);
    GameObject* piece = MakeBox(e, "Speed1", {0, -2, 0}, {1, 1, 1}, false);
    piece->layer = kBackground;
    piece->AddComponent<Mover>()->velocity = {0, 10, 0};
    GameObject* player = MakeBox(e, "Player", {1, -2, 0}, {1, 1, 1}, false);
    player->AddComponent<Mover>()->velocity = {0, 10, 0};
    MakeBody(player, true);
    // Solids on layers kept apart pass through each other.
    GameObject* ball = MakeBox(e, "Ball", {-1.5f, 3, 3}, {0.5f, 0.5f, 0.5f}, false);
    ball->layer = kBackground;
    MakeBody(ball)->velocity = {0, 0, -10};
    MakeBox(e, "Wall", {-1.5f, 3, 1}, {1, 1, 1}, false);

    RunFor(e, 0.6f, 1.0f / 60);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"CheckDestroyBg:enter:Speed1/Untagged",
                                                 "CheckDestroyBg:exit:Speed1/Untagged"}));
    EXPECT_LT(ball->transform()->position().z, 0);

    e.physics().IgnoreLayerCollision(kBackground, 0, false);
    EXPECT_FALSE(e.physics().GetIgnoreLayerCollision(kBackground, 0));
}

// ---------------------------------------------------------------- stepping

TEST(PhysicsStepping, FixedStepsFromAnAccumulatorAtMostEightAFrame) {
    struct Case {
        float frame;
        int frames;
        long steps;
    };
    const Case cases[] = {{1.0f / 60, 6, 5}, {1.0f / 30, 3, 5}, {0.02f, 50, 50}, {1.0f, 1, 8}, {1.0f, 3, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} x {}", c.frames, c.frame));
        Engine e;
        for (int i = 0; i < c.frames; ++i) e.Step(c.frame);
        EXPECT_EQ(e.physics().stepCount(), c.steps);
    }
    // A long frame does not leave a debt of steps behind.
    Engine e;
    e.Step(1.0f);
    e.Step(1.0f / 60);
    EXPECT_LE(e.physics().stepCount(), 9);
}

// The steps of the frames ahead, counted from the world's accumulator as foresight counts them,
// are the steps the world then runs, long frames and uneven ones included.
TEST(PhysicsStepping, StepsCountedAheadFromTheAccumulatorAreTheStepsRun) {
    const float frames[] = {1.0f / 60, 1.0f / 60, 0.021f, 1.0f / 30, 0.5f, 0.0f, 1.0f / 60, 0.019f, 0.001f, 1.0f / 60};
    Engine e;
    e.Step(1.0f / 60);
    double carry = e.physics().accumulator();
    for (int round = 0; round < 40; ++round) {
        for (float dt : frames) {
            const long before = e.physics().stepCount();
            const int due = PhysicsWorld::StepsDue(carry, dt, e.physics().maxStepsPerFrame());
            e.Step(dt);
            ASSERT_EQ(e.physics().stepCount() - before, due) << round << " " << dt;
            ASSERT_EQ(e.physics().accumulator(), carry);
        }
    }
}

// ---------------------------------------------------------------- geometry

TEST(PhysicsGeometry, SweptBoxesMeetWhenTheirPathsCross) {
    Obb thin;
    thin.half = {5, 0.05f, 5};
    Obb tilted = thin;
    Quaternion q = Quaternion::Euler(0, 0, 45);
    for (int i = 0; i < 3; ++i) tilted.axis[i] = q * thin.axis[i];
    Obb cube;
    cube.half = {0.25f, 0.25f, 0.25f};
    struct Case {
        const Obb* fixed;
        Vector3 end, travel;
        bool meet;
    };
    const Case cases[] = {
        {&thin, {0, 2, 0}, {0, 4, 0}, true},      // straight through
        {&thin, {0, -1, 0}, {0, 0.5f, 0}, false},  // stops short
        {&thin, {0, 2, 0}, {0, 1.6f, 0}, false},   // starts past it
        {&thin, {6, 2, 0}, {0, 4, 0}, false},      // beside it
        {&tilted, {1, 3, 0}, {0, 6, 0}, true},     // through a turned box
        {&tilted, {4, 3, 0}, {0, 0.5f, 0}, false},
        {&thin, {5.2f, 1, 0}, {0, 2, 0}, true},   // grazing the edge
    };
    for (const Case& c : cases) {
        Obb moving = cube;
        moving.center = c.end;
        EXPECT_EQ(ObbSweptOverlap(*c.fixed, moving, c.travel), c.meet)
            << c.end.x << "," << c.end.y << " travel " << c.travel.y;
    }
    Vector3 n;
    float depth;
    Obb wall;
    wall.center = {0, 0, 1.5f};
    wall.half = {2, 2, 0.5f};
    cube.center = {0.3f, 0, 0.8f};
    ASSERT_TRUE(ObbPenetration(cube, wall, n, depth));
    ExpectNear(n, {0, 0, -1}, 1e-6f);
    EXPECT_NEAR(depth, 0.05f, 1e-5f);
}

// For boxes that keep to the world's axes the swept test is the sweep windows of those axes
// sharing a moment, which is how foresight of a trigger contact runs it.
TEST(PhysicsGeometry, SweepWindowsOnTheWorldAxesAreTheSweptTest) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> offset(-2, 2), size(0.05f, 1.2f);
    int met = 0;
    for (int i = 0; i < 2000; ++i) {
        Obb a, b;
        a.center = {offset(rng), offset(rng), offset(rng)};
        b.center = {offset(rng), offset(rng), offset(rng)};
        a.half = {size(rng), size(rng), size(rng)};
        b.half = {size(rng), size(rng), size(rng)};
        // Sometimes no move across, as a piece in line with the character has none.
        const Vector3 travel{i % 3 == 0 ? 0 : offset(rng), offset(rng), offset(rng)};
        const Vector3 d = b.center - a.center, reach = a.half + b.half;
        float lo = 0, hi = 1;
        const bool windows = NarrowSweepWindow(d.x, travel.x, reach.x, lo, hi) &&
                             NarrowSweepWindow(d.y, travel.y, reach.y, lo, hi) &&
                             NarrowSweepWindow(d.z, travel.z, reach.z, lo, hi);
        ASSERT_EQ(windows, ObbSweptOverlap(a, b, travel)) << i;
        met += windows;
    }
    EXPECT_GT(met, 200);
    EXPECT_LT(met, 1800);
}

TEST(PhysicsGeometry, BroadPhaseAgreesWithTestingEveryPair) {
    // Many bodies (sorted and swept) and a few (each tested against all), the latter with two of
    // them overlapping each other.
    for (int everyBodied : {9, 150}) {
        SCOPED_TRACE(fmt::format("every {}th box has a body", everyBodied));
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-20, 20), size(0.1f, 4);
        std::vector<BroadPhase::Box> boxes;
        for (int i = 0; i < 400; ++i) {
            Vector3 c{pos(rng), pos(rng) * 3, pos(rng) * 0.2f};
            Vector3 h{size(rng), size(rng), size(rng)};
            boxes.push_back({{c - h, c + h}, i % everyBodied == 0});
        }
        boxes[150].bounds = boxes[0].bounds;
        std::vector<std::pair<int, int>> expected, found;
        for (int i = 0; i < int(boxes.size()); ++i)
            for (int k = i + 1; k < int(boxes.size()); ++k)
                if ((boxes[std::size_t(i)].bodied || boxes[std::size_t(k)].bodied) &&
                    boxes[std::size_t(i)].bounds.Overlaps(boxes[std::size_t(k)].bounds))
                    expected.emplace_back(i, k);
        BroadPhase bp;
        bp.FindPairs(boxes, found);
        EXPECT_EQ(found, expected);
        EXPECT_GT(expected.size(), everyBodied == 9 ? 50u : 3u);
    }
}
