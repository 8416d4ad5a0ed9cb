/*
 * Enabling a listener registers it with the engine's audio system, and disabling removes it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"

namespace vantrell {

void AudioListener::OnEnable() { engine().audio().Add(this); }
void AudioListener::OnDisable() { engine().audio().Remove(this); }

}  // namespace vantrell
