#pragma once
// The tools' and effects' part of the main scene, built once the face's templates and the
// character's rig exist: which templates carry the effect animators, the portal's exit door,
// the rope clone shown at death and the camera follow's two objects.
namespace vantrell {

struct MainWorld;

void BuildToolEffects(MainWorld& world);

}  // namespace vantrell
