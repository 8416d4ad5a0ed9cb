#pragma once
// One thing a source was asked to do (or did: "end"), as the audio system reports it to whoever
// watches (the trace's "sound" lines, tests).
#include <string>

namespace vantrell {

class AudioSource;

struct AudioRequest {
    enum class Action { Play, Pause, UnPause, Stop, End, Volume, Pitch, Loop };
    Action action;
    const AudioSource* source = nullptr;
    // The source's object and clip, by name ("" for no clip).
    std::string object;
    std::string clip;
    // The source's settings at the time of the request (volume as set, before mute).
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    // Where in the clip, in seconds.
    double time = 0;
};

// "play", "pause", "unpause", "stop", "end", "volume", "pitch", "loop".
const char* AudioActionName(AudioRequest::Action action);

}  // namespace vantrell
