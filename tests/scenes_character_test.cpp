// The character's look: the jointed body's poses hold the rope where the rope meets the hands,
// and the screens' labels follow the reported language.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Animator.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Label.h"
#include "game/GameController.h"
#include "platform/GameBridge.h"
#include "player/PlayerController1.h"
#include "scenes/CharacterPose.h"
#include "scenes/LabelLanguage.h"
#include "scenes/Scenes.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;

struct Game {
    Engine e;
    Game() {
        RegisterScenes(e, SceneOptions{});
        e.LoadSceneNow(0);
        e.LoadSceneNow(1);
        e.Step(kDt);
    }
};

GameObject* Find(Engine& e, std::string_view name) { return e.FindIncludingInactive(name); }

// Chinese characters lead with the UTF-8 bytes of U+4000 to U+9FFF (symbols such as the heart
// do not).
bool HasChinese(const std::string& s) {
    for (char c : s)
        if (auto b = static_cast<unsigned char>(c); b >= 0xE4 && b <= 0xE9) return true;
    return false;
}

}  // namespace

TEST(CharacterPose, HandsHoldTheGripInEveryPoseOnTheRopeAndLetGoInTheTumble) {
    Engine e;
    GameObject* rig = e.CreateObject("Rig");
    auto* pose = rig->AddComponent<CharacterPose>();
    for (int b = 0; b < CharacterPose::BoneCount; ++b)
        pose->bones[std::size_t(b)] = e.CreateObject("bone", rig->transform())->transform();
    auto hand = [&](CharacterPose::Bone b) { return pose->bones[std::size_t(b)]->localPosition(); };
    struct Row {
        const char* state;
        float seconds, normalized;
        bool bounce;
    };
    for (Row r : {Row{"Stand", 0.5f, 0.4f, false}, Row{"Jump", 0.05f, 0.12f, false}, Row{"Jump", 0.3f, 0.75f, false},
                  Row{"Jump", 0.4f, 1.0f, true}, Row{"Hang", 0.7f, 0.7f, false}, Row{"Hang", 0.7f, 0.7f, true},
                  Row{"Space", 0.2f, 0.4f, false}}) {
        SCOPED_TRACE(std::string(r.state) + (r.bounce ? " in bounce mode" : ""));
        pose->Apply(CharacterPose::PoseOf(r.state, r.seconds, r.normalized, r.bounce, 1.3f));
        EXPECT_LT(Vector3::Distance(hand(CharacterPose::HandL), pose->grip), 0.1f);
        EXPECT_LT(Vector3::Distance(hand(CharacterPose::HandR), pose->grip), 0.2f);
    }
    pose->Apply(CharacterPose::PoseOf("Death", 0.45f, 0.45f, false, 0));
    EXPECT_GT(Vector3::Distance(hand(CharacterPose::HandL), pose->grip), 0.3f);
}

TEST(CharacterPose, TheJumpCrouchesAgainstTheWallThenPushesTheLegsStraight) {
    // Knee bend of the left leg: the angle between thigh and shin directions.
    auto bend = [](float normalized) {
        return CharacterPose::PoseOf("Jump", normalized * 0.4f, normalized, false, 0).kneeL;
    };
    float hang = CharacterPose::PoseOf("Hang", 0.2f, 0.2f, false, 0).kneeL;
    EXPECT_GT(bend(0.3f), hang + 40);   // folded, feet on the wall, while the kick re-arms
    EXPECT_LT(bend(1.0f), 20);          // straight as the body leaves the wall
    // Bounce mode hangs tucked, the knees high.
    EXPECT_GT(CharacterPose::PoseOf("Hang", 0.2f, 0.2f, true, 0).thighL, 90);
}

TEST(CharacterPose, InTheSceneTheRopeMeetsTheHandsThroughKicksAndTheBodyHidesAsOne) {
    Game g;
    auto* body = Find(g.e, "Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->parts.size(), std::size_t(CharacterPose::BoneCount));
    auto* upper = Find(g.e, "RopeUp")->GetComponent<RopeRenderer>();
    auto* lower = GameController::Instance()->ropeDownRopeRender.get();
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    Transform* handL = Find(g.e, "HandL")->transform();
    PlayerController1* player = PlayerController1::Instance();
    player->PlayJumpAni();
    float worst = 0;
    for (int f = 0; f < 150; ++f) {
        if (f == 70) player->PlayJumpAni();
        g.e.Step(kDt);
        Vector3 join = lower->WorldPoints().front();
        EXPECT_LT(Vector3::Distance(upper->WorldPoints().back(), join), 1e-4f);
        worst = std::max(worst, Vector3::Distance(handL->position(), join));
    }
    EXPECT_LT(worst, 0.12f);
    // The portal hides the whole body through its one renderer.
    player->playerSkin->SetEnabled(false);
    EXPECT_FALSE(body->isActiveAndEnabled());
}

TEST(LabelLanguage, TheScreensShowEnglishForAnyLanguageButChineseAndChineseAgainForZh) {
    Game g;
    GameObject* root = Find(g.e, "UI Root");
    ASSERT_NE(root, nullptr);
    auto labelsWithChinese = [&] {
        std::string found;
        for (Label* l : root->GetComponentsInChildren<Label>(true))
            if (HasChinese(l->text)) found += l->text + " ";
        return found;
    };
    auto startLabel = [&] {
        for (Label* l : root->GetComponentsInChildren<Label>(true))
            if (l->text == "Tap to Play" || l->text == "点击开始") return l->text;
        return std::string();
    };
    ASSERT_FALSE(labelsWithChinese().empty());
    for (const char* code : {"en", "fr"}) {
        SCOPED_TRACE(code);
        g.e.PostMessage(GameBridge::OBJECT_NAME, "ReturnLanguage", code);
        g.e.Step(kDt);
        EXPECT_EQ(labelsWithChinese(), "");
        EXPECT_EQ(startLabel(), "Tap to Play");
        g.e.PostMessage(GameBridge::OBJECT_NAME, "ReturnLanguage", "zh");
        g.e.Step(kDt);
        EXPECT_EQ(startLabel(), "点击开始");
    }
    // The game's own table where it has the text, the screens' English for the rest.
    EXPECT_EQ(LabelLanguage::English("获得新皮肤!"), "Get New Skin");
    EXPECT_EQ(LabelLanguage::English("游戏结束"), "Game Over");
}
