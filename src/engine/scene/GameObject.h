#pragma once
// A scene object: a name, a tag, a layer, an active flag and its components, the first of which
// is always its Transform. Objects are owned by the Engine; create them with
// Engine::CreateObject / CreateTemplate and remove them with Engine::Destroy.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace vantrell {

class GameObject;
// The engine's objects, in creation order.
using ObjectList = std::list<std::unique_ptr<GameObject>, PoolAllocator<std::unique_ptr<GameObject>>>;
using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Engine& engine() const { return *engine_; }
    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Whether the object is part of the running world (templates never are).
    bool isLive() const { return live_; }
    bool isTemplate() const { return template_; }
    bool isDestroyed() const { return destroyed_; }
    bool survivesSceneLoad() const { return survivesLoad_; }

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        // The same few kinds are asked of the same objects every frame (a renderer, a body up the
        // chain of parents): the last answer is kept, by kind, until the components change.
        const void* kind = &kindTag_<T>;
        if (lookupKind_ == kind) return static_cast<T*>(lookupFound_);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
        lookupKind_ = kind;
        lookupFound_ = const_cast<void*>(static_cast<const void*>(found));
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects are skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }

    // Sends a named call with one text argument to every component of this object.
    // Returns whether any component has that method.
    bool SendMessage(std::string_view method, std::string_view arg = {});

private:
    friend class Engine;
    friend class Transform;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && live_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    // One address for each kind asked for: what the kept answer of GetComponent is filed under.
    // Never written; not const, so no two kinds ever share it.
    template <typename T>
    static inline char kindTag_ = 0;
    // The components changed: the kept answer may no longer hold.
    void ForgetLookup() const { lookupKind_ = nullptr; }

    Engine* engine_;
    Transform* transform_ = nullptr;
    ComponentList components_;
    ObjectList::iterator self_;
    mutable const void* lookupKind_ = nullptr;
    mutable void* lookupFound_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool template_ = false;
    bool destroyed_ = false;
    bool survivesLoad_ = false;
    int sceneIndex_ = -1;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace vantrell
