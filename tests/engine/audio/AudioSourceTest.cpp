/*
 * Drives AudioSource, AudioListener and AudioSystem through world frames and compares their state
 * with what reaches the back end. The system keeps the voices and their time, and the silent back
 * end records the settings it is sent, so the tests need no sound device. Field changes on a
 * source are checked after a frame, while listener volumes are checked at once. The last tests
 * swap in RecordingBackend to see the calls made when a device is replaced.
 */
#include "engine/audio/AudioSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests count time in these frames, so 30 of them are half a second.
constexpr double kFrame = 1.0 / 60;

std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    // The length is given in sample frames: 0.25 s at 44100 Hz is 11025. The two channels do not
    // change it.
    return AudioClip::Create(name, static_cast<long long>(seconds * 44100), 2, 44100);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    AudioSystem& audio() { return world.GetSystem<AudioSystem>(); }
    // Casting a reference throws std::bad_cast if another back end is installed, so this serves
    // only the tests that keep the silent one.
    const SilentAudioBackend& silent() { return dynamic_cast<const SilentAudioBackend&>(audio().backend()); }
    AudioSource* Source(std::shared_ptr<AudioClip> clip = nullptr) {
        // The clip is assigned after AddComponent, when the source is already awake, so sources
        // made here wait for an explicit Play.
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }

    World world;
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLengthAtItsPitch) {
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(pitch);
        AudioSource* source = Source(Clip("Sounds/Horn", 1.0f));
        source->pitch = pitch;
        source->Play();
        // A one-second clip lasts 60 frames at pitch 1, 30 at pitch 2 and 120 at pitch 0.5.
        const int framesToEnd = static_cast<int>(60 / pitch);
        Step(framesToEnd - 6);
        EXPECT_TRUE(source->isPlaying());
        // time() is the place in the clip, not the time elapsed: at pitch 2, 24 frames are 0.4 s
        // of playing but 0.8 s of clip.
        EXPECT_NEAR(source->time(), pitch * (framesToEnd - 6) / 60.0f, 1e-3f);
        EXPECT_THAT(audio().playingClips(), ElementsAre("Sounds/Horn"));
        // Six frames reach the end, and two more keep rounding from deciding the result.
        Step(8);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_THAT(audio().playingClips(), IsEmpty());
        EXPECT_THAT(silent().voices(), IsEmpty()) << "the back end is told the voice ended";
        Destroy(source->gameObject());
        Step(1);
    }
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStopped) {
    AudioSource* source = Source(Clip("Sounds/Engine", 0.5f));
    source->loop = true;
    source->Play();
    Step(200);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.5f);
    // 200 frames are 3.333 s, which is six full loops of 0.5 s and 0.333 s into the seventh.
    EXPECT_NEAR(source->time(), std::fmod(200 / 60.0f, 0.5f), 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Stop reaches the back end without waiting for a frame.
    EXPECT_THAT(silent().voices(), IsEmpty());
}

