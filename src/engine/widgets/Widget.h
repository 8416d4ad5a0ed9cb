#pragma once
// The base of everything drawn on the canvas: a rectangle around the object's transform, in
// canvas pixels (x right, y up), placed by the transform's local position relative to the parent
// and scaled by the transform's scale, with a depth and an alpha that multiplies down the tree.
// A widget is shown exactly while it is enabled and its object is active. Plain widgets do not
// stop the pointer: an object is hit only where it has a pointer receiver (button, listener,
// slider) or `raycastTarget` is set.
#include <array>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vantrell {

class UIRoot;
class Panel;

struct WidgetRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vector2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// Where a widget keeps to on a screen taller than the canvas (the canvas then shows more above
// and below its 1280 pixels): at its place from the centre, with the top or the bottom edge of
// the screen, or stretched to the screen's full height (backgrounds and shades).
enum class WidgetAnchor { Centre, Top, Bottom, Stretch };

class Widget : public Behaviour<Widget> {
public:
    float width = 100;
    float height = 100;
    Vector2 pivot{0.5f, 0.5f};  // the point of the rectangle at the transform's origin, 0 to 1
    int depth = 0;              // higher draws above and is hit first, within its panel
    float alpha = 1;
    bool raycastTarget = false;  // catches the pointer even with no receiver (a blocker)
    WidgetAnchor anchor = WidgetAnchor::Centre;

    void SetDimensions(float w, float h) {
        width = w;
        height = h;
    }
    // The rectangle in the widget's own space.
    WidgetRect LocalRect() const;
    // Own alpha times the alpha of every widget above it.
    float FinalAlpha() const;
    bool isVisible() const { return isActiveAndEnabled(); }
    // Whether the pointer can hit this widget's object.
    bool IsInteractive() const;

    UIRoot* root() const;
    // The nearest panel at or above this widget; none when it is under no panel.
    Panel* panel() const;

    // Between the widget's own space and the root's space (canvas pixels from the canvas centre,
    // y up), anchors included. FromRoot fails where the widget or a parent is scaled flat.
    Vector2 ToRoot(Vector2 local) const;
    bool FromRoot(Vector2 rootPoint, Vector2& local) const;
    // The rectangle's corners in root space: bottom left, top left, top right, bottom right.
    std::array<Vector2, 4> RootCorners() const;
    // The rectangle's centre in canvas pixels (origin top left, y down), where a press hits it.
    Vector2 ScreenCenter() const;
    // Whether the canvas pixel lies on the rectangle.
    bool ContainsPixel(Vector2 pixel) const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Widget>(*this); }
};

}  // namespace vantrell
