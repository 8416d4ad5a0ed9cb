#pragma once
// Names and values of the launch scene: the objects that live for the whole app.
#include <string_view>

namespace vantrell::launchscene {

inline constexpr std::string_view kUiRootName = "UI Root";
inline constexpr std::string_view kGameDataName = "GameData";
inline constexpr std::string_view kEventSenderName = "EventSender";
inline constexpr std::string_view kAudioManagerName = "AudioManager";

}  // namespace vantrell::launchscene
