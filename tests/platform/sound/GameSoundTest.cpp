#include "platform/sound/GameSound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/os/TempFolder.h"
#include "platform/sound/SoundManager.h"

namespace cargame {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr double kFrame = 1.0 / 60;

// A silent mono 16-bit clip of `seconds`.
void WriteWav(const std::filesystem::path& file, float seconds) {
    const std::uint32_t rate = 8000;
    // A 2 second clip has 2 * 8000 = 16000 samples, which at two bytes each make 32000 bytes of
    // data.
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataSize = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // The integers go out in the byte order of the host. RIFF fields are little-endian, so the
    // file is valid on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data,
    // 32036 for a 2 second clip.
    u32(36 + dataSize);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    const std::vector<char> silence(dataSize, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// An assets folder with a few clips under "Sounds/" (not every sound has one) and a world to play them in.
class GameSoundTest : public ::testing::Test {
protected:
    GameSoundTest() : previousRoot_(engine::Resources::Root()) {
        std::filesystem::create_directories(folder / "Sounds");
        for (const char* name : {"Pickup", "Back", "Nitro", "Collision", "Respawn", "CountDown", "Music"}) {
            WriteWav(folder / "Sounds" / (std::string(name) + ".wav"), 2.0f);
        }
        engine::Resources::SetRoot(folder.path());
        engine::Resources::ClearCache();
    }
    ~GameSoundTest() override {
        engine::Log::SetSink(nullptr);
        engine::Resources::SetRoot(previousRoot_);
        engine::Resources::ClearCache();
    }

    // The player object as a scene holds it: its sources first, then the player, woken together.
    GameSound* MakePlayer(int sources, const std::string& name = "GameSound") {
        world.BeginConstruction();
        engine::GameObject* go = engine::GameObject::Create(name);
        // Switched off before EndConstruction wakes the object, so a source sounds only when Play
        // uses it.
        for (int i = 0; i < sources; ++i) go->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* sound = go->AddComponent<GameSound>();
        world.EndConstruction(go);
        return sound;
    }

    engine::AudioSystem& audio() { return world.GetSystem<engine::AudioSystem>(); }
    // Gives an empty string for a source that is gone or has no clip. The index is not checked and
    // must be below the number of sources.
    static std::string ClipOn(const GameSound& sound, int index) {
        const engine::AudioSource* source = sound.audioSource[static_cast<size_t>(index)].get();
        return source && source->clip ? source->clip->resourcePath() : std::string();
    }

    engine::testing::TempFolder folder;
    engine::World world;

private:
    std::filesystem::path previousRoot_;
};

TEST_F(GameSoundTest, CollectsItsSourcesAndPublishesItself) {
    GameSound* sound = MakePlayer(6);
    EXPECT_EQ(GameSound::instance, sound);
    EXPECT_EQ(GameSound::totalAudios, 6);
    EXPECT_EQ(GameSound::curAudioId, 0);
    ASSERT_EQ(sound->audioSource.size(), 6u);
    std::vector<engine::AudioSource*> own;
    sound->gameObject()->GetComponents(own);
    // The list has to follow component order, since the other tests name sources by their index.
    for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(sound->audioSource[i].get(), own[i]);
}

TEST_F(GameSoundTest, TwoSoundsInOneFrameUseDifferentSourcesAndBothPlay) {
    GameSound* sound = MakePlayer(4);
    GameSound::Play(SoundType::Nitro);
    GameSound::Play(SoundType::Collision);
    EXPECT_EQ(ClipOn(*sound, 0), "Sounds/Nitro");
    EXPECT_EQ(ClipOn(*sound, 1), "Sounds/Collision");
    // Each Play moves the index on by one, from 0 to 1 to 2, without waiting for a frame.
    EXPECT_EQ(GameSound::curAudioId, 2);
    world.Frame(kFrame);
    EXPECT_TRUE(sound->audioSource[0]->isPlaying());
    EXPECT_TRUE(sound->audioSource[1]->isPlaying());
    EXPECT_THAT(audio().playingClips(), UnorderedElementsAre("Sounds/Nitro", "Sounds/Collision"));
}

TEST_F(GameSoundTest, TheMusicLoopsOnASourceOfItsOwnThatThePauseLeavesPlaying) {
    GameSound* sound = MakePlayer(2);
    GameSound::PlayMusic("Music");
    engine::AudioSource* music = sound->musicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->group, engine::AudioGroup::Music);
    EXPECT_EQ(GameSound::totalAudios, 2) << "the effects' rotation keeps its sources";
    GameSound::Play(SoundType::Nitro);
    GameSound::Play(SoundType::Collision);
    GameSound::Play(SoundType::Respawn);
    world.Frame(kFrame);
    EXPECT_TRUE(music->isPlaying()) << "no effect cuts it off";

    const float at = music->time();
    GameSound::PlayMusic("Music");
    EXPECT_GE(music->time(), at) << "asked again, it goes on rather than starting over";
    engine::AudioListener::SetPause(true);
    for (int i = 0; i < 150; ++i) world.Frame(kFrame);
    EXPECT_TRUE(music->isPlaying()) << "past the clip's end: it loops, and the pause leaves it";
    EXPECT_FALSE(sound->audioSource[1]->isPlaying());
    engine::AudioListener::SetPause(false);
}

// The five frames last about 0.08 seconds and the clips 2 seconds, so no clip can end by itself.
// Nitro can be missing at the end only because its source was taken over.
TEST_F(GameSoundTest, FifthSoundOnFourSourcesCutsTheOldest) {
    GameSound* sound = MakePlayer(4);
    const SoundType order[] = {SoundType::Nitro, SoundType::Collision, SoundType::Respawn, SoundType::Back};
    for (SoundType type : order) {
        GameSound::Play(type);
        world.Frame(kFrame);
    }
    ASSERT_EQ(audio().playingCount(), 4);
    EXPECT_EQ(GameSound::curAudioId, 0) << "the rotation wraps after the last source";

    GameSound::Play(SoundType::CountDown);
    world.Frame(kFrame);
    EXPECT_EQ(ClipOn(*sound, 0), "Sounds/CountDown");
    EXPECT_EQ(GameSound::curAudioId, 1);
    EXPECT_THAT(audio().playingClips(),
                UnorderedElementsAre("Sounds/Collision", "Sounds/Respawn", "Sounds/Back", "Sounds/CountDown"))
        << "the first sound (Nitro) was cut off; the three younger ones play on";
}

TEST_F(GameSoundTest, MissingClipPlaysNothingAndWarnsOnce) {
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
    });
    GameSound* sound = MakePlayer(4);
    GameSound::Play(SoundType::LotteryRun);
    GameSound::Play(SoundType::LotteryRun);
    world.Frame(kFrame);
    EXPECT_EQ(GameSound::curAudioId, 0) << "no source was used up";
    EXPECT_EQ(ClipOn(*sound, 0), "");
    EXPECT_THAT(audio().playingClips(), IsEmpty());
    int aboutLotteryRun = 0;
    // Adds 1 for each warning that names the path, so unrelated warnings do not disturb the count.
    for (const auto& w : warnings) aboutLotteryRun += w.find("Sounds/LotteryRun") != std::string::npos;
    EXPECT_EQ(aboutLotteryRun, 1);

