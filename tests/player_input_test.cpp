#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "player/InputManager.h"
#include "player/PlayerController1.h"

using namespace vantrell;

namespace {

// What the world mover was last asked by the finger, read off its flags.
struct InputFixture {
    Engine e;
    GameController* gc = nullptr;
    BuildMove* world = nullptr;
    InputManager* input = nullptr;

    InputFixture() {
        gc = e.CreateObject("GameController")->AddComponent<GameController>();
        world = e.CreateObject("Building")->AddComponent<BuildMove>();
        GameObject* player = e.CreateObject("Player");
        auto* body = player->AddComponent<Rigidbody>();
        body->isKinematic = true;
        player->AddComponent<PlayerController1>();
        input = e.CreateObject("InputManager")->AddComponent<InputManager>();
        e.Step(0.02f);
        gc->SetGameState(1);
    }
    // One frame with the given feed: "press", "release", "hold", "two", "one".
    std::string Frame(const std::string& feed) {
        Input& in = e.input();
        if (feed == "press") in.FeedPress({100, 100});
        if (feed == "release") in.FeedRelease();
        if (feed == "move") in.FeedMove({300, 900});
        if (feed == "two") in.FeedTouchCount(2);
        if (feed == "one") in.FeedTouchCount(1);
        world->isNeedAddSpeed = false;
        world->isNeedMinusSpeed = false;
        e.Step(0.02f);
        if (world->isNeedAddSpeed) return "run";
        if (world->isNeedMinusSpeed) return "brake";
        return "-";
    }
};

}  // namespace

TEST(InputManager, ForwardsHoldsAfterThePressFrameAndEveryLift) {
    struct Case {
        const char* what;
        std::vector<std::string> feeds;
        std::vector<std::string> forwarded;
    };
    const Case cases[] = {
        {"hold", {"press", "-", "-", "release", "-"}, {"-", "run", "run", "brake", "-"}},
        // A tap, pressed and released on consecutive frames, forwards only the lift.
        {"tap", {"press", "release", "-"}, {"-", "brake", "-"}},
        // Moving the finger sideways changes nothing.
        {"drag", {"press", "move", "move", "release"}, {"-", "run", "run", "brake"}},
        // A lift is forwarded even when its press was not seen: here the press came while a
        // second finger was down.
        {"lift of an unseen press", {"two", "press", "one", "release"}, {"-", "-", "-", "brake"}},
        // A release with no button down is no lift at all for the pointer: nothing to forward.
        {"release with nothing down", {"release"}, {"-"}},
        // While a second finger is down nothing goes on; the press it hid is not taken either.
        {"two fingers", {"press", "two", "-", "release", "one", "-"}, {"-", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        InputFixture f;
        std::vector<std::string> got;
        for (const std::string& feed : c.feeds) got.push_back(f.Frame(feed));
        EXPECT_EQ(got, c.forwarded) << c.what;
    }
}

TEST(InputManager, RegistersItselfAndForwardsOnlyInItsOwnPlayingState) {
    InputFixture f;
    EXPECT_TRUE(InputManager::IsInited());
    EXPECT_EQ(InputManager::Instance(), f.input);
    EXPECT_EQ(f.input->playInstance.get(), PlayerController1::Instance());
    f.input->gameState = 0;
    EXPECT_EQ(f.Frame("press"), "-");
    EXPECT_EQ(f.Frame("-"), "-");
    EXPECT_EQ(f.Frame("release"), "-");
    f.e.Destroy(f.input->gameObject());
    EXPECT_FALSE(InputManager::IsInited());
}
