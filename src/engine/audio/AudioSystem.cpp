#include "engine/audio/AudioSystem.h"
namespace vantrell {
void AudioSystem::Advance(float) { (void)engine_; }
}  // namespace vantrell
