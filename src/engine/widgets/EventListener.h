#pragma once
// Pointer events of one object for handlers added at run time: each event names the object.
//     EventListener::Get(button)->onPress.Add(this, &InGamePanel::OnPressDirector);
// Handlers belong to the running object: a copy of the object starts with none.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/widgets/PointerReceiver.h"

namespace vantrell {

class GameObject;

class EventListener final : public Behaviour<EventListener>, public PointerReceiver {
public:
    EventListener() = default;
    EventListener(const EventListener& o) : Behaviour<EventListener>(o), PointerReceiver(o) {}

    Event<GameObject*> onClick;
    Event<GameObject*, bool> onPress;  // true when the pointer goes down, false when it comes up
    Event<GameObject*> onDragStart;
    Event<GameObject*, Vector2> onDrag;  // movement since the last frame, canvas pixels, y up
    Event<GameObject*> onDragEnd;
    Event<GameObject*, bool> onHover;  // over while pressed: true at the press, false after release

    void OnPointerHover(bool over, const PointerEvent&) override { onHover.Invoke(gameObject(), over); }
    void OnPointerPress(bool down, const PointerEvent&) override { onPress.Invoke(gameObject(), down); }
    void OnPointerClick(const PointerEvent&) override { onClick.Invoke(gameObject()); }
    void OnPointerDragStart(const PointerEvent&) override { onDragStart.Invoke(gameObject()); }
    void OnPointerDrag(const PointerEvent& e) override { onDrag.Invoke(gameObject(), e.delta); }
    void OnPointerDragEnd(const PointerEvent&) override { onDragEnd.Invoke(gameObject()); }

    // The listener of the object, added when it has none; none for no object.
    static EventListener* Get(GameObject* object);
};

}  // namespace vantrell