TEST_F(AudioSourceTest, ClipsRunOnUnscaledTime) {
    AudioSource* source = Source(Clip("Sounds/Menu", 1.0f));
    source->Play();
    Time::SetTimeScale(0);
    // 70 frames are about 1.17 s of real time, more than the clip's second, although scaled time
    // stands still.
    Step(70);
    EXPECT_FALSE(source->isPlaying()) << "a frozen game does not freeze its sounds";
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    AudioSource* source = Source(Clip("Sounds/Music", 1.0f));
    source->Play();
    Step(30);
    source->Pause();
    // Two seconds, longer than the whole clip, so a pause that failed to hold the place could not
    // go unnoticed.
    Step(120);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    // A paused voice stays with the back end and is marked paused; only stopping or ending removes
    // it.
    ASSERT_EQ(silent().voices().size(), 1u);
    EXPECT_TRUE(silent().voices().begin()->second.paused);
    source->UnPause();
    // 0.5 s plus 20 frames is 0.83 s, still inside the clip; the next 20 frames take it past the
    // end.
    Step(20);
    EXPECT_TRUE(source->isPlaying());
    Step(20);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheListenersPauseHoldsWhatPlaysButNotWhatIgnoresItNorWhatStartsLater) {
    AudioSource* motor = Source(Clip("Sounds/Motor", 10.0f));
    motor->loop = true;
    AudioSource* music = Source(Clip("Sounds/Music", 10.0f));
    music->ignoreListenerPause = true;
    AudioSource* stopped = Source(Clip("Sounds/Horn", 1.0f));
    motor->Play();
    music->Play();
    stopped->Play();
    // Paused by its own source before the listener pauses, so there are two reasons for silence to
    // keep apart.
    stopped->Pause();
    Step(30);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    Step(60);
    EXPECT_FALSE(motor->isPlaying());
    EXPECT_NEAR(motor->time(), 0.5f, 1e-3f) << "held where it was";
    EXPECT_TRUE(music->isPlaying());
    // 30 frames before the pause and 60 during it make 1.5 s.
    EXPECT_NEAR(music->time(), 1.5f, 1e-3f);
    // Started after the pause was set. The pause takes hold of the voices playing at that moment
    // and does not block new ones.
    AudioSource* click = Source(Clip("Sounds/Click", 0.5f));
    click->Play();
    Step(1);
    EXPECT_TRUE(click->isPlaying()) << "a sound of the pause menu is heard";

    AudioListener::SetPause(false);
    Step(30);
    EXPECT_TRUE(motor->isPlaying());
    // 0.5 s from before the pause plus 30 frames after it; the 61 frames in between do not count.
    EXPECT_NEAR(motor->time(), 1.0f, 1e-3f);
    // Lifting the listener's pause must resume only the voices that pause had stopped.
    EXPECT_FALSE(stopped->isPlaying()) << "a sound paused by its source stays paused";
}

TEST_F(AudioSourceTest, EachMixerGroupHasItsOwnVolume) {
    AudioSource* effect = Source(Clip("Sounds/Nitro", 10.0f));
    effect->volume = 0.8f;
    AudioSource* music = Source(Clip("Sounds/Music", 10.0f));
    music->group = AudioGroup::Music;
    effect->Play();
    music->Play();
    // Finds the source's voice by its clip's path. The -1 for no match is a volume no voice can
    // have, so a missing voice fails the comparison.
    auto volumeOf = [&](const AudioSource* source) {
        for (const auto& [id, voice] : silent().voices())
            if (voice.clip == source->clip->resourcePath()) return voice.settings.volume;
        return -1.0f;
    };
    AudioListener::SetGroupVolume(AudioGroup::Music, 0.25f);
    EXPECT_FLOAT_EQ(volumeOf(music), 0.25f) << "at once, not at the end of the frame";
    EXPECT_FLOAT_EQ(volumeOf(effect), 0.8f);
    AudioListener::SetGroupVolume(AudioGroup::Effects, 0.5f);
    // Source and group volumes multiply: 0.8 * 0.5. The effect never named a group, so Effects is
    // the default.
    EXPECT_FLOAT_EQ(volumeOf(effect), 0.4f);
    EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Effects), 0.5f);
    // Group volumes are capped at 1.
    AudioListener::SetGroupVolume(AudioGroup::Music, 2.0f);
    EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Music), 1.0f);
    // A one-shot belongs to its source's group, so silencing Effects must silence it too, while
    // the music stays at full volume.
    effect->PlayOneShot(Clip("Sounds/Gear", 5.0f), 0.5f);
    AudioListener::SetGroupVolume(AudioGroup::Effects, 0.0f);
    Step(1);
    for (const auto& [id, voice] : silent().voices()) {
        const float expected = voice.clip == "Sounds/Music" ? 1.0f : 0.0f;
        EXPECT_FLOAT_EQ(voice.settings.volume, expected) << voice.clip;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAClipSetByContent) {
    // Between Begin and EndConstruction the source has not woken yet, so the clip and loop set
    // here are in place when it does. This is how loaded content can start playing by itself.
    world.BeginConstruction();
    GameObject* go = GameObject::Create("Ambience");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Clip("Sounds/Wind", 5.0f);
    source->loop = true;
    world.EndConstruction(go);
    EXPECT_TRUE(source->isPlaying());

    auto* quiet = Source(Clip("Sounds/Unused", 5.0f));
    EXPECT_FALSE(quiet->isPlaying()) << "a clip set after the source woke up waits for Play";
}

