/*
 * Maps between screen and canvas, orders the live widgets and turns the mouse into pointer events.
 * Collect walks the tree and CollectWidgets sorts the result back to front; DrawList hands it out
 * in that order, while HitTest reads it from the end, so the topmost widget is hit first.
 * ProcessInput is hooked to afterInput between OnEnable and OnDisable and carries the pressed
 * object, the drag flag and the last pixels from frame to frame. Handlers may destroy objects or
 * the root itself, so liveness is checked again around the calls.
 */
#include "engine/widgets/UIRoot.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/PointerReceiver.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

namespace {

using Ranked = UIRoot::RankedWidget;

void Collect(const Transform* t, int panelDepth, std::vector<Ranked>& out) {
    GameObject* o = t->gameObject();
    // An inactive or destroyed object hides its whole subtree.
    if (!o->activeInHierarchy() || o->isDestroyed()) return;
    // A nested panel replaces the outer depth and does not add to it. A disabled one is left out,
    // but its children are still collected under the outer depth.
    if (auto* p = o->GetComponent<Panel>(); p && p->enabled()) panelDepth = p->depth;
    for (auto& c : o->components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w || !w->enabled()) continue;
        // A panel lies beneath everything it holds.
        out.push_back({panelDepth, dynamic_cast<Panel*>(w) ? INT_MIN : w->depth, int(out.size()), w});
    }
    for (Transform* child : t->children()) Collect(child, panelDepth, out);
}

// Receivers of the object, in the order they hear the pointer.
std::vector<Ref<Component>> ReceiversOf(GameObject* o) {
    std::vector<std::pair<int, Component*>> found;
    for (auto& c : o->components())
        if (auto* r = dynamic_cast<PointerReceiver*>(c.get())) found.emplace_back(r->PointerOrder(), c.get());
    // Stable, so receivers of equal order keep component order; a slider (0) comes before a
    // listener (1).
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Ref<Component>> out;
    for (auto& f : found) out.emplace_back(f.second);
    return out;
}

}  // namespace

void UIRoot::OnEnable() {
    engine().afterInput.Add(this, &UIRoot::ProcessInput);
    // Drawn over the world while live.
    engine().render().Add(this);
}

void UIRoot::OnDisable() {
    engine().render().Remove(this);
    engine().afterInput.Remove(this, &UIRoot::ProcessInput);
    // A press in progress is dropped without release events, so it cannot resume when the root is
    // enabled again.
    pressed_ = nullptr;
    dragging_ = false;
}

void UIRoot::SetScreenSize(float width, float height) {
    // The fallback keeps scale() above zero, which the conversions divide by.
    screen_ = {width > 0 ? width : kReferenceWidth, height > 0 ? height : kReferenceHeight};
}

// The smaller ratio lets the whole canvas fit: a screen twice as wide and three times as high as
// the reference gives 2, and extraHeight() is then half the reference height.
float UIRoot::scale() const { return std::min(screen_.x / kReferenceWidth, screen_.y / kReferenceHeight); }

float UIRoot::extraHeight() const {
    float extra = screen_.y / scale() - kReferenceHeight;
    return extra < 0.5f ? 0.0f : extra;  // a screen of the canvas's own shape shows none
}

Vector2 UIRoot::ScreenToCanvas(Vector2 s) const {
    float k = scale();
    // The space left over is split evenly, so points in the margins map outside the canvas.
    Vector2 offset{(screen_.x - kReferenceWidth * k) * 0.5f, (screen_.y - kReferenceHeight * k) * 0.5f};
    return {(s.x - offset.x) / k, (s.y - offset.y) / k};
}

Vector2 UIRoot::CanvasToScreen(Vector2 c) const {
    float k = scale();
    Vector2 offset{(screen_.x - kReferenceWidth * k) * 0.5f, (screen_.y - kReferenceHeight * k) * 0.5f};
    return {c.x * k + offset.x, c.y * k + offset.y};
}

void UIRoot::CollectWidgets(std::vector<Widget*>& out) const {
    // Drawn every frame: the list is gathered in storage kept for it, and sorted with the tree
    // order as the last key, as a stable sort would keep it, with no buffer of its own.
    std::vector<Ranked>& ranked = ranked_;
    ranked.clear();
    for (Transform* child : transform()->children()) Collect(child, 0, ranked);
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        // Panel depth comes first: a widget of depth 0 in a panel of depth 1 lies above one of
        // depth 99 in a panel of depth 0.
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    out.clear();
    for (auto& r : ranked) out.push_back(r.widget);
}

std::vector<Widget*> UIRoot::DrawList() const {
    std::vector<Widget*> out;
    DrawList(out);
    return out;
}

