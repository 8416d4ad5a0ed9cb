#pragma once
// The pictures of the splash, main menu, HUD and game-over screens and of the run's world
// sprites, made in code and registered by sprite name: raised buttons with their white icons
// (play, shirt, gear, gift, video, restart, home, share), the diamond, the record flag, the
// heart, a round badge for each tool of the tool table, the title ribbon, the emblem, the panels,
// bars and shades. Words are never part of a picture: the labels on top say them.
namespace vantrell {

class SpriteLibrary;

// Registers (or replaces) every picture the screens and the run's world name. Each is drawn
// the first time it is looked up, so a run without a window makes none of them.
void RegisterUiSprites(SpriteLibrary& sprites);
// Registers them unless they already are: the launch and the main scene both ask, and every
// reload of the main scene asks again.
void EnsureUiSprites(SpriteLibrary& sprites);

}  // namespace vantrell