    // A present clip still plays afterwards, on the first source.
    GameSound::Play(SoundType::Nitro);
    EXPECT_EQ(ClipOn(*sound, 0), "Sounds/Nitro");
}

TEST_F(GameSoundTest, WithoutPlayerPlayDoesNothing) {
    // The instance is static, so this also relies on players from earlier tests having cleared it.
    ASSERT_EQ(GameSound::instance, nullptr);
    GameSound::Play(SoundType::Nitro);
    world.Frame(kFrame);
    EXPECT_THAT(audio().playingClips(), IsEmpty());

    GameSound* sound = MakePlayer(2);
    engine::Destroy(sound->gameObject());
    // The destruction is given a frame to finish before the statics are read.
    world.Frame(kFrame);
    EXPECT_EQ(GameSound::instance, nullptr);
    EXPECT_EQ(GameSound::totalAudios, 0);
    GameSound::Play(SoundType::Nitro);
    world.Frame(kFrame);
    EXPECT_THAT(audio().playingClips(), IsEmpty());
}

// With no sources there is no index to rotate through, so Play has to cope with a total of 0.
TEST_F(GameSoundTest, PlayerWithoutSourcesPlaysNothing) {
    MakePlayer(0);
    GameSound::Play(SoundType::Nitro);
    world.Frame(kFrame);
    EXPECT_THAT(audio().playingClips(), IsEmpty());
}

TEST_F(GameSoundTest, LaterPlayerStepsAsideForTheFirst) {
    GameSound* first = MakePlayer(4);
    GameSound::Play(SoundType::Nitro);
    GameSound* second = MakePlayer(6, "GameSound (race scene)");
    // Holds a Ref rather than using the raw pointer, because the object is gone after the frame
    // and the Ref then tests false.
    const engine::Ref<engine::GameObject> secondObject = second->gameObject();
    world.Frame(kFrame);
    EXPECT_EQ(GameSound::instance, first);
    // Still 4 and not 6: the second player must not overwrite the statics while it is waking or
    // leaving.
    EXPECT_EQ(GameSound::totalAudios, 4);
    EXPECT_EQ(GameSound::curAudioId, 1) << "the rotation of the first player goes on";
    EXPECT_FALSE(secondObject) << "the later player leaves with its object";
}

TEST_F(GameSoundTest, LoadMusicReadsUnderSounds) {
    auto clip = GameSound::LoadMusic("Respawn");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->resourcePath(), "Sounds/Respawn");
    // A name without a file gives null, not an exception, so callers have to check the result.
    EXPECT_EQ(GameSound::LoadMusic("NoSuchTune"), nullptr);
}

TEST_F(GameSoundTest, SoundManagerPlaysThroughThePlayer) {
    GameSound* sound = MakePlayer(3);
    SoundManager manager;
    manager.playButtonDefault();
    manager.playSound(SoundType::Back);
    // Updating the manager must not disturb the clips already handed to the sources.
    manager.update(0.5f);
    EXPECT_EQ(ClipOn(*sound, 0), "Sounds/Pickup");
    EXPECT_EQ(ClipOn(*sound, 1), "Sounds/Back");
    EXPECT_TRUE(manager.getEnabled());
}

// No player is made here: the switch acts on the listener volume, which the audio system reports
// as its master volume.
TEST_F(GameSoundTest, SoundManagerSwitchesTheMasterVolume) {
    SoundManager manager;
    manager.setEnabled(false);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(audio().masterVolume(), 0.0f);
    // This also leaves the static volume at 1 for tests that run later in the process.
    manager.setEnabled(true);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(manager.getEnabled()) << "the game keeps no sound setting";
}

}  // namespace
}  // namespace cargame
