#pragma once
// What every screen is built with: a widget of each kind at a canvas position under a parent,
// a full-canvas blocker, a button on a sprite, a closed panel under the UI root, a pop-in tween,
// and the one look they share (ink, type sizes, depths). Positions are canvas pixels from the
// centre of the 720 x 1280 canvas, y up.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

class Engine;
class GameObject;
class Label;
class Panel;
class TweenScale;
class UISprite;

namespace screen {

inline constexpr Color kInk = Color::White();
inline constexpr Vector2 kCanvasSize{720, 1280};

// The type scale of every label, in canvas pixels.
inline constexpr int kTextTiny = 20;      // the try-out switches
inline constexpr int kTextSmall = 28;     // a price, a countdown, a stamp
inline constexpr int kTextBody = 34;      // a row's name, a tip on the skins, the best run in play
inline constexpr int kTextTip = 36;       // a tip on the menu, the guide, the menu's diamonds
inline constexpr int kTextCount = 38;     // the diamonds on the skins
inline constexpr int kTextNotice = 40;    // what the skins' pop-up says
inline constexpr int kTextHeading = 44;   // a panel's title, a button's caption, the menu's best
inline constexpr int kTextAward = 48;     // the gift
inline constexpr int kTextGain = 52;      // the diamonds a run won
inline constexpr int kTextDistance = 64;  // the distance in play
inline constexpr int kTextSplash = 72;    // the name on the splash
inline constexpr int kTextTitle = 80;     // the name on the menu
inline constexpr int kTextResult = 96;    // the distance a run reached

// A label's box when none is given: one line of its text.
inline constexpr float kLineWidth = 400;
inline constexpr float kLineHeight = 1.4f;  // times the type size

// Panel depths: screens opened over another lie above it.
inline constexpr int kPanelBase = 1;    // the menu, the HUD
inline constexpr int kPanelOver = 2;    // the game-over panel, over the HUD
inline constexpr int kPanelPopUp = 3;   // settings and skins, over the menu
inline constexpr int kPanelSplash = 20;
inline constexpr int kPanelCover = 30;  // the cover a scene load fades behind

// Widget depths inside a panel, lowest first; a widget's own parts go one or two above it.
inline constexpr int kDepthGround = 0;  // a full-canvas backdrop or shade
inline constexpr int kDepthBoard = 1;   // a board, and icons and labels laid on the panel
inline constexpr int kDepthButton = 2;  // a button, its caption one above
inline constexpr int kDepthItem = 3;    // what lies on a board
inline constexpr int kDepthDetail = 4;  // a mark on an item
inline constexpr int kDepthGuide = 5;   // the first game's guide
inline constexpr int kDepthPop = 10;    // a pop-up over the whole panel
inline constexpr int kDepthTip = 20;    // a short tip over everything

inline constexpr float kPopInSeconds = 0.25f;

}  // namespace screen

namespace scene {

struct ScreenBuilder {
    Engine& e;

    // A named child of `parent` (none: a root) at `at`.
    GameObject* Node(GameObject* parent, std::string_view name, Vector2 at) const;
    // An empty widget, for grouping and anchoring what lies under it.
    Widget* Group(GameObject* parent, std::string_view name, Vector2 at, Vector2 size = {0, 0}) const;
    UISprite* Sprite(GameObject* parent, std::string_view name, Vector2 at, Vector2 size, std::string_view spriteName,
                     int depth, Color color = screen::kInk) const;
    // The same picture on an object made elsewhere (a template to clone, say).
    UISprite* SpriteOn(GameObject* o, Vector2 size, std::string_view spriteName, int depth,
                       Color color = screen::kInk) const;
    // A label in ink; a zero `box` is one line of the text.
    Label* Text(GameObject* parent, std::string_view name, Vector2 at, std::string_view text, int fontSize, int depth,
                Vector2 box = {0, 0}) const;
    // A full-canvas sprite, however tall the screen, that keeps the pointer from what lies beneath.
    UISprite* Blocker(GameObject* parent, std::string_view name, std::string_view spriteName, Color color,
                      int depth) const;

    // Makes `sprite` a button that calls `handler` on `target`.
    template <typename T>
    Button* Clickable(UISprite* sprite, T* target, void (T::*handler)()) const {
        Button* b = AddButton(sprite);
        if (target && handler) b->onClick.Add(target, handler);
        return b;
    }
    // A sprite that can be clicked, with an optional caption on it.
    template <typename T>
    Button* Btn(GameObject* parent, std::string_view name, Vector2 at, Vector2 size, std::string_view spriteName,
                T* target, void (T::*handler)(), std::string_view caption = {}, int depth = screen::kDepthButton,
                Color color = screen::kInk) const {
        UISprite* s = Sprite(parent, name, at, size, spriteName, depth, color);
        Button* b = Clickable(s, target, handler);
        if (!caption.empty()) Caption(s, size, caption, depth);
        return b;
    }

    // Keeps the named child of `parent` to an edge of a tall screen.
    void AnchorTo(GameObject* parent, std::string_view name, WidgetAnchor anchor) const;
    // A closed screen under the UI root; the panel manager opens it by name.
    Panel* MakePanel(GameObject* root, std::string_view name, int depth) const;
    // A scale tween to full size that waits to be played (an enabled one would start by itself
    // when shown).
    TweenScale* PopIn(GameObject* o, Vector3 from, float seconds = screen::kPopInSeconds) const;

private:
    Button* AddButton(UISprite* sprite) const;
    void Caption(UISprite* button, Vector2 size, std::string_view caption, int depth) const;
};

}  // namespace scene
}  // namespace vantrell
