/*
 * Enters the virtual camera in the RenderWorld when enabled and takes it out when disabled.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

void VirtualCamera::OnEnable() { engine().render().Add(this); }
void VirtualCamera::OnDisable() { engine().render().Remove(this); }

}  // namespace vantrell
