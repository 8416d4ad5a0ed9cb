/*
 * Checks that the event hub passes each event to that event's subscribers and that it lives across
 * scene loads as its isTest flag says. BuildHub registers two scenes, loads the one with the hub
 * and returns the shared instance; the tests then trigger events or load the empty scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/Engine.h"
#include "game/EventSender.h"

using namespace vantrell;

namespace {

// Writes each event down as "sender:id:message", with "none" for a null sender. Arguments of
// another type would show as -1 and "?", because the pointer cast gives null instead of throwing.
struct Listener {
    std::vector<std::string> heard;
    void Handle(Object* sender, const EventBase& e) {
        auto* args = dynamic_cast<const MyEventArgs*>(&e);
        heard.push_back(fmt::format("{}:{}:{}", sender ? "sender" : "none", args ? args->Id() : -1,
                                    args ? args->Message() : "?"));
    }
};

// Scene 0 holds the hub; scene 1 is empty.
EventSender* BuildHub(Engine& engine, bool isTest) {
    // Captures isTest by value, since the engine keeps the builder after BuildHub has returned.
    engine.RegisterScene(0, [isTest](Engine& e) { e.CreateObject("EventSender")->AddComponent<EventSender>()->isTest = isTest; });
    engine.RegisterScene(1, [](Engine&) {});
    engine.LoadSceneNow(0);
    return EventSender::Instance();
}

}  // namespace

TEST(EventSender, RaisesEachEventToItsOwnSubscribersOnly) {
    Engine engine;
    EventSender* hub = BuildHub(engine, false);
    ASSERT_NE(hub, nullptr);
    GameObject* go = engine.CreateObject("menu");
    // No subscribers: nothing happens.
    hub->TriggerStartGameEvent(go, MyEventArgs(1, "start"));

    Listener a, b;
    hub->StartGameEvent.Add(&a, &Listener::Handle);
    hub->SkinSelectEvent.Add(&b, &Listener::Handle);
    hub->SignSelectEvent.Add(&a, &Listener::Handle);
    hub->TriggerStartGameEvent(go, MyEventArgs(1, "start"));
    hub->TriggerSkinSelectEvent(nullptr, MyEventArgs(2, "cloth"));
    hub->TriggerSignSelectEvent(go, MyEventArgs(3, "sign"));
    // Takes off one subscription only, so message 4 must be missing from a.heard.
    hub->SignSelectEvent.Remove(&a, &Listener::Handle);
    hub->TriggerSignSelectEvent(go, MyEventArgs(4, "gone"));
    EXPECT_EQ(a.heard, (std::vector<std::string>{"sender:1:start", "sender:3:sign"}));
    EXPECT_EQ(b.heard, (std::vector<std::string>{"none:2:cloth"}));
}

TEST(EventSender, SurvivesSceneLoadsUnlessItIsATestHub) {
    {
        Engine engine;
        EventSender* hub = BuildHub(engine, false);
        engine.LoadSceneNow(1);
        EXPECT_EQ(EventSender::Instance(), hub);
        EXPECT_NE(engine.Find("EventSender"), nullptr);
    }
    EXPECT_EQ(EventSender::Instance(), nullptr);  // gone with its engine
    // Made after the first engine is gone, so the two hubs never compete for the one instance.
    Engine engine;
    BuildHub(engine, true);
    engine.LoadSceneNow(1);
    EXPECT_EQ(EventSender::Instance(), nullptr);
    EXPECT_EQ(engine.Find("EventSender"), nullptr);
}
