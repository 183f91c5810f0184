/*
 * Exercises the SDL_mixer back end on SDL's dummy driver, which needs no sound hardware but still
 * lets real time pass. Tone clips are written as WAV files and played under voice ids, and the
 * results are checked both through the back end and by asking SDL_mixer about the channel
 * directly. The driver variable has to be set before a mixer opens the device, and it should be
 * restored after that mixer is gone. Some tests need no open device: resampling is a static
 * function, and one test makes opening fail on purpose.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/os/TempFolder.h"

namespace engine {
namespace {

// Sets SDL's audio driver for one test and puts the previous value back.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        // Copies the old value into a string, because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        // A variable that was not set before is removed again, as an empty value is not the same
        // as none.
        if (previous_)
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> previous_;
};

// Writes the lowest `bytes` bytes of the value, low byte first, as WAV expects.
void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit mono 44.1 kHz WAV of a 440 Hz tone, so the mixer gets audible samples at the device rate.
std::filesystem::path WriteTone(const std::filesystem::path& file, uint32_t frames) {
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size covers what follows this field: 36 bytes of headers plus two bytes per frame,
    // so 44100 frames give 88236.
    Put(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);
    Put(out, 44100, 4);
    Put(out, 44100 * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, frames * 2, 4);
    // The sample goes through int16_t and then uint16_t, so negative values keep their two's
    // complement bits when Put splits them; -1 is written as FF FF. The peak of 8000 is well
    // inside the 16-bit range.
    for (uint32_t i = 0; i < frames; ++i)
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * std::numbers::pi * 440 / 44100))),
            2);
    // Leaving the function closes the stream, so the caller can read the whole file at once.
    return file;
}

// Members are built in order and destroyed in reverse. The driver comes first, so it is in force
// before SetUp opens the mixer and is restored after the mixer has been destroyed.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so tests can rely on an open mixer.
    void SetUp() override { ASSERT_TRUE(mixer.Open()) << SDL_GetError(); }

    std::shared_ptr<AudioClip> Tone(const std::string& name, uint32_t frames) {
        return AudioClip::ReadFile(WriteTone(folder.path() / (name + ".wav"), frames), "Sounds/" + name);
    }

    // Real time passes on the dummy device too; waits until `done` holds, at most two seconds.
    template <typename Done>
    static bool WaitFor(Done done) {
        for (int i = 0; i < 200 && !done(); ++i) SDL_Delay(10);
        // Asked once more because the loop may have run out of tries instead of seeing the
        // condition hold.
        return done();
    }

    AudioDriverScope driver{"dummy"};
    testing::TempFolder folder;
    SdlMixerAudioBackend mixer;
};

TEST_F(SdlMixerAudioBackendTest, PlaysAClipOnItsOwnChannelUntilStopped) {
    const auto clip = Tone("Beep", 44100);
    ASSERT_TRUE(mixer.Play(1, *clip, {}));
    const int channel = mixer.ChannelOf(1);
    // Channel 0 is valid; -1 stands for a voice without a channel.
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(mixer.IsSounding(1));
    EXPECT_EQ(Mix_Playing(channel), 1);

    ASSERT_TRUE(mixer.Play(2, *clip, {}));
    EXPECT_NE(mixer.ChannelOf(2), channel);

    mixer.Stop(1);
    EXPECT_EQ(mixer.ChannelOf(1), -1);
    EXPECT_FALSE(mixer.IsSounding(1));
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_TRUE(mixer.IsSounding(2));
}

TEST_F(SdlMixerAudioBackendTest, PauseHoldsTheChannelAndResumeCarriesOn) {
    const auto clip = Tone("Engine", 44100);
    ASSERT_TRUE(mixer.Play(1, *clip, {}));
    const int channel = mixer.ChannelOf(1);
    mixer.Pause(1);
    EXPECT_FALSE(mixer.IsSounding(1));
    EXPECT_EQ(Mix_Paused(channel), 1);
    // A paused voice holds on to its channel, so no other voice can take it before Resume.
    EXPECT_EQ(mixer.ChannelOf(1), channel);
    mixer.Resume(1);
    EXPECT_EQ(Mix_Paused(channel), 0);
    EXPECT_TRUE(mixer.IsSounding(1));
}

TEST_F(SdlMixerAudioBackendTest, VolumeAndMasterVolumeReachTheMixer) {
    const auto clip = Tone("Horn", 44100);
    VoiceSettings settings;
    settings.volume = 0.5f;
    ASSERT_TRUE(mixer.Play(1, *clip, settings));
    const int channel = mixer.ChannelOf(1);
    // Passing -1 asks for the volume without changing it. The mixer counts from 0 to 128, so 0.5
    // is 64 and 0.25 is 32, and values above 1 are capped at 128.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    mixer.SetVolume(1, 0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    mixer.SetVolume(1, 3.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);

    // Puts the voice at full volume, so that in the older-library branch the 64 comes from the
    // master volume alone.
    mixer.SetVolume(1, 1.0f);
    mixer.SetMasterVolume(0.5f);
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    EXPECT_EQ(Mix_MasterVolume(-1), 64);
#else
    // Without a master volume in the library, it is multiplied into the channel's volume: 1.0 *
    // 0.5 * 128 = 64.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
#endif
}

TEST(SdlMixerAudioBackendOpenTest, MasterVolumeSetBeforeOpeningIsApplied) {
    AudioDriverScope driver("dummy");
    SdlMixerAudioBackend mixer;
    // There is no device yet, so the value has to be remembered and applied by Open.
    mixer.SetMasterVolume(0.25f);
    ASSERT_TRUE(mixer.Open());
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    EXPECT_EQ(Mix_MasterVolume(-1), 32);
#endif
    EXPECT_TRUE(mixer.isOpen());
}

TEST_F(SdlMixerAudioBackendTest, LoopingVoiceOutlivesItsClipAndAOneShotEnds) {
    const auto clip = Tone("Tick", 441);  // 10 ms
    VoiceSettings looped;
    looped.loop = true;
    ASSERT_TRUE(mixer.Play(1, *clip, looped));
    ASSERT_TRUE(mixer.Play(2, *clip, {}));
    // The looping voice started first with the same clip, so once this one has ended the other has
    // passed its first end as well.
    ASSERT_TRUE(WaitFor([&] { return !mixer.IsSounding(2); }));
    EXPECT_TRUE(mixer.IsSounding(1));
}

TEST_F(SdlMixerAudioBackendTest, StoppingAVoiceThatEndedLeavesItsChannelsNewVoiceAlone) {
    const auto tick = Tone("Tick", 441);
    const auto music = Tone("Music", 44100);
    ASSERT_TRUE(mixer.Play(1, *tick, {}));
    const int channel = mixer.ChannelOf(1);
    // Asks SDL_mixer whether the channel is idle; nothing has told the back end to stop voice 1.
    ASSERT_TRUE(WaitFor([&] { return Mix_Playing(channel) == 0; }));
    ASSERT_TRUE(mixer.Play(2, *music, {}));
    // The test depends on this reuse: a late Stop for voice 1 could otherwise not hit the channel
    // of voice 2.
    ASSERT_EQ(mixer.ChannelOf(2), channel);  // the free channel is reused
    EXPECT_EQ(mixer.ChannelOf(1), -1);
    mixer.Stop(1);
    EXPECT_TRUE(mixer.IsSounding(2));
}

TEST_F(SdlMixerAudioBackendTest, MoreVoicesThanChannelsGetChannelsOfTheirOwn) {
    const auto clip = Tone("Crowd", 44100);
    // Goes past the starting number of channels, so the back end has to add more instead of
    // refusing or cutting off a voice. The clip lasts a second, so the early voices still sound
    // when they are counted.
    const int voices = SdlMixerAudioBackend::kMixerChannels + 8;
    std::vector<int> channels;
    for (int i = 1; i <= voices; ++i) {
        ASSERT_TRUE(mixer.Play(static_cast<VoiceId>(i), *clip, {}));
        channels.push_back(mixer.ChannelOf(static_cast<VoiceId>(i)));
    }
    std::sort(channels.begin(), channels.end());
    // On sorted values unique returns the end when there are no duplicates, so no two voices share
    // a channel.
    EXPECT_EQ(std::unique(channels.begin(), channels.end()), channels.end());
    EXPECT_GE(channels.front(), 0);
    EXPECT_EQ(Mix_Playing(-1), voices);
}

TEST_F(SdlMixerAudioBackendTest, PitchedChunkIsTheClipResampledAndCachedPerStep) {
    const auto clip = Tone("Nitro", 44100);
    struct Case {
        float pitch;
        long long frames;
    };
    // The frame count is 44100 divided by the pitch after rounding to a step: 44100 / 1.5 = 29400.
    // Pitch 0 can't be divided by; its 882000 frames are 20 times the clip, which puts the lowest
    // step at 0.05.
    const std::vector<Case> cases{{1.0f, 44100},  {2.0f, 22050},  {0.5f, 88200}, {1.5f, 29400},
                                  {1.02f, 44100}, {1.99f, 22050}, {0.0f, 882000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_EQ(mixer.ChunkFrames(*clip, c.pitch), c.frames);
    }
    // 1.02 and 1.99 round onto the steps of 1 and 2; pitch 0 plays at the lowest step.
    EXPECT_EQ(mixer.cachedChunks(), 5);
}

TEST(SdlMixerAudioBackendResampleTest, InterpolatesBetweenFramesOfEachChannel) {
    struct Case {
        std::vector<int16_t> pcm;
        int channels;
        float pitch;
        std::vector<int16_t> expected;
    };
    // Output frame i is read at position i * pitch, with a blend of the two neighbours. At pitch
    // 1.5 the positions are 0, 1.5, 3 and 4.5, which gives 0, 150, 300 and 450. At pitch 0.5 the
    // last position lies past the final frame, so that frame is repeated. Stereo samples are
    // interleaved and blended per channel: between (0, -10) and (100, -20) lies (50, -15).
    const std::vector<Case> cases{
        {{0, 100, 200, 300}, 1, 2.0f, {0, 200}},
        {{0, 100, 200, 300}, 1, 0.5f, {0, 50, 100, 150, 200, 250, 300, 300}},
        {{0, -10, 100, -20}, 2, 0.5f, {0, -10, 50, -15, 100, -20, 100, -20}},
        {{0, 100, 200, 300, 400, 500}, 1, 1.5f, {0, 150, 300, 450}},
        {{}, 1, 2.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channels << " channels at pitch " << c.pitch);
        EXPECT_EQ(SdlMixerAudioBackend::Resample(c.pcm, c.channels, c.pitch), c.expected);
    }
}

TEST_F(SdlMixerAudioBackendTest, PitchChangeWhilePlayingKeepsTheVoiceSounding) {
    const auto clip = Tone("Motor", 44100);
    ASSERT_TRUE(mixer.Play(1, *clip, {}));
    mixer.SetPitch(1, 2.0f);
    EXPECT_TRUE(mixer.IsSounding(1));
    // One chunk for pitch 1 and one for pitch 2; the old one stays cached.
    EXPECT_EQ(mixer.cachedChunks(), 2);
    mixer.Pause(1);
    // Changing the pitch swaps in another chunk, and that must not wake a paused voice.
    mixer.SetPitch(1, 0.5f);
    EXPECT_GE(mixer.ChannelOf(1), 0);
    EXPECT_FALSE(mixer.IsSounding(1));
    mixer.Resume(1);
    EXPECT_TRUE(mixer.IsSounding(1));
}

TEST_F(SdlMixerAudioBackendTest, StartTimeSkipsIntoTheClip) {
    const auto clip = Tone("Song", 44100);
    struct Case {
        float startTime;
        bool loop;
        bool sounding;
    };
    // The clip lasts one second. Starting at 2.0 without looping is past the end: Play still
    // succeeds, but nothing sounds. With looping, 2.5 falls inside a later round and does sound.
    const std::vector<Case> cases{{0.5f, false, true}, {2.0f, false, false}, {2.5f, true, true}};
    // Each case needs a new id, because the voices before it are not stopped.
    VoiceId id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startTime);
        VoiceSettings settings;
        settings.startTime = c.startTime;
        settings.loop = c.loop;
        EXPECT_TRUE(mixer.Play(id, *clip, settings));
        EXPECT_EQ(mixer.IsSounding(id), c.sounding);
        ++id;
    }
}

TEST_F(SdlMixerAudioBackendTest, CodeMadeClipIsASilentVoiceAndABrokenFileFailsToStart) {
    const auto made = AudioClip::Create("Sounds/Made", 44100, 2, 44100);
    // A clip without a file counts as started, but it gets no channel.
    EXPECT_TRUE(mixer.Play(1, *made, {}));
    EXPECT_EQ(mixer.ChannelOf(1), -1);

    const auto clip = Tone("Broken", 4410);
    // Overwrites the file after ReadFile accepted it, so the failure shows up when Play loads the
    // samples. The temporary stream closes at the end of the statement, before that load.
    std::ofstream(clip->file(), std::ios::binary | std::ios::trunc) << "not a sound";
    EXPECT_FALSE(mixer.Play(2, *clip, {}));
    EXPECT_EQ(mixer.ChannelOf(2), -1);
}

TEST_F(SdlMixerAudioBackendTest, OnlyOneMixerOpensTheDevice) {
    SdlMixerAudioBackend second;
    // The fixture's mixer already holds the device. The refused attempt must leave it open.
    EXPECT_FALSE(second.Open());
    EXPECT_TRUE(mixer.isOpen());
}

TEST(SdlMixerAudioBackendOpenTest, AudioSystemPlaysThroughAnOpenMixer) {
    AudioDriverScope driver("dummy");
    testing::TempFolder folder;
    const auto clip = AudioClip::ReadFile(WriteTone(folder.path() / "Horn.wav", 44100), "Sounds/Horn");
    World world;
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    ASSERT_TRUE(audio.SetBackend(std::make_unique<SdlMixerAudioBackend>()));
    // The system owns the back end, so this reference is valid as long as no other one is set.
    auto& mixer = dynamic_cast<SdlMixerAudioBackend&>(audio.backend());
    const VoiceId id = audio.Start(clip, nullptr, 1, false, false);
    EXPECT_TRUE(mixer.IsSounding(id));
    audio.Stop(id);
    EXPECT_EQ(mixer.ChannelOf(id), -1);
}

TEST(SdlMixerAudioBackendOpenTest, WithoutADeviceOpenFailsAndTheSystemStaysSilent) {
    AudioDriverScope driver("nosuchdriver");
    SdlMixerAudioBackend mixer;
    EXPECT_FALSE(mixer.Open());
    EXPECT_FALSE(mixer.isOpen());
    const auto clip = AudioClip::Create("Sounds/Horn", 100, 1, 44100);
    // The same kind of clip starts on an open mixer, so the refusal here comes from the closed
    // device.
    EXPECT_FALSE(mixer.Play(1, *clip, {}));

    World world;
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    // Starts as true, so the false below must have come from SetBackend.
    bool opened = true;
    EXPECT_NO_THROW(opened = audio.SetBackend(std::make_unique<SdlMixerAudioBackend>()));
    EXPECT_FALSE(opened);
    EXPECT_EQ(audio.backend().name(), "silent");
}

}  // namespace
}  // namespace engine
