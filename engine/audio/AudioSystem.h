#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class AudioClip;
class AudioListener;

// The world's sound service: keeps the timeline of every playing voice in unscaled time (so a pause menu
// that freezes the game does not freeze its music), applies the master volume, and feeds an AudioBackend.
// Starts with the silent back end; the windowed platform plugs the device back end in with SetBackend.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Takes over the back end; one that cannot open is dropped for the silent one (returns false then).
    // Voices already playing carry on, from where they are, on the new back end.
    bool SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // Multiplies the volume of every voice of the group (a voice without a source plays as an effect).
    float groupVolume(AudioGroup group) const { return groupVolumes_[static_cast<size_t>(group)]; }
    void SetGroupVolume(AudioGroup group, float volume);

    // The listener's pause: see AudioListener::SetPause.
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    // The listener that spatial sounds are heard from (the last one enabled).
    AudioListener* listener() const { return listener_.get(); }
    void SetListener(AudioListener* listener);
    void RemoveListener(const AudioListener* listener);

    // --- voices (AudioSource calls these) ----------------------------------------------------------------
    // `owner` (may be null) is followed every frame for volume, pitch, mute and position; `volumeScale`
    // multiplies the owner's volume.
    VoiceId Start(std::shared_ptr<AudioClip> clip, AudioSource* owner, float volumeScale, bool loop, bool oneShot,
                  float startTime = 0);
    void Stop(VoiceId id);
    void StopAllOf(const AudioSource* owner);
    void Pause(VoiceId id);
    void Resume(VoiceId id);
    // Started, not paused and not yet at the end of its clip.
    bool IsPlaying(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    // Seconds into the clip (wrapped for a looping voice); 0 for an unknown voice.
    float Position(VoiceId id) const;
    void Seek(VoiceId id, float seconds);
    // Brings one voice's volume, pitch and pan up to date with its owner now rather than at the frame's end.
    void Refresh(VoiceId id);

    // --- what plays (tests, debug overlays) ------------------------------------------------------------------
    // Resource paths of the clips playing now, one entry per voice, in start order.
    std::vector<std::string> playingClips() const;
    int playingCount() const;
    int oneShotsPlayed() const { return oneShotsPlayed_; }

    // Follows the sources and drops voices that reached the end of their clip.
    void OnEndFrame() override;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        Ref<AudioSource> owner;
        bool hasOwner = false;
        float volumeScale = 1;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        bool heldByPause = false;  // paused by the listener's pause, resumed when it ends
        AudioGroup group = AudioGroup::Effects;
        double basePosition = 0;  // clip seconds at anchorTime
        double anchorTime = 0;    // unscaled time the position was last rebased
        VoiceSettings sent;       // what the back end was last told
    };

    double Now() const;
    double RawPosition(const Voice& v) const;
    bool Finished(const Voice& v) const;
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;
    VoiceSettings Desired(const Voice& v) const;
    void Sync(Voice& v);
    void StartOnBackend(Voice& v);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    Ref<AudioListener> listener_;
    float masterVolume_ = 1;
    std::array<float, 2> groupVolumes_{1, 1};
    bool paused_ = false;
    VoiceId nextId_ = 1;
    int oneShotsPlayed_ = 0;
};

}  // namespace engine
