#pragma once
// A component: behaviour attached to a GameObject. The engine calls its hooks at fixed points
// of the frame (see Engine.h for the order). Concrete components derive from Behaviour<T>,
// which lets templates clone them with all their field values.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace vantrell {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    // Kept from the object, which never changes its transform or its engine: asked for
    // everywhere, every frame.
    Transform* transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;

    // Starts a timed routine owned by this component; it runs at once up to its first wait. The
    // engine ends it when this component's object is destroyed or deactivated.
    void StartCoroutine(Routine routine);

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // Reached only by a component without an Update (or LateUpdate) of its own: the engine stops
    // calling it, so the many colliders and markers of a scene cost no call a frame.
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // A named call with one text argument (native answers, animation events, SendMessage).
    // Returns whether this component has a method of that name.
    virtual bool OnMessage(std::string_view /*method*/, std::string_view /*arg*/) { return false; }

    virtual std::unique_ptr<Component> Clone() const = 0;

private:
    friend class GameObject;
    friend class Engine;
    template <typename T>
    friend class LiveList;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    Engine* engine_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    // The number it was given as it joined the live list of its kind (renderers, colliders...),
    // kept by the list. A copy may carry its original's; the list checks the entry is this one.
    std::uint64_t liveJoin_ = 0;
    // The number it was given as it went live (the order the frame calls it in); none until then,
    // and never for an object's own transform, which has no hooks to call.
    std::uint64_t tickSeq_ = 0;
};

template <typename T>
class Behaviour : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace vantrell
