#pragma once
// The game's twelve sounds, synthesised here so the game ships no sound it did not make: short
// tones for the effects, noise loops for the wind and the magma, and for the menu and for the
// run a piece of music over a minute long that loops without a seam. Synthesis is deterministic
// (its own noise generator, never the game's shared one, so making sounds never changes a run).
// The launch scene makes each clip once and hands it to the audio player, which keeps it for the
// whole launch.
#include <array>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace vantrell {

class AudioManager;

class AudioClips {
public:
    static constexpr int kFrequency = 22050;
    // The clip names, as the audio player's fields are named.
    static constexpr std::array<std::string_view, 12> kNames = {
        "bgm_MainPanel", "bgm_game", "wind_down", "wind_up", "magma",       "clickBtn",
        "get_coin",      "gold2",    "jump",      "get_tool", "heartRevive", "death",
    };

    // One clip by name; none (with an error line) for a name not in kNames.
    static AudioClipPtr Make(std::string_view name);
    // Makes the twelve clips and puts each on its field of the audio player.
    static void Assign(AudioManager& audio);
};

}  // namespace vantrell
