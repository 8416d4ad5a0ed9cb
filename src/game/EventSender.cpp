/*
 * Publishes one hub as the current instance and forwards each trigger call to its event, skipping
 * the call when nothing has subscribed.
 */
#include "game/EventSender.h"

#include "engine/scene/Engine.h"

namespace vantrell {

void EventSender::Awake() {
    instance = this;
    if (!isTest) engine().DontDestroyOnLoad(gameObject());
}

void EventSender::OnDestroy() {
    // A newer hub may already have taken over the instance and must keep it.
    if (instance == this) instance = nullptr;
}

void EventSender::TriggerStartGameEvent(GameObject* go, const MyEventArgs& e) {
    if (StartGameEvent.HasSubscribers()) StartGameEvent.Invoke(go, e);
}

void EventSender::TriggerSkinSelectEvent(Object* go, const MyEventArgs& e) {
    if (SkinSelectEvent.HasSubscribers()) SkinSelectEvent.Invoke(go, e);
}

void EventSender::TriggerSignSelectEvent(Object* go, const MyEventArgs& e) {
    if (SignSelectEvent.HasSubscribers()) SignSelectEvent.Invoke(go, e);
}

}  // namespace vantrell
