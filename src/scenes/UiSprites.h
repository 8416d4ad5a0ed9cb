#pragma once
// The pictures of the splash, main menu, HUD and game-over screens and of the run's world
// sprites, made in code and registered by sprite name: raised buttons with their white icons
// (play, shirt, gear, gift, video, restart, home, share), the diamond, the record flag, the
// heart, a round badge for each of the six tools, the title ribbon, the emblem, the panels,
// bars and shades. Words are never part of a picture: the labels on top say them.
#include <array>
#include <string_view>

namespace vantrell {

class SpriteLibrary;

// The badges of the face's pickups 1 to 5 (speed boost, shield, magnet, bounce, bomb) and of
// the portal door.
inline constexpr std::array<std::string_view, 5> kPickupIconNames{"icon_boost", "icon_dun", "icon_magnet",
                                                                  "icon_bounce", "icon_bomb"};
inline constexpr std::string_view kPortalIconName = "icon_portal";
inline constexpr std::string_view kHeartIconName = "icon_heart";

// Registers (or replaces) every picture the screens and the run's world name. Each is drawn
// the first time it is looked up, so a run without a window makes none of them.
void RegisterUiSprites(SpriteLibrary& sprites);
// Registers them unless they already are: the launch and the main scene both ask, and every
// reload of the main scene asks again.
void EnsureUiSprites(SpriteLibrary& sprites);

}  // namespace vantrell
