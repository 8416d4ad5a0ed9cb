#pragma once
// The tools' icons as shapes for pictures made in code: each gives the signed distance
// (negative inside) to its shape in a unit square, y down, centre (0.5, 0.5). Their badges draw
// them white on a disc of the tool's colour; the tool table says which tool shows which.
#include "engine/core/Math.h"

namespace vantrell::toolicons {

float Bolt(Vector2 q);    // the speed boost
float Shield(Vector2 q);  // the shield
float Magnet(Vector2 q);  // the magnet
float Portal(Vector2 q);  // the portal door
float Spring(Vector2 q);  // the bounce
float Bomb(Vector2 q);    // the bomb

}  // namespace vantrell::toolicons