void UIRoot::DrawList(std::vector<Widget*>& out) const {
    out.clear();
    if (gameObject()->activeInHierarchy()) CollectWidgets(out);
}

Widget* UIRoot::HitTest(Vector2 pixel) const {
    std::vector<Widget*> widgets = DrawList();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->IsInteractive() && (*it)->ContainsPixel(pixel)) return *it;
    return nullptr;
}

GameObject* UIRoot::FindWidget(std::string_view path) const {
    const Transform* at = transform();
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = at->Find(part);
        // Find has the first say for each part, FindDeep the second. A part once matched is not
        // reconsidered if a later one fails.
        if (!next) next = at->FindDeep(part);
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == transform() ? nullptr : at->gameObject();
}

GameObject* UIRoot::pressed() const { return pressed_.get(); }

UIRoot* UIRoot::Of(const GameObject* object) {
    // Starts at the object itself, so the nearest root wins.
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<UIRoot>()) return r;
    return nullptr;
}

void UIRoot::ProcessInput() {
    const Input& in = engine().input();
    Vector2 pixel = in.mousePosition();
    // Becomes null if a handler destroys this root; no member may be touched after that.
    Ref<UIRoot> self(this);
    // Tells every receiver of `target` that is still enabled; false once this root is gone.
    auto tell = [&](GameObject* target, const std::function<void(PointerReceiver&)>& call) {
        // No target is not a failure: the caller carries on while the root exists.
        if (!target) return bool(self);
        for (auto& ref : ReceiversOf(target)) {
            Component* c = ref.get();
            // The receivers were listed beforehand, and an earlier handler may have destroyed or
            // disabled this one.
            if (!c || !c->isActiveAndEnabled()) continue;
            call(*dynamic_cast<PointerReceiver*>(c));
            if (!self) return false;
        }
        return bool(self);
    };
    auto live = [](const Ref<GameObject>& o) -> GameObject* {
        GameObject* g = o.get();
        return (g && g->activeInHierarchy() && !g->isDestroyed()) ? g : nullptr;
    };

    if (in.GetMouseButtonDown(0)) {
        Widget* hit = HitTest(pixel);
        pressed_ = hit ? hit->gameObject() : nullptr;
        pressPixel_ = lastPixel_ = pixel;
        dragging_ = false;
        PointerEvent e{pixel, {}};
        // A local copy, because a handler that disables the root clears pressed_.
        Ref<GameObject> target = pressed_;
        if (!tell(live(target), [&](PointerReceiver& r) { r.OnPointerHover(true, e); })) return;
        if (!tell(live(target), [&](PointerReceiver& r) { r.OnPointerPress(true, e); })) return;
        return;
    }

    if (in.GetMouseButton(0) && pressed_) {
        Ref<GameObject> target = pressed_;
        Vector2 move = pixel - lastPixel_;
        // Pixels count downwards and deltas upwards: a move of (3, 5) is sent as (3, -5).
        PointerEvent e{pixel, {move.x, -move.y}};
        if (!dragging_) {
            Vector2 d = pixel - pressPixel_;
            // Measured from the press, so slow movement adds up. With a threshold of 10, (6, 8) is
            // not yet a drag and (7, 8) is.
            if (d.x * d.x + d.y * d.y > dragThreshold * dragThreshold) {
                dragging_ = true;
                if (!tell(live(target), [&](PointerReceiver& r) { r.OnPointerDragStart(e); })) return;
            }
        }
        if (dragging_ && (move.x != 0 || move.y != 0)) {
            if (!tell(live(target), [&](PointerReceiver& r) { r.OnPointerDrag(e); })) return;
        }
        lastPixel_ = pixel;
        return;
    }

    if (in.GetMouseButtonUp(0)) {
        Ref<GameObject> target = pressed_;
        bool dragged = dragging_;
        // Cleared before any handler runs, so none finds the old press and nothing needs writing
        // after them.
        pressed_ = nullptr;
        dragging_ = false;
        if (!live(target)) return;
        PointerEvent e{pixel, {}};
        if (!tell(live(target), [&](PointerReceiver& r) { r.OnPointerPress(false, e); })) return;
        if (!dragged) {
            // Tested after the release handlers, which may have changed the tree. Objects are
            // compared, so another widget on the same object still makes a click.
            Widget* hit = HitTest(pixel);
            if (hit && hit->gameObject() == target.get())
                if (!tell(live(target), [&](PointerReceiver& r) { r.OnPointerClick(e); })) return;
        } else if (!tell(live(target), [&](PointerReceiver& r) { r.OnPointerDragEnd(e); })) {
            return;
        }
        tell(live(target), [&](PointerReceiver& r) { r.OnPointerHover(false, e); });
    }
}

}  // namespace vantrell
