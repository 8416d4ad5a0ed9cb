/*
 * Finds an object's listener or adds one, so repeated Get calls share the same events.
 */
#include "engine/widgets/EventListener.h"

#include "engine/scene/GameObject.h"

namespace vantrell {

EventListener* EventListener::Get(GameObject* object) {
    if (!object) return nullptr;
    if (auto* l = object->GetComponent<EventListener>()) return l;
    return object->AddComponent<EventListener>();
}

}  // namespace vantrell
