#pragma once
// A small hub of three events: a start of game, a skin choice and a sign choice, each carrying
// its sender and a MyEventArgs record. Nothing in the game listens to them yet, so the hub only
// belongs to the launch scene's set-up.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/MyEventArgs.h"

namespace vantrell {

class Object;

class EventSender : public Behaviour<EventSender> {
public:
    using EventHandler = Event<Object*, const EventBase&>;

    // Scene value: when false the hub's object survives scene loads.
    bool isTest = false;
    static EventSender* Instance() { return instance; }
    EventHandler StartGameEvent;
    EventHandler SkinSelectEvent;
    EventHandler SignSelectEvent;

    void Awake() override;
    void OnDestroy() override;

    void TriggerStartGameEvent(GameObject* go, const MyEventArgs& e);
    void TriggerSkinSelectEvent(Object* go, const MyEventArgs& e);
    void TriggerSignSelectEvent(Object* go, const MyEventArgs& e);

private:
    static inline EventSender* instance = nullptr;
};

}  // namespace vantrell
