/*
 * Maps voices onto SDL_mixer channels. Play records a Voice, and StartChannel fetches its samples
 * through Cached, which decodes a file at pitch 1 and derives other pitches from that copy, then
 * claims a mixer channel. channelOwner_ remembers which voice last started on a channel, and Owns
 * checks it before a voice touches its channel, because a finished voice's channel may already be
 * playing another. Rebase tracks the clip position from elapsed time, so a pitch change can carry
 * on at the same place in a different copy. Open must succeed before anything can sound.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/os/SdlLibrary.h"
#include "engine/os/SharedLibrary.h"

#if defined(SDL_MIXER_VERSION_ATLEAST)
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
#define CARGAME_HAS_MIX_MASTER_VOLUME 1
#endif
#endif

namespace engine {

namespace {

// The SDL_mixer functions the back end calls, bound from the library when the device is first opened, so that
// a program that never plays a sound never loads the mixer and the decoders behind it.
#if defined(CARGAME_HAS_MIX_MASTER_VOLUME)
#define CARGAME_MIX_MASTER_VOLUME(X) X(MasterVolume)
#else
#define CARGAME_MIX_MASTER_VOLUME(X)
#endif
// The one list of bound functions: it declares the members of MixerLibrary and tells the binder
// which symbols to look up, so a new mixer call needs its name added here.
#define CARGAME_MIX_FUNCTIONS(X)                                                                                  \
    X(Init) X(Quit) X(OpenAudioDevice) X(CloseAudio) X(AllocateChannels) X(QuickLoad_RAW) X(FreeChunk)            \
    X(LoadWAV_RW) X(HaltChannel) X(Pause) X(Resume) X(Paused) X(Playing) X(Volume) X(PlayChannelTimed)            \
    X(SetPanning) CARGAME_MIX_MASTER_VOLUME(X)

struct MixerLibrary {
// The pointer type comes from the SDL_mixer header's own declaration, so a call with the wrong
// arguments fails to compile.
#define CARGAME_MIX_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    CARGAME_MIX_FUNCTIONS(CARGAME_MIX_MEMBER)
#undef CARGAME_MIX_MEMBER
};

// Null (with `error`) when SDL or SDL_mixer cannot be loaded.
const MixerLibrary* LoadMixer(std::string* error) {
    if (!SdlLibrary::Load(error)) return nullptr;
    return LoadSharedLibrary<MixerLibrary>(
        "libSDL2_mixer-2.0.so.0", CARGAME_SHARED_LIBRARY_BINDER(MixerLibrary, "Mix_", CARGAME_MIX_FUNCTIONS), error);
}

// Only called once the device is open, so the library is loaded.
const MixerLibrary& Mix() { return *LoadMixer(nullptr); }

// Two channels of two bytes make 4 bytes per frame; 176400 bytes are 44100 frames, one second of
// sound.
constexpr int kFrameBytes = SdlMixerAudioBackend::kOutputChannels * static_cast<int>(sizeof(int16_t));
constexpr int kMaxMixerChannels = 256;

// SDL_mixer's device is process-wide: a second open back end would share (and then close) it.
bool deviceInUse = false;

long long FramesOf(const Mix_Chunk* chunk) {
    return chunk ? static_cast<long long>(chunk->alen) / kFrameBytes : 0;
}

// Counts the pitch in whole steps, so cache keys compare exactly where floats might not: 1.0 and
// 1.02 both give 20, 1.03 gives 21.
int PitchKey(float pitch) {
    return static_cast<int>(std::lround(SdlMixerAudioBackend::CachePitch(pitch) / SdlMixerAudioBackend::kPitchStep));
}

}  // namespace

// A mixer chunk and, when we made it, the samples it points into (SDL_mixer does not own those).
struct SdlMixerAudioBackend::Chunk {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;

    Chunk() = default;
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    // Mix_FreeChunk first halts any channel still reading the samples.
    ~Chunk() {
        // This body runs before the pcm member is destroyed, so the samples still exist while the
        // mixer lets go of them.
        if (chunk) Mix().FreeChunk(chunk);
    }

    // Returns null for empty input or when the mixer refuses the samples, so a non-null result has
    // a usable chunk.
    static std::unique_ptr<Chunk> FromSamples(std::vector<int16_t> samples) {
        if (samples.empty()) return nullptr;
        auto c = std::make_unique<Chunk>();
        c->pcm = std::move(samples);
        // QuickLoad_RAW keeps this pointer instead of copying, so it is taken after the move into
        // c->pcm, and pcm must not be resized afterwards.
        c->chunk = Mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()),
                                     static_cast<Uint32>(c->pcm.size() * sizeof(int16_t)));
        return c->chunk ? std::move(c) : nullptr;
    }
};

struct SdlMixerAudioBackend::Voice {
    std::string file;  // empty: nothing to render
    VoiceSettings settings;
    int channel = -1;
    std::unique_ptr<Chunk> own;  // the clip from its start offset, when it does not start at 0
    // Moves on with Rebase, at the voice's pitch; while paused it stands still.
    double position = 0;         // clip seconds at `anchor`
    Clock::time_point anchor;
    bool paused = false;
};

SdlMixerAudioBackend::SdlMixerAudioBackend() = default;

// Order matters: voices go before the cache because a voice's own chunk may point into a cached
// chunk's samples, and both go before CloseAudio because freeing a chunk calls the mixer.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!open_) return;
    Mix().HaltChannel(-1);
    voices_.clear();
    cache_.clear();
    Mix().CloseAudio();
    Mix().Quit();
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    deviceInUse = false;
}

bool SdlMixerAudioBackend::Open() {
    if (open_) return true;
    if (deviceInUse) {
        Log::Info("sound device already in use by another mixer back end");
        return false;
    }
    std::string loadError;
    if (!LoadMixer(&loadError)) {
        Log::Info("no sound device: " + loadError);
        return false;
    }
    if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no sound device: ") + Sdl().GetError());
        return false;
    }
    // Ogg Vorbis decoding is optional: without it only WAV clips sound.
    Mix().Init(MIX_INIT_OGG);
    // No format changes allowed: the resampler relies on 16-bit stereo at 44.1 kHz; SDL converts for the device.
    if (Mix().OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, 1024, nullptr, 0) != 0) {
        Log::Info(std::string("no sound device: ") + Sdl().GetError());
        // Undoes Init and InitSubSystem in reverse order, leaving open_ and deviceInUse false so
        // that Open can be tried again.
        Mix().Quit();
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix().AllocateChannels(kMixerChannels);
    // 0 marks a channel without an owner, so 0 must not be used as a voice id.
    channelOwner_.assign(kMixerChannels, 0);
    open_ = true;
    deviceInUse = true;
    // A volume set before the device was open was only stored; this hands it to the mixer.
    SetMasterVolume(masterVolume_);
    return true;
}

bool SdlMixerAudioBackend::Play(VoiceId id, const AudioClip& clip, const VoiceSettings& settings) {
    if (!open_) return false;
    // Restarting an id that is still in use first frees its channel, which would otherwise play on
    // with no voice to control it.
    Stop(id);
    auto v = std::make_unique<Voice>();
    v->file = clip.file().string();
    v->settings = settings;
    v->position = std::max(0.0f, settings.startTime);
    v->anchor = Clock::now();
    // On failure the voice is dropped and not stored, so later calls with this id do nothing.
    if (!v->file.empty() && !StartChannel(id, *v)) return false;
    voices_[id] = std::move(v);
    return true;
}

void SdlMixerAudioBackend::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = *it->second;
    if (Owns(id, v)) {
        Mix().HaltChannel(v.channel);
        channelOwner_[static_cast<size_t>(v.channel)] = 0;
    }
    voices_.erase(it);
}

void SdlMixerAudioBackend::Pause(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second->paused) return;
    Voice& v = *it->second;
    // Must come before paused is set: Rebase adds no time for a paused voice, and the stretch
    // since the last anchor would be lost.
    Rebase(v);
    v.paused = true;
    if (Owns(id, v)) Mix().Pause(v.channel);
}

void SdlMixerAudioBackend::Resume(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !it->second->paused) return;
    Voice& v = *it->second;
    v.paused = false;
    // Position was brought up to date by Pause; restarting the anchor here keeps the paused time
    // from being counted as played.
    v.anchor = Clock::now();
    if (Owns(id, v)) Mix().Resume(v.channel);
}

void SdlMixerAudioBackend::SetVolume(VoiceId id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = *it->second;
    v.settings.volume = volume;
    if (Owns(id, v)) Mix().Volume(v.channel, ChannelVolume(volume));
}

void SdlMixerAudioBackend::SetPitch(VoiceId id, float pitch) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = *it->second;
    // Books the time played so far at the old pitch, before the new one replaces it.
    Rebase(v);
    const bool sameChunk = PitchKey(pitch) == PitchKey(v.settings.pitch);
    v.settings.pitch = pitch;
    if (sameChunk || v.file.empty()) return;
    // A different copy of the clip: carry on in it from where the voice is now.
    if (Owns(id, v)) {
        Mix().HaltChannel(v.channel);
        channelOwner_[static_cast<size_t>(v.channel)] = 0;
    }
    // The old channel is halted by now, so the voice's own samples can go; StartChannel fills in
    // both again if the voice still has something to play.
    v.channel = -1;
    v.own.reset();
    // A freshly started channel runs at once, so a paused voice has to be paused again. The
    // channel is still -1 when the voice was already past its end.
    if (StartChannel(id, v) && v.paused && v.channel >= 0) Mix().Pause(v.channel);
}

void SdlMixerAudioBackend::SetPan(VoiceId id, float pan) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = *it->second;
    v.settings.pan = pan;
    if (Owns(id, v)) ApplyPan(v.channel, pan);
}

void SdlMixerAudioBackend::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
#ifdef CARGAME_HAS_MIX_MASTER_VOLUME
    Mix().MasterVolume(static_cast<int>(std::lround(masterVolume_ * MIX_MAX_VOLUME)));
#else
    // Without a mixer-wide volume, the master volume is part of each channel's volume, so the
    // sounding channels are set again.
    for (const auto& [id, v] : voices_)
        if (Owns(id, *v)) Mix().Volume(v->channel, ChannelVolume(v->settings.volume));
#endif
}

int SdlMixerAudioBackend::ChannelOf(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && Owns(id, *it->second) ? it->second->channel : -1;
}

bool SdlMixerAudioBackend::IsSounding(VoiceId id) const {
    const int channel = ChannelOf(id);
    // Playing is asked as well because a channel keeps its owner after its sound has ended, until
    // another voice takes it.
    return channel >= 0 && Mix().Playing(channel) != 0 && Mix().Paused(channel) == 0;
}

long long SdlMixerAudioBackend::ChunkFrames(const AudioClip& clip, float pitch) {
    if (!open_ || clip.file().empty()) return -1;
    const Chunk* c = Cached(clip.file().string(), pitch);
    return c ? FramesOf(c->chunk) : -1;
}

float SdlMixerAudioBackend::CachePitch(float pitch) {
    // Limits the result to 1 to 400 steps, a pitch of 0.05 to 20; zero, negative and non-finite
    // pitches become 0.05.
    const long steps = std::isfinite(pitch) ? std::lround(pitch / kPitchStep) : 1;
    return static_cast<float>(std::clamp(steps, 1L, 400L)) * kPitchStep;
}

// Output frame i reads the input at i * pitch and blends the two frames around it. Mono samples 0,
// 100 at pitch 0.5 give four frames read at 0, 0.5, 1 and 1.5: 0, 50, 100, 100.
std::vector<int16_t> SdlMixerAudioBackend::Resample(const std::vector<int16_t>& pcm, int channels, float pitch) {
    if (channels <= 0 || pitch <= 0) return {};
    const size_t inFrames = pcm.size() / static_cast<size_t>(channels);
    // The slack keeps pitches that a float cannot hold exactly (0.05) from losing the last frame.
    const auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(inFrames) / pitch * (1 + 1e-6)));
    std::vector<int16_t> out(outFrames * static_cast<size_t>(channels));
    for (size_t i = 0; i < outFrames; ++i) {
        const double src = static_cast<double>(i) * pitch;
        // Both indexes stop at the last frame, so the tail repeats it instead of reading past the
        // end. With no input frames the loop does not run, so inFrames - 1 cannot wrap.
        const size_t i0 = std::min(static_cast<size_t>(src), inFrames - 1);
        const size_t i1 = std::min(i0 + 1, inFrames - 1);
        const double t = src - static_cast<double>(i0);
        for (int ch = 0; ch < channels; ++ch) {
            const double a = pcm[i0 * static_cast<size_t>(channels) + static_cast<size_t>(ch)];
            const double b = pcm[i1 * static_cast<size_t>(channels) + static_cast<size_t>(ch)];
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(ch)] =
                static_cast<int16_t>(std::lround(std::clamp(a + (b - a) * t, -32768.0, 32767.0)));
        }
    }
    return out;
}

// Pitch 1.5 (key 30) first gets the decoded copy at key 20, then resamples it. Entries stay until
// the destructor, so the returned pointer remains valid while other clips are added.
const SdlMixerAudioBackend::Chunk* SdlMixerAudioBackend::Cached(const std::string& file, float pitch) {
    if (!open_) return nullptr;  // decoding needs the device's format, and the mixer loaded
    const int key = PitchKey(pitch);
    const int unitKey = PitchKey(1);
    if (auto it = cache_.find({file, key}); it != cache_.end()) return it->second.get();

    std::unique_ptr<Chunk> made;
    if (key == unitKey) {
        // The final 1 makes the mixer close the file handle itself.
        Mix_Chunk* decoded = Mix().LoadWAV_RW(Sdl().RWFromFile(file.c_str(), "rb"), 1);
        if (decoded) {
            made = std::make_unique<Chunk>();
            made->chunk = decoded;
        } else {
            Log::Warning("could not decode sound '" + file + "': " + Sdl().GetError());
        }
    } else if (const Chunk* base = Cached(file, 1); base) {
        std::vector<int16_t> pcm(static_cast<size_t>(base->chunk->alen) / sizeof(int16_t));
        std::memcpy(pcm.data(), base->chunk->abuf, pcm.size() * sizeof(int16_t));
        // Resamples at the rounded pitch, so the copy matches its key whichever pitch asked first.
        // A clip too short to leave one frame gives null.
        made = Chunk::FromSamples(Resample(pcm, kOutputChannels, CachePitch(pitch)));
    }
    // A failed decode is kept too, so a broken clip is reported once rather than on every play.
    return cache_.emplace(std::make_pair(file, key), std::move(made)).first->second.get();
}

// Starts the voice at v.position on a free channel. True with channel -1 means it had already
// ended; false means no samples or no channel.
bool SdlMixerAudioBackend::StartChannel(VoiceId id, Voice& v) {
    const Chunk* c = Cached(v.file, v.settings.pitch);
    if (!c) return false;
    const long long frames = FramesOf(c->chunk);
    // Clip seconds become frames of the resampled copy, which is shorter at higher pitch: 2 s in
    // at pitch 2 is frame 44100, not 88200.
    long long offset = std::llround(v.position * kFrequency / CachePitch(v.settings.pitch));
    if (v.settings.loop) {
        offset %= frames;
    } else if (offset >= frames) {
        v.channel = -1;  // already past its end: nothing left to hear
        return true;
    }

    Mix_Chunk* chunk = c->chunk;
    if (offset > 0) {
        const Uint8* from = c->chunk->abuf + offset * kFrameBytes;
        const auto tail = static_cast<size_t>((frames - offset) * kFrameBytes);
        if (v.settings.loop) {
            // Rotated so that looping the copy wraps to the clip's start, not to the offset.
            std::vector<int16_t> rotated(static_cast<size_t>(c->chunk->alen) / sizeof(int16_t));
            auto* bytes = reinterpret_cast<Uint8*>(rotated.data());
            // With frames A B C D and offset 1, the copy holds B C D A.
            std::memcpy(bytes, from, tail);
            std::memcpy(bytes + tail, c->chunk->abuf, static_cast<size_t>(offset * kFrameBytes));
            v.own = Chunk::FromSamples(std::move(rotated));
        } else {
            v.own = std::make_unique<Chunk>();
            // Borrows the cached samples without copying them, so the cached chunk must outlive
            // this one.
            v.own->chunk = Mix().QuickLoad_RAW(const_cast<Uint8*>(from), static_cast<Uint32>(tail));
        }
        if (!v.own || !v.own->chunk) return false;
        chunk = v.own->chunk;
    }

    const int channel = FreeChannel();
    if (channel < 0) return false;
    // Volume and pan are set before the start, so the sound does not begin with values left by the
    // channel's previous voice.
    Mix().Volume(channel, ChannelVolume(v.settings.volume));
    ApplyPan(channel, v.settings.pan);
    // A loop count of -1 repeats without end and 0 plays once; the last -1 sets no time limit.
    if (Mix().PlayChannelTimed(channel, chunk, v.settings.loop ? -1 : 0, -1) < 0) return false;
    channelOwner_[static_cast<size_t>(channel)] = id;
    v.channel = channel;
    return true;
}

// Paused channels count as playing, so a paused voice keeps its channel. When all are busy the
// pool doubles, 32 to 64 and on to 256, and the first new channel is returned; at 256 the result
// is -1.
int SdlMixerAudioBackend::FreeChannel() {
    const int count = static_cast<int>(channelOwner_.size());
    for (int ch = 0; ch < count; ++ch)
        if (Mix().Playing(ch) == 0) return ch;
    if (count >= kMaxMixerChannels) return -1;
    const int grown = std::min(count * 2, kMaxMixerChannels);
    Mix().AllocateChannels(grown);
    channelOwner_.resize(static_cast<size_t>(grown), 0);
    return count;
}

bool SdlMixerAudioBackend::Owns(VoiceId id, const Voice& v) const {
    return v.channel >= 0 && static_cast<size_t>(v.channel) < channelOwner_.size() &&
           channelOwner_[static_cast<size_t>(v.channel)] == id;
}

void SdlMixerAudioBackend::Rebase(Voice& v) const {
    const Clock::time_point now = Clock::now();
    // Two seconds at pitch 1.5 add 3 clip seconds. The rounded pitch is used because that is the
    // speed heard. The sum may run past the clip's end; StartChannel wraps or ends it.
    if (!v.paused) v.position += std::chrono::duration<double>(now - v.anchor).count() * CachePitch(v.settings.pitch);
    v.anchor = now;
}

int SdlMixerAudioBackend::ChannelVolume(float volume) const {
    float scale = std::clamp(volume, 0.0f, 1.0f);
#ifndef CARGAME_HAS_MIX_MASTER_VOLUME
    scale *= masterVolume_;
#endif
    // Half volume gives 64 of 128; where the master volume is folded in, a master of 0.5 makes
    // that 32.
    return static_cast<int>(std::lround(scale * MIX_MAX_VOLUME));
}

void SdlMixerAudioBackend::ApplyPan(int channel, float pan) {
    // Full volume on both sides at the centre; the far side fades out towards an extreme.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Pan 0.5 gives left 128 and right 255; pan -1 gives left 255 and right 0.
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix().SetPanning(channel, left, right);
}

}  // namespace engine
