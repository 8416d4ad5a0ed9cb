#include "engine/physics/PhysicsWorld.h"
namespace vantrell {
void PhysicsWorld::Simulate(float) { (void)engine_; }
}  // namespace vantrell
