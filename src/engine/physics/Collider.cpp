#include "engine/physics/Collider.h"

#include "engine/physics/ColliderCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vantrell {

Collider::Collider() = default;
Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}
Collider::~Collider() = default;

void Collider::OnEnable() { engine().physics().Add(this); }
void Collider::OnDisable() { engine().physics().Remove(this); }
void Collider::OnDestroy() { engine().physics().Remove(this); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody>(); }

float Collider::ReachBound() const {
    Obb box = WorldBox();
    return Vector3::Distance(box.center, transform()->position()) + box.half.Magnitude();
}

bool Collider::isLiveForContacts() const {
    return serial_ != 0 && isActiveAndEnabled() && !gameObject()->isDestroyed();
}

}  // namespace vantrell
