/*
 * Feeds window events to the feeder and reads the outcome from the engine's Input. Events sent
 * between frames are checked after the next Frame(), so several can fall into one frame. Expected
 * positions are in canvas units, on a canvas 720 wide and 1280 high.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "backends/sdl/SdlInputFeeder.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

struct Fed {
    Engine engine;
    // Must stay below engine: members are built in declaration order, and the feeder takes the
    // engine's input.
    SdlInputFeeder feeder{engine.input()};
    Input& in() { return engine.input(); }
    void Frame() { engine.Step(1.0f / 60); }
};

}  // namespace

TEST(SdlInputFeeder, WindowPointsLandOnTheCanvasThroughTheLetterbox) {
    Fed f;
    f.feeder.SetWindowSize(1080, 1280);  // 180-point bars left and right
    f.feeder.MouseButton(true, {540, 320});
    f.Frame();
    EXPECT_TRUE(f.in().GetMouseButtonDown(0));
    // The heights match, so the scale is 1: 540 - 180 = 360, and y stays 320.
    EXPECT_FLOAT_EQ(f.in().mousePosition().x, 360);
    EXPECT_FLOAT_EQ(f.in().mousePosition().y, 320);
    f.feeder.MouseMotion({200, 1280});
    f.Frame();
    EXPECT_TRUE(f.in().GetMouseButton(0));
    EXPECT_FLOAT_EQ(f.in().mousePosition().x, 20);
    EXPECT_FLOAT_EQ(f.in().mousePosition().y, 1280);
    f.feeder.MouseButton(false, {200, 1280});
    f.Frame();
    EXPECT_TRUE(f.in().GetMouseButtonUp(0));
    EXPECT_FALSE(f.in().GetMouseButton(0));
}

TEST(SdlInputFeeder, MouseSpaceAndFingerHoldOnePointerUntilTheLastLetsGo) {
    Fed f;
    f.feeder.SetWindowSize(360, 640);  // half size: points count double on the canvas
    f.feeder.MouseMotion({90, 160});
    f.feeder.SpaceKey(true);
    f.Frame();
    EXPECT_TRUE(f.in().GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(f.in().mousePosition().x, 180);
    f.feeder.MouseButton(true, {90, 160});
    // The mouse went down before space came up, so the pointer is held throughout the frame.
    f.feeder.SpaceKey(false);
    f.Frame();
    EXPECT_FALSE(f.in().GetMouseButtonDown(0));  // not a second press
    EXPECT_FALSE(f.in().GetMouseButtonUp(0));    // the mouse still holds it
    EXPECT_TRUE(f.in().GetMouseButton(0));
    f.feeder.MouseButton(false, {90, 160});
    f.Frame();
    EXPECT_TRUE(f.in().GetMouseButtonUp(0));

    // Fingers: the first one is the pointer, all of them count.
    f.feeder.FingerDown(7, {0.5f, 0.25f});
    f.feeder.FingerDown(8, {0.1f, 0.1f});
    f.Frame();
    EXPECT_TRUE(f.in().GetMouseButtonDown(0));
    EXPECT_EQ(f.in().touchCount(), 2);
    // Finger positions are fractions of the window: 0.5 * 360 = 180 points, doubled to 360; 0.25 *
    // 640 = 160, doubled to 320.
    EXPECT_FLOAT_EQ(f.in().mousePosition().x, 360);
    EXPECT_FLOAT_EQ(f.in().mousePosition().y, 320);
    f.feeder.FingerUp(8, {0.1f, 0.1f});
    f.Frame();
    EXPECT_TRUE(f.in().GetMouseButton(0));
    EXPECT_EQ(f.in().touchCount(), 1);
    // Focus lost mid-press: everything lets go.
    f.feeder.ReleaseAll();
    f.Frame();
    // Finger 7 never sent its own lift, yet the release is still reported as a button up.
    EXPECT_TRUE(f.in().GetMouseButtonUp(0));
    EXPECT_EQ(f.in().touchCount(), 0);
    EXPECT_FALSE(f.feeder.held());
}
