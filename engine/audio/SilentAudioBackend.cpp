/*
 * Keeps one record per voice id in place of sound: Play writes the record, the setters edit it,
 * and an id with no record is ignored.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

bool SilentAudioBackend::Play(VoiceId id, const AudioClip& clip, const VoiceSettings& settings) {
    // Assignment replaces a record already under this id, so a reused id begins unpaused with the
    // new settings, and playCount_ still rises.
    voices_[id] = Voice{clip.resourcePath(), settings, false};
    ++playCount_;
    return true;
}

void SilentAudioBackend::Pause(VoiceId id) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = true;
}

void SilentAudioBackend::Resume(VoiceId id) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = false;
}

void SilentAudioBackend::SetVolume(VoiceId id, float volume) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.settings.volume = volume;
}

void SilentAudioBackend::SetPitch(VoiceId id, float pitch) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.settings.pitch = pitch;
}

void SilentAudioBackend::SetPan(VoiceId id, float pan) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.settings.pan = pan;
}

// The pointer leads into the map's own node and dangles once that voice is erased.
const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