TEST_F(AudioSourceTest, OneShotsAreCountedAndLeaveIsPlayingAlone) {
    // The source has no clip of its own; each one-shot brings one.
    AudioSource* source = Source();
    auto coin = Clip("Sounds/Coin", 0.25f);
    source->PlayOneShot(coin);
    source->PlayOneShot(coin, 0.5f);
    Step(5);
    source->PlayOneShot(Clip("Sounds/Crash", 1.0f));
    EXPECT_EQ(audio().oneShotsPlayed(), 3);
    // isPlaying speaks for the source's own clip only.
    EXPECT_FALSE(source->isPlaying());
    // The same clip is listed once per voice, since a one-shot does not replace an earlier one.
    EXPECT_THAT(audio().playingClips(), ElementsAre("Sounds/Coin", "Sounds/Coin", "Sounds/Crash"));
    // The coins are now 25 frames old, 0.42 s against a length of 0.25 s, while the crash is at
    // 0.33 s of its one second.
    Step(20);
    EXPECT_THAT(audio().playingClips(), ElementsAre("Sounds/Crash"));
    EXPECT_EQ(silent().playCount(), 3);
}

TEST_F(AudioSourceTest, MasterVolumeReachesTheBackEndAndIsClamped) {
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_FLOAT_EQ(silent().masterVolume(), 0.25f);
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    // Read from the back end, which shows that the value is clamped before it is sent on.
    EXPECT_FLOAT_EQ(silent().masterVolume(), 0.0f);
}

