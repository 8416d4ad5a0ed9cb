/*
 * Turns a parent, a name and a canvas position into a finished widget object. Node makes the
 * object, and Group, Sprite, Text and MakePanel add their component to it; Blocker is a Sprite
 * with more set on it. The header's templates build on these: Btn calls Sprite, then Clickable,
 * which calls AddButton, then Caption. Positions are local to the parent, so {0, 0} puts a child
 * on its parent's own position.
 */
#include "scenes/ScreenBuilder.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UISprite.h"

namespace vantrell::scene {

GameObject* ScreenBuilder::Node(GameObject* parent, std::string_view name, Vector2 at) const {
    GameObject* o = e.CreateObject(std::string(name), parent ? parent->transform() : nullptr);
    o->transform()->SetLocalPosition({at.x, at.y, 0});
    return o;
}

Widget* ScreenBuilder::Group(GameObject* parent, std::string_view name, Vector2 at, Vector2 size) const {
    Widget* w = Node(parent, name, at)->AddComponent<Widget>();
    w->SetDimensions(size.x, size.y);
    return w;
}

UISprite* ScreenBuilder::Sprite(GameObject* parent, std::string_view name, Vector2 at, Vector2 size,
                                std::string_view spriteName, int depth, Color color) const {
    return SpriteOn(Node(parent, name, at), size, spriteName, depth, color);
}

UISprite* ScreenBuilder::SpriteOn(GameObject* o, Vector2 size, std::string_view spriteName, int depth,
                                  Color color) const {
    UISprite* s = o->AddComponent<UISprite>();
    s->SetDimensions(size.x, size.y);
    s->color = color;
    s->spriteName = std::string(spriteName);
    s->depth = depth;
    return s;
}

Label* ScreenBuilder::Text(GameObject* parent, std::string_view name, Vector2 at, std::string_view text, int fontSize,
                           int depth, Vector2 box) const {
    Label* l = Node(parent, name, at)->AddComponent<Label>();
    // Only a box with both sides zero is replaced: type size 34 gives 400 by 47.6. A box with one
    // zero side is used as it stands.
    if (box.x == 0 && box.y == 0) box = {screen::kLineWidth, float(fontSize) * screen::kLineHeight};
    l->SetDimensions(box.x, box.y);
    l->text = std::string(text);
    l->fontSize = fontSize;
    l->color = screen::kInk;
    l->depth = depth;
    return l;
}

UISprite* ScreenBuilder::Blocker(GameObject* parent, std::string_view name, std::string_view spriteName, Color color,
                                 int depth) const {
    // The canvas size is only the size it starts with; the stretch anchor set below makes it cover
    // a taller screen.
    UISprite* s = Sprite(parent, name, {0, 0}, screen::kCanvasSize, spriteName, depth, color);
    s->raycastTarget = true;
    s->anchor = WidgetAnchor::Stretch;
    return s;
}

Button* ScreenBuilder::AddButton(UISprite* sprite) const { return sprite->gameObject()->AddComponent<Button>(); }

// The box stays as large as the button and only its centre moves: on a button 90 high, 19.8 to the
// right and 6 up.
void ScreenBuilder::Caption(UISprite* button, Vector2 size, std::string_view caption, int depth) const {
    // A little above the middle, as the button's lip is below its face, and right of the icon at
    // its left end.
    Text(button->gameObject(), "Caption", {size.y * 0.22f, 6}, caption, screen::kTextHeading, depth + 1, size);
}

void ScreenBuilder::AnchorTo(GameObject* parent, std::string_view name, WidgetAnchor anchor) const {
    // The child is looked up by name, so it has to be built before this call. A missing child, or
    // one without a Widget, is logged and nothing is anchored.
    Transform* t = parent->transform()->Find(name);
    Widget* w = t ? t->gameObject()->GetComponent<Widget>() : nullptr;
    if (w) w->anchor = anchor;
    else Log::Errorf("UI: no widget \"{}\" to anchor", name);
}

Panel* ScreenBuilder::MakePanel(GameObject* root, std::string_view name, int depth) const {
    GameObject* o = Node(root, name, {0, 0});
    Panel* p = o->AddComponent<Panel>();
    p->depth = depth;
    // Closed from the start, so whatever the caller adds under it stays hidden until the panel is
    // opened.
    o->SetActive(false);
    return p;
}

TweenScale* ScreenBuilder::PopIn(GameObject* o, Vector3 from, float seconds) const {
    TweenScale* t = o->AddComponent<TweenScale>();
    t->from = from;
    t->to = Vector3::One();
    t->duration = seconds;
    t->method = Ease::OutBack;
    t->SetEnabled(false);
    return t;
}

}  // namespace vantrell::scene
