#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Plays voices through SDL_mixer on the sound device: one mixer channel per voice, each clip decoded once and
// kept. SDL_mixer cannot change speed, so a pitched voice plays a resampled copy of the clip, made once per
// pitch step. Only one can be open at a time, since SDL_mixer's device is process-wide.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kOutputChannels = 2;
    static constexpr int kMixerChannels = 32;
    // Pitches are rounded to this step so that a pitch swept by the game reuses a handful of copies.
    static constexpr float kPitchStep = 0.05f;

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    std::string_view name() const override { return "sdl_mixer"; }
    // Opens the device at 44.1 kHz stereo; false (with one Info line) when there is no sound device.
    bool Open() override;
    // Clips without a file (code-made) have nothing to render: they start as voices that stay silent.
    bool Play(VoiceId id, const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId id) override;
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void SetVolume(VoiceId id, float volume) override;
    void SetPitch(VoiceId id, float pitch) override;
    void SetPan(VoiceId id, float pan) override;
    void SetMasterVolume(float volume) override;

    bool isOpen() const { return open_; }
    // The mixer channel voice `id` sounds on; -1 when it has none (ended, stopped, or nothing to render).
    int ChannelOf(VoiceId id) const;
    // The voice is on a channel that is mixing it now (not paused, not at its end).
    bool IsSounding(VoiceId id) const;
    // Sample frames of the chunk that `clip` plays from at `pitch`, decoding and caching it; -1 if undecodable.
    long long ChunkFrames(const AudioClip& clip, float pitch);
    // Decoded and resampled chunks kept, failed decodes included.
    int cachedChunks() const { return static_cast<int>(cache_.size()); }

    // `pitch` rounded to the cache step, never below one step.
    static float CachePitch(float pitch);
    // Interleaved 16-bit frames played `pitch` times faster: floor(frames / pitch) frames, linearly interpolated.
    static std::vector<int16_t> Resample(const std::vector<int16_t>& pcm, int channels, float pitch);

private:
    struct Chunk;
    struct Voice;
    using Clock = std::chrono::steady_clock;

    const Chunk* Cached(const std::string& file, float pitch);
    bool StartChannel(VoiceId id, Voice& v);
    int FreeChannel();
    bool Owns(VoiceId id, const Voice& v) const;
    void Rebase(Voice& v) const;
    int ChannelVolume(float volume) const;
    static void ApplyPan(int channel, float pan);

    std::map<std::pair<std::string, int>, std::unique_ptr<Chunk>> cache_;
    std::map<VoiceId, std::unique_ptr<Voice>> voices_;
    std::vector<VoiceId> channelOwner_;  // 0 when no voice of ours started on the channel since it was freed
    float masterVolume_ = 1;
    bool open_ = false;
};

}  // namespace engine