TEST_F(AudioSourceTest, VolumeMuteAndPitchChangesFollowThePlayingVoice) {
    AudioSource* source = Source(Clip("Sounds/Engine", 10.0f));
    source->volume = 0.8f;
    source->Play();
    source->PlayOneShot(Clip("Sounds/Gear", 5.0f), 0.5f);
    ASSERT_EQ(silent().voices().size(), 2u);
    auto volumes = [&] {
        std::vector<float> out;
        for (const auto& [id, voice] : silent().voices()) out.push_back(voice.settings.volume);
        return out;
    };
    // The source's own voice was started first and comes first. The one-shot plays at its scale
    // times the source's volume, 0.5 * 0.8.
    EXPECT_THAT(volumes(), ElementsAre(0.8f, 0.4f));

    source->volume = 0.5f;
    source->pitch = 1.5f;
    // volume, pitch and mute are plain fields, so a change reaches the playing voice when the next
    // frame runs.
    Step(1);
    // The one-shot keeps its scale of 0.5 and follows the new volume: 0.5 * 0.5.
    EXPECT_THAT(volumes(), ElementsAre(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(silent().voices().begin()->second.settings.pitch, 1.5f);
    source->mute = true;
    Step(1);
    EXPECT_THAT(volumes(), ElementsAre(0.0f, 0.0f));
}

TEST_F(AudioSourceTest, SpatialSoundsFadeWithDistanceAndPanToTheirSide) {
    GameObject::Create("Camera")->AddComponent<AudioListener>();
    struct Case {
        Vector3 position;
        float blend;
        float volume, pan;
    };
    // The listener is at the origin. Volume falls as one over distance: 0.1 at 10 and 0.25 at 4,
    // held at 1 when nearer than 1. Pan follows the side, 1 for positive x. The blend mixes this
    // with the flat sound: at 0.5, distance 10 gives (1 + 0.1) / 2 = 0.55 and half the pan; at 0,
    // position has no effect.
    for (const Case& c : {Case{{10, 0, 0}, 1, 0.1f, 1}, Case{{-4, 0, 0}, 1, 0.25f, -1}, Case{{0, 0, 0.5f}, 1, 1, 0},
                          Case{{10, 0, 0}, 0.5f, 0.55f, 0.5f}, Case{{10, 0, 0}, 0, 1, 0}}) {
        AudioSource* source = Source(Clip("Sounds/Exhaust", 10.0f));
        source->transform().SetPosition(c.position);
        source->spatialBlend = c.blend;
        source->Play();
        Step(1);
        ASSERT_EQ(silent().voices().size(), 1u);
        const VoiceSettings& sent = silent().voices().begin()->second.settings;
        EXPECT_NEAR(sent.volume, c.volume, 1e-5f) << c.position.x << " blend " << c.blend;
        EXPECT_NEAR(sent.pan, c.pan, 1e-5f) << c.position.x << " blend " << c.blend;
        // Leaves no voice behind, so the next case finds its own as the single entry.
        source->Stop();
    }
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsSounds) {
    AudioSource* source = Source(Clip("Sounds/Siren", 10.0f));
    source->loop = true;
    source->Play();
    // The one-shot has to end with its source as well, though it is a separate voice.
    source->PlayOneShot(Clip("Sounds/Beep", 10.0f));
    Step(1);
    Destroy(source->gameObject());
    Step(1);
    EXPECT_THAT(audio().playingClips(), IsEmpty());
    EXPECT_THAT(silent().voices(), IsEmpty());
}

// Records what the system asks of a device.
class RecordingBackend : public AudioBackend {
public:
    // The log is borrowed from the test and must be alive whenever the back end is called.
    RecordingBackend(bool opens, std::vector<std::string>* log) : opens_(opens), log_(log) {}
    std::string_view name() const override { return "recording"; }
    bool Open() override { return opens_; }
    bool Play(VoiceId, const AudioClip& clip, const VoiceSettings& s) override {
        // Start time is logged in whole hundredths of a second, so small float errors do not
        // change the text.
        log_->push_back("play " + clip.resourcePath() + " at " + std::to_string(std::lround(s.startTime * 100)));
        return true;
    }
    void Stop(VoiceId) override { log_->push_back("stop"); }
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void SetMasterVolume(float v) override { log_->push_back("master " + std::to_string(std::lround(v * 100))); }

private:
    bool opens_;
    std::vector<std::string>* log_;
};

TEST_F(AudioSourceTest, BackEndThatCannotOpenFallsBackToSilent) {
    std::vector<std::string> log;
    EXPECT_FALSE(audio().SetBackend(std::make_unique<RecordingBackend>(false, &log)));
    EXPECT_EQ(audio().backend().name(), "silent");
    AudioSource* source = Source(Clip("Sounds/Horn", 1.0f));
    source->Play();
    EXPECT_THAT(audio().playingClips(), ElementsAre("Sounds/Horn"));
    // A device that did not open gets no further calls, not even the master volume.
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(AudioSourceTest, NewBackEndTakesOverPlayingVoicesWhereTheyAre) {
    AudioListener::SetVolume(0.5f);
    AudioSource* source = Source(Clip("Sounds/Music", 4.0f));
    source->Play();
    // 60 frames put the voice one second in, which the log below shows as 100.
    Step(60);
    std::vector<std::string> log;
    EXPECT_TRUE(audio().SetBackend(std::make_unique<RecordingBackend>(true, &log)));
    // The new device gets the master volume before any voice, so nothing starts at the wrong
    // loudness, and the clip goes on from its place instead of the beginning.
    EXPECT_THAT(log, ElementsAre("master 50", "play Sounds/Music at 100"));
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    // Later calls go to the new back end, under which the voice is still known.
    EXPECT_EQ(log.back(), "stop");
}

}  // namespace
}  // namespace engine
