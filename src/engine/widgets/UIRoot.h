#pragma once
// The canvas: the object every panel hangs under. The game is laid out on a 720 x 1280 portrait
// canvas; the renderer tells the root the real screen size and the canvas is scaled to fit it
// whole. A screen taller than the canvas shows more of it above and below (widgets anchored to
// the top or bottom keep to those edges); a wider one shows the canvas between side bars. Pointer positions reach the engine already in canvas pixels (origin
// top left, y down); inside the root, widgets use canvas pixels from the centre with y up.
//
// Every frame, right after input is sampled, the root finds the topmost interactive widget under
// the pointer and tells it: hover and press when the pointer goes down, drag start once it has
// moved `dragThreshold` pixels, drag while it moves, and on release press up, then click (when it
// did not drag and ends on the same object), drag end and hover off. The pointer is not taken
// from the game: a press on a button is still a press for the game's own input.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vantrell {

class GameObject;
class Widget;

class UIRoot final : public Behaviour<UIRoot> {
public:
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;

    float dragThreshold = 5;  // canvas pixels

    void OnEnable() override;
    void OnDisable() override;

    // ---------------------------------------------------------------- fitting the canvas to the screen
    // Headless: the reference size.
    void SetScreenSize(float width, float height);
    Vector2 screenSize() const { return screen_; }
    // Screen pixels per canvas pixel.
    float scale() const;
    // Canvas pixels the screen shows beyond the canvas's 1280, half above and half below; 0 on a
    // screen as wide as the canvas or wider.
    float extraHeight() const;
    Vector2 ScreenToCanvas(Vector2 screenPixel) const;
    Vector2 CanvasToScreen(Vector2 canvasPixel) const;
    // Canvas pixels (top left, y down) to and from root space (centre, y up).
    static Vector2 PixelToRoot(Vector2 pixel) {
        return {pixel.x - kReferenceWidth * 0.5f, kReferenceHeight * 0.5f - pixel.y};
    }
    static Vector2 RootToPixel(Vector2 p) { return {p.x + kReferenceWidth * 0.5f, kReferenceHeight * 0.5f - p.y}; }

    // ---------------------------------------------------------------- widgets
    // Shown widgets from the bottom to the top: by panel depth, then widget depth, then tree
    // order (a later widget lies above an earlier one, a child above its parent).
    std::vector<Widget*> DrawList() const;
    // The same into `out`, which keeps its storage from one frame to the next.
    void DrawList(std::vector<Widget*>& out) const;
    // The topmost interactive widget under the canvas pixel, or none.
    Widget* HitTest(Vector2 pixel) const;
    // "Panel/Name": each part is a direct child or else the first descendant of that name, so a
    // button deep in a panel is found by the panel's name and its own. Inactive objects count.
    GameObject* FindWidget(std::string_view path) const;
    // The root above (or on) an object.
    static UIRoot* Of(const GameObject* object);

    // The object under a held pointer (none when the pointer is up).
    GameObject* pressed() const;
    // Reads the sampled pointer and tells the widgets; the engine calls it after input.
    void ProcessInput();

    // A shown widget with its place in the drawing order: panel depth, widget depth, tree order.
    struct RankedWidget {
        int panelDepth;
        int depth;
        int order;
        Widget* widget;
    };

private:
    void CollectWidgets(std::vector<Widget*>& out) const;

    mutable std::vector<RankedWidget> ranked_;  // CollectWidgets' scratch

    Vector2 screen_{kReferenceWidth, kReferenceHeight};
    Ref<GameObject> pressed_;
    Vector2 pressPixel_;
    Vector2 lastPixel_;
    bool dragging_ = false;
};

}  // namespace vantrell
