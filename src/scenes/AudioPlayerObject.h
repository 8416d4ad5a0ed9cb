#pragma once
// The audio player of the launch scene: the six channels the player expects, its levels and its
// twelve generated clips, put on the long-lived object the launch scene made for it.
namespace vantrell {

class AudioManager;
class GameObject;

AudioManager* BuildAudioPlayer(GameObject* obj);

}  // namespace vantrell
