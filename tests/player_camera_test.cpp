#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "player/CameraController.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;

// The run camera with the follow on it, a reference object deep behind the wall and the
// character in front of the wall; the world's open air lies towards lower z.
struct CameraRig {
    Engine e;
    GameObject* reference = e.CreateObject("player1");
    GameObject* character = e.CreateObject("player2");
    GameObject* camera = e.CreateObject("CM vcam1");
    CameraController* follow = nullptr;

    explicit CameraRig(Vector3 cameraAt = {3, 1.5f, 3}) {
        reference->transform()->SetPosition({0, 0, 32});
        character->transform()->SetPosition({0, 0, 11});
        camera->transform()->SetPosition(cameraAt);
        follow = camera->AddComponent<CameraController>();
        follow->player1 = reference->transform();
        follow->player2 = character->transform();
        e.Step(kDt);
    }
    Vector3 Camera() const { return camera->transform()->position(); }
    void CharacterAt(float z) {
        character->transform()->SetPosition({0, 0, z});
        e.Step(kDt);
    }
    void Run(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) e.Step(kDt);
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(CameraController, FollowsOnlyNewOutwardMaximaAlongItsLine) {
    CameraRig r;
    EXPECT_EQ(CameraController::Instance(), r.follow);
    r.follow->FollowTwoCameraControl(true);
    EXPECT_TRUE(r.follow->isNeedCameraFollowTwo);
    EXPECT_FALSE(r.follow->isInitData);
    EXPECT_FLOAT_EQ(r.follow->z_fix, 21);
    EXPECT_FLOAT_EQ(r.follow->x_fix, 3);
    EXPECT_FLOAT_EQ(r.follow->ratio, 29.0f / 21);
    ExpectNear(r.follow->cameraFixPos, {3, 1.5f, 3});

    // Out by 1: the camera backs off by the ratio and slides along the line; its height stays.
    r.CharacterAt(10);
    float dz = -29.0f / 21;
    ExpectNear(r.Camera(), {3 + dz / 21 * 3, 1.5f, 3 + dz});
    Vector3 held = r.Camera();
    r.CharacterAt(10.6f);  // back towards the wall: nothing
    ExpectNear(r.Camera(), held);
    r.CharacterAt(10.2f);  // still not past the furthest point: nothing
    ExpectNear(r.Camera(), held);
    r.CharacterAt(9.8f);
    EXPECT_LT(r.Camera().z, held.z);

    // A position that would bring the camera below depth 1 is not taken; it stays where it was.
    held = r.Camera();
    r.CharacterAt(9.0f);  // 3 - 2 x 29/21 < 1
    ExpectNear(r.Camera(), held);
}

TEST(CameraController, ContactsWithoutAWallTouchRecordOnceAndTheFixedPlaceOnlyAtTheFirst) {
    CameraRig r;
    r.follow->FollowTwoCameraControl(true);
    r.CharacterAt(10.5f);
    Vector3 stand = r.follow->stand_Vec3;
    r.follow->FollowTwoCameraControl(true);  // a second contact keeps the recorded follow
    EXPECT_EQ(r.follow->stand_Vec3, stand);
    EXPECT_FLOAT_EQ(r.follow->player_pos_z, 10.5f);
    r.follow->FollowTwoCameraControl(false);  // does nothing
    EXPECT_FALSE(r.follow->isInitData);

    // A wall touch eases back to the first place in 0.8 s; the next contact records anew.
    r.follow->CameraMoveToOrigion();
    EXPECT_TRUE(r.follow->isInitData);
    EXPECT_TRUE(r.follow->isNeedCameraFollowTwo);  // follow mode stays on
    r.CharacterAt(11);
    r.Run(0.4f);
    EXPECT_GT(std::abs(r.Camera().z - 3), 1e-4f);  // still on its way
    r.Run(0.45f);
    ExpectNear(r.Camera(), {3, 1.5f, 3});

    r.camera->transform()->SetPosition({2, 1.5f, 4});
    r.follow->FollowTwoCameraControl(true);
    ExpectNear(r.follow->stand_Vec3, {2, 1.5f, 4});
    ExpectNear(r.follow->cameraFixPos, {3, 1.5f, 3});
}

TEST(CameraController, WallTouchBeforeAnyContactLeavesTheCamera) {
    CameraRig r;
    r.follow->CameraMoveToOrigion();
    r.Run(1);
    ExpectNear(r.Camera(), {3, 1.5f, 3});
    EXPECT_FALSE(r.e.tweens().IsTweening(r.camera->transform()));
}

TEST(CameraController, AContactStopsTheReturn) {
    CameraRig r;
    r.follow->FollowTwoCameraControl(true);
    r.CharacterAt(10.5f);
    r.follow->CameraMoveToOrigion();
    r.Run(0.2f);
    ASSERT_TRUE(r.e.tweens().IsTweening(r.camera->transform()));
    r.follow->FollowTwoCameraControl(true);
    EXPECT_FALSE(r.e.tweens().IsTweening(r.camera->transform()));
}

// The character level with the reference gives the follow line no length: that follow start is
// skipped, the camera keeps a defined place, and a later start works.
TEST(CameraController, LevelObjectsSkipTheFollowStart) {
    CameraRig r;
    LogCapture log;
    r.character->transform()->SetPosition({0, 0, 32});
    r.follow->FollowTwoCameraControl(true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "follow start skipped"));
    EXPECT_TRUE(r.follow->isInitData);
    EXPECT_TRUE(r.follow->isFirstSureCameraValue);
    r.CharacterAt(31);
    r.CharacterAt(20);
    ExpectNear(r.Camera(), {3, 1.5f, 3});
    EXPECT_TRUE(std::isfinite(r.Camera().x));

    r.CharacterAt(11);
    r.follow->FollowTwoCameraControl(true);
    EXPECT_FALSE(r.follow->isInitData);
    r.CharacterAt(10);
    EXPECT_LT(r.Camera().z, 3);

    // After a wall touch a level start keeps the follow recorded before.
    r.follow->CameraMoveToOrigion();
    r.character->transform()->SetPosition({0, 0, 32});
    float zFix = r.follow->z_fix;
    r.follow->FollowTwoCameraControl(true);
    EXPECT_EQ(r.follow->z_fix, zFix);
}

TEST(CameraController, MissingObjectsAreReportedOnceAndFollowNothing) {
    CameraRig r;
    r.follow->player1 = nullptr;
    LogCapture log;
    for (int i = 0; i < 3; ++i) r.follow->FollowTwoCameraControl(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    r.CharacterAt(5);
    ExpectNear(r.Camera(), {3, 1.5f, 3});
}

// The brain puts the main camera on the live virtual camera after every LateUpdate, so moving
// the run camera is what moves the view.
TEST(CameraController, TheMainCameraFollowsTheRunCamera) {
    CameraRig r;
    GameObject* main = r.e.CreateObject("Main Camera");
    main->tag = "MainCamera";
    main->AddComponent<Camera>();
    main->AddComponent<CameraBrain>();
    r.camera->AddComponent<VirtualCamera>();
    r.e.Step(kDt);
    r.follow->FollowTwoCameraControl(true);
    r.CharacterAt(10);
    EXPECT_LT(r.Camera().z, 3);
    ExpectNear(main->transform()->position(), r.Camera());
}
