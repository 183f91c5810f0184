/*
 * Loads the clip of each SoundType entry and the two engine loops from the source assets, and
 * holds them to one format with a maximum length per group. The fixture swaps the resource root
 * for the test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "platform/sound/GameSound.h"

using namespace cargame;

namespace {

class SoundClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = engine::Resources::Root();
        engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
    }
    void TearDown() override {
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(previous);
    }
    // The shipped format: mono, 22050 Hz, short.
    static void ExpectShippedClip(const std::string& path, float maxSeconds) {
        // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the
        // remaining clips.
        std::shared_ptr<engine::AudioClip> clip;
        ASSERT_NO_THROW(clip = engine::AudioClip::LoadAsset(path)) << path;
        ASSERT_NE(clip, nullptr) << "no clip for " << path;
        EXPECT_EQ(clip->format(), engine::AudioClip::Format::Wav) << path;
        EXPECT_EQ(clip->channels(), 1) << path;
        EXPECT_EQ(clip->frequency(), 22050) << path;
        EXPECT_GT(clip->length(), 0.02f) << path;
        EXPECT_LT(clip->length(), maxSeconds) << path;
    }

    std::filesystem::path previous;
};

TEST_F(SoundClipsTest, EverySoundTypeHasItsClip) {
    int count = 0;
    for (const auto& [value, name] : engine::EnumNames<SoundType>::entries) {
        // The enum name doubles as the file name, so renaming an entry means renaming its clip.
        ExpectShippedClip("Sounds/" + std::string(name), 4.0f);
        ++count;
    }
    EXPECT_EQ(count, 17);
}

TEST_F(SoundClipsTest, TheEngineLoopsAreThere) {
    ExpectShippedClip("Sounds/CarMotor", 2.0f);
    ExpectShippedClip("Sounds/CarIdle", 2.0f);
}

}  // namespace
