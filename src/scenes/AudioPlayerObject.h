#pragma once
// The audio player of the launch scene: one object that survives scene loads, with the six
// channels the player expects and its twelve generated clips.
namespace vantrell {

class Engine;
class GameObject;

GameObject* BuildAudioPlayer(Engine& engine);

}  // namespace vantrell
