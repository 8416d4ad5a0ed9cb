#pragma once
// Where the game is heard from. Sounds here are not placed in space, so the listener only marks
// that someone listens; the listener volume of the AudioSystem scales everything.
#include "engine/scene/Component.h"

namespace vantrell {

class AudioListener final : public Behaviour<AudioListener> {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vantrell
