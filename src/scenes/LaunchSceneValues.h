#pragma once
// Names and values of the launch scene: the objects that live for the whole app.
#include <string_view>

namespace vantrell::launchscene {

inline constexpr std::string_view kUiRootName = "UI Root";
inline constexpr std::string_view kGameDataName = "GameData";
inline constexpr std::string_view kEventSenderName = "EventSender";
inline constexpr std::string_view kAudioManagerName = "AudioManager";
// The audio player's channels, in the order it takes them: music, wind, magma, then three
// channels for the sound effects. The first three loop.
inline constexpr int kAudioSourceCount = 6;
inline constexpr int kLoopingAudioSourceCount = 3;

}  // namespace vantrell::launchscene
