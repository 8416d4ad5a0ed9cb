#include "engine/widgets/Widget.h"

#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/PointerReceiver.h"
#include "engine/widgets/UIRoot.h"

namespace vantrell {

namespace {
// Below this a scale counts as flat: nothing can be hit on it.
constexpr float kFlatScale = 1e-6f;


// How far a transform's widget moves up with its anchor, given the canvas pixels the screen
// shows beyond 1280 (half of them lie above, half below).
float AnchorLift(const Transform* t, float extra) {
    if (extra <= 0) return 0;
    const Widget* w = t->gameObject()->GetComponent<Widget>();
    if (!w) return 0;
    if (w->anchor == WidgetAnchor::Top) return extra * 0.5f;
    if (w->anchor == WidgetAnchor::Bottom) return -extra * 0.5f;
    return 0;
}

float ExtraHeight(const UIRoot* r) { return r ? r->extraHeight() : 0; }
}  // namespace

WidgetRect Widget::LocalRect() const {
    float h = height;
    if (anchor == WidgetAnchor::Stretch) h += ExtraHeight(root());
    float x0 = -pivot.x * width;
    float y0 = -pivot.y * h;
    return {x0, y0, x0 + width, y0 + h};
}

float Widget::FinalAlpha() const {
    float a = alpha;
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* w = t->gameObject()->GetComponent<Widget>()) a *= w->alpha;
        if (t->gameObject()->GetComponent<UIRoot>()) break;
    }
    return a;
}

bool Widget::IsInteractive() const {
    if (raycastTarget) return true;
    for (auto& c : gameObject()->components())
        if (dynamic_cast<const PointerReceiver*>(c.get())) return true;
    return false;
}

UIRoot* Widget::root() const { return UIRoot::Of(gameObject()); }

Panel* Widget::panel() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* p = t->gameObject()->GetComponent<Panel>()) return p;
        if (t->gameObject()->GetComponent<UIRoot>()) break;
    }
    return nullptr;
}

Vector2 Widget::ToRoot(Vector2 local) const {
    UIRoot* r = root();
    const Transform* stop = r ? r->transform() : nullptr;
    const float extra = ExtraHeight(r);
    Vector3 p{local.x, local.y, 0};
    // Up the chain from the widget to (not including) the root's transform, walked in place: a
    // frame places every vertex of the canvas through here.
    for (const Transform* t = transform(); t && t != stop; t = t->parent())
        p = t->localRotation() * Vector3::Scale(p, t->localScale()) + t->localPosition() +
            Vector3{0, AnchorLift(t, extra), 0};
    return {p.x, p.y};
}

namespace {
// Root space to the local space of `t`, the transforms above it first, down to (not including)
// `stop`. False when a scale on the way is flat.
bool FromRootThrough(const Transform* t, const Transform* stop, float extra, Vector3& p) {
    if (!t || t == stop) return true;
    if (!FromRootThrough(t->parent(), stop, extra, p)) return false;
    Vector3 s = t->localScale();
    if (std::fabs(s.x) < kFlatScale || std::fabs(s.y) < kFlatScale) return false;
    p = t->localRotation().Inverse() * (p - t->localPosition() - Vector3{0, AnchorLift(t, extra), 0});
    p = {p.x / s.x, p.y / s.y, std::fabs(s.z) < kFlatScale ? 0.0f : p.z / s.z};
    return true;
}
}  // namespace

bool Widget::FromRoot(Vector2 rootPoint, Vector2& local) const {
    UIRoot* r = root();
    const Transform* stop = r ? r->transform() : nullptr;
    Vector3 p{rootPoint.x, rootPoint.y, 0};
    if (!FromRootThrough(transform(), stop, ExtraHeight(r), p)) return false;
    local = {p.x, p.y};
    return true;
}

std::array<Vector2, 4> Widget::RootCorners() const {
    WidgetRect r = LocalRect();
    return {ToRoot({r.xMin, r.yMin}), ToRoot({r.xMin, r.yMax}), ToRoot({r.xMax, r.yMax}), ToRoot({r.xMax, r.yMin})};
}

Vector2 Widget::ScreenCenter() const { return UIRoot::RootToPixel(ToRoot(LocalRect().center())); }

bool Widget::ContainsPixel(Vector2 pixel) const {
    Vector2 local;
    return FromRoot(UIRoot::PixelToRoot(pixel), local) && LocalRect().Contains(local);
}

}  // namespace vantrell
