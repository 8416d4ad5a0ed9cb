#pragma once
// Names and values of the launch scene: the objects that live for the whole app (the UI root is
// named beside the panels it holds, in scenes/UiPanels.h).
#include <string_view>

namespace vantrell::launchscene {

inline constexpr std::string_view kGameDataName = "GameData";
inline constexpr std::string_view kEventSenderName = "EventSender";
inline constexpr std::string_view kAudioManagerName = "AudioManager";

}  // namespace vantrell::launchscene
