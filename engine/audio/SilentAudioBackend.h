#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but remembers what would be heard: used headless, without a sound device, and by tests.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::string clip;  // resource path
        VoiceSettings settings;
        bool paused = false;
    };

    std::string_view name() const override { return "silent"; }
    bool Open() override { return true; }
    bool Play(VoiceId id, const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId id) override { voices_.erase(id); }
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void SetVolume(VoiceId id, float volume) override;
    void SetPitch(VoiceId id, float pitch) override;
    void SetPan(VoiceId id, float pan) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    // Voices started and not yet stopped, paused ones included.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const Voice* Find(VoiceId id) const;
    float masterVolume() const { return masterVolume_; }
    int playCount() const { return playCount_; }

private:
    std::map<VoiceId, Voice> voices_;
    float masterVolume_ = 1;
    int playCount_ = 0;
};

}  // namespace engine
