#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

using namespace vantrell;

TEST(Smoke, Builds) {
    Engine e;
    e.Step(1.0f / 60);
}
