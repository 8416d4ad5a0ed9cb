#pragma once
// The names of the panels under the UI root, as the panel manager opens and closes them and as
// the scenes name the panels they build.
#include <string_view>

namespace vantrell::panels {

inline constexpr std::string_view kLoadingPanel = "LoadingPanel";
inline constexpr std::string_view kMainPanel = "MainPanel";
inline constexpr std::string_view kInGamePanel = "InGamePanel";
inline constexpr std::string_view kOverPanel = "OverPanel";
inline constexpr std::string_view kSetPanel = "SetPanel";
inline constexpr std::string_view kSkinPanel = "SkinPanel";
inline constexpr std::string_view kLoadPanel = "LoadPanel";

}  // namespace vantrell::panels
