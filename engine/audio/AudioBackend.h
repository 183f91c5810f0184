#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class AudioClip;

// Identifies one playing sound; the audio system hands them out and never reuses one.
using VoiceId = uint64_t;

// How a voice starts; later changes come through the setters.
struct VoiceSettings {
    float volume = 1;  // 0..1, before the master volume
    float pitch = 1;   // playback speed factor
    float pan = 0;     // -1 left .. 1 right
    bool loop = false;
    float startTime = 0;  // seconds into the clip
};

// Where the sounds go: a device (SDL_mixer) or nowhere. The audio system keeps the timeline of every voice
// (when it started, when it ends), so a back end only renders; it is told when a voice ends.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // Opens the device; false when there is none, and the system then uses the silent back end.
    virtual bool Open() = 0;

    // Starts `clip` as voice `id`; false when it could not be started (the voice then plays silently).
    virtual bool Play(VoiceId id, const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void Pause(VoiceId id) = 0;
    virtual void Resume(VoiceId id) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    virtual void SetPitch(VoiceId id, float pitch) = 0;
    virtual void SetPan(VoiceId /*id*/, float /*pan*/) {}
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
