/*
 * Builds an object around its transform and takes its components through attachment, activation
 * and deactivation. SetActive changes only the object's own flag; RefreshActiveInHierarchy then
 * derives the effective one and carries a change down the tree. Attach and that walk share each
 * component's awoken_ and enabledCalled_ flags, so neither repeats a hook the other has already
 * called.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace vantrell {

GameObject::GameObject(Engine& engine, std::string name_) : name(std::move(name_)), engine_(&engine) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->transform_ = transform_;
    t->engine_ = engine_;
    // Room for the transform and the one component most objects carry (a renderer, a collider),
    // in the pool's smallest block either way: the first Attach moves nothing.
    components_.reserve(2);
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->transform_ = transform_;
    c->engine_ = engine_;
    c->awoken_ = false;
    c->started_ = false;
    c->enabledCalled_ = false;
    components_.push_back(std::move(component));
    // GetComponent keeps a failed search too, so a kept null would hide the new component.
    ForgetLookup();
    if (!live_) return;
    engine_->RegisterLive(c);
    if (!activeInHierarchy_) return;
    // Set before the call, so an Awake that switches the object off and on is not entered again.
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled the component, deactivated the object or already led to OnEnable, so
    // all three are tested afresh.
    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->parent();
    // Reads the parent's stored flag, so a parent must be updated before its children: under an
    // inactive parent, an object with activeSelf_ true still gets false.
    bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Its components waiting to start may start now (destroyed or not, as before).
    if (now)
        for (auto& c : components_) engine_->NoteStartable(c.get());
    if (live_ && !destroyed_) {
        // Hooks may change the component list; walk it by index.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (now) {
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
                    c->enabledCalled_ = true;
                    c->OnEnable();
                }
            } else {
                engine_->StopRoutinesOf(c);
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
            }
        }
    }
    // A copy, since hooks run below may reparent children and change the list being walked.
    auto children = transform_->children();
    for (Transform* child : children) child->gameObject()->RefreshActiveInHierarchy();
}

bool GameObject::SendMessage(std::string_view method, std::string_view arg) {
    bool handled = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->OnMessage(method, arg)) handled = true;
    }
    return handled;
}

}  // namespace vantrell
