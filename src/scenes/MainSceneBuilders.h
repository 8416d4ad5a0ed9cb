#pragma once
// The main scene is built area by area; each builder fills its part of the MainWorld and may use
// what the builders before it made. BuildMainScene calls them in the order listed.
#include "engine/core/Math.h"
#include "scenes/MainWorld.h"

namespace vantrell {

// Procedural cloth and rope skins.
void BuildSkinTextures(MainWorld& world);
// Game controller object, building root with the world mover and the magma, and the places for
// the path generator and the background.
void BuildWorld(MainWorld& world);
// Upper rope with its link, the rope material and the anchor used at death.
void BuildRope(MainWorld& world);
// The character: body, joint to the rope link, pull towards the wall, animation, skinned mesh,
// the lower rope in its hands and the place for its details.
void BuildCharacter(MainWorld& world);
// Main camera with its brain, the menu and run virtual cameras, and the start mask.
void BuildCameras(MainWorld& world);
// Objects of the menu view and the run objects that replace them.
void BuildViews(MainWorld& world);
// The five atmosphere effects of the descent, all hidden at the start.
void BuildAtmosphere(MainWorld& world);
// Hands the controller every scene value it expects.
void WireGameController(MainWorld& world);

// Rotation that turns local forward (+z) from `from` towards `to`, with no roll.
Quaternion LookRotation(Vector3 from, Vector3 to);

}  // namespace vantrell
