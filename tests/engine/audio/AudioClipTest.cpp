/*
 * Builds small WAV and Ogg Vorbis files byte by byte, writes them to a temporary folder and checks
 * what AudioClip reads back. The Put helpers append to a byte vector, Wav and Ogg assemble whole
 * files from them, and WriteBytes puts the result on disk. The first tests read a file directly
 * through ReadFile. The fixture tests go through LoadAsset instead, which resolves paths against
 * the shared Resources root, so that root has to be redirected before loading and put back
 * afterwards.
 */
#include "engine/audio/AudioClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/os/TempFolder.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits with the low byte first, as both RIFF and Ogg store numbers; higher bits
// are dropped. Put32 and Put64 build on this, so 0x1234 comes out as 34 12 at every width,
// followed by zeros in the wider ones.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Put64(Bytes& b, uint64_t v) {
    Put32(b, static_cast<uint32_t>(v));
    Put32(b, static_cast<uint32_t>(v >> 32));
}
// Appends the characters without the terminating zero, since chunk tags have a fixed length.
void PutText(Bytes& b, const char* text) {
    for (; *text; ++text) b.push_back(static_cast<uint8_t>(*text));
}

// A PCM WAV of `frames` silent sample frames; an odd-sized chunk before the data checks chunk padding.
Bytes Wav(int channels, int rate, int bits, uint32_t frames, bool extraChunk = false) {
    // Bytes per sample frame over all channels: 2 channels of 16 bits give 4. The byte rate and
    // the data size below are both multiples of it.
    const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
    Bytes b;
    PutText(b, "RIFF");
    Put32(b, 0);  // players ignore the RIFF size; so do we
    PutText(b, "WAVE");
    PutText(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate) * blockAlign);
    Put16(b, blockAlign);
    Put16(b, static_cast<uint32_t>(bits));
    if (extraChunk) {
        PutText(b, "LIST");
        // The size counts the three bytes of content but not the pad byte, so a reader has to
        // round 3 up to 4 to land on the "data" tag.
        Put32(b, 3);
        PutText(b, "abc");
        b.push_back(0);  // pad byte
    }
    PutText(b, "data");
    Put32(b, frames * blockAlign);
    b.insert(b.end(), frames * blockAlign, 0);
    return b;
}

// One Ogg page holding `body` as a single packet (the lacing values split it into 255-byte segments).
Bytes OggPage(uint8_t flags, int64_t granule, uint32_t sequence, const Bytes& body) {
    Bytes b;
    PutText(b, "OggS");
    b.push_back(0);
    b.push_back(flags);
    Put64(b, static_cast<uint64_t>(granule));
    Put32(b, 0x1234);  // stream serial
    Put32(b, sequence);
    Put32(b, 0);  // checksum, not verified
    // A packet ends at the first lacing value below 255, so a final value is needed even when it
    // is 0. A 300-byte body gives 255, 45 and a 510-byte body gives 255, 255, 0. The count must
    // fit in one byte, which limits a body to less than 255 * 255 bytes.
    Bytes lacing(body.size() / 255, 255);
    lacing.push_back(static_cast<uint8_t>(body.size() % 255));
    b.push_back(static_cast<uint8_t>(lacing.size()));
    b.insert(b.end(), lacing.begin(), lacing.end());
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The first packet of a Vorbis stream, 30 bytes long: packet type 1, the "vorbis" tag, then the
// stream parameters. Channels and rate are the values the tests read back.
Bytes VorbisIdentification(int channels, int rate) {
    Bytes b;
    b.push_back(1);
    PutText(b, "vorbis");
    Put32(b, 0);
    b.push_back(static_cast<uint8_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, 0);
    Put32(b, 128000);
    Put32(b, 0);
    b.push_back(0xB8);  // block sizes 256 / 2048
    b.push_back(1);     // framing bit
    return b;
}

// An Ogg Vorbis file whose last audio page ends at sample frame `frames`.
Bytes Ogg(int channels, int rate, int64_t frames) {
    // Flag 0x02 marks the first page of the stream, and 0x04 below marks the last.
    Bytes file = OggPage(0x02, 0, 0, VorbisIdentification(channels, rate));
    const Bytes audio(300, 0x55);  // stands in for the comment, setup and audio packets
    // A granule of -1 means that no packet finishes on the page, so it must not be taken as a
    // length. The middle page carries half the length, so a reader that stops before the last page
    // reports a wrong number.
    for (Bytes page : {OggPage(0, -1, 1, audio), OggPage(0, frames / 2, 2, audio), OggPage(0x04, frames, 3, audio)})
        file.insert(file.end(), page.begin(), page.end());
    return file;
}

// Creates missing parent folders, which the tests writing below "Sounds" need. The stream closes
// on return, so the file is complete before it is read.
void WriteBytes(const std::filesystem::path& file, const Bytes& b) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

TEST(AudioClipTest, WavHeaderGivesLengthChannelsAndRate) {
    struct Case {
        int channels, rate, bits;
        uint32_t frames;
        bool extraChunk;
    };
    // The lengths work out to 0.5, 2, 0.25 and 0.5 seconds. Two cases carry the odd-sized chunk,
    // so finding the data at a fixed offset is not enough.
    for (const Case& c : {Case{1, 22050, 16, 11025, false}, Case{2, 44100, 16, 88200, true},
                          Case{2, 48000, 8, 12000, false}, Case{1, 8000, 32, 4000, true}}) {
        testing::TempFolder folder;
        const auto file = folder / "clip.wav";
        WriteBytes(file, Wav(c.channels, c.rate, c.bits, c.frames, c.extraChunk));
        auto clip = AudioClip::ReadFile(file, "Sounds/Clip");
        SCOPED_TRACE(std::to_string(c.channels) + "ch " + std::to_string(c.rate) + " Hz " + std::to_string(c.bits));
        EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
        EXPECT_EQ(clip->resourcePath(), "Sounds/Clip");
    }
}

TEST(AudioClipTest, OggLengthComesFromTheLastPageGranule) {
    testing::TempFolder folder;
    const auto file = folder / "music.ogg";
    WriteBytes(file, Ogg(2, 44100, 44100 * 3 + 22050));
    auto clip = AudioClip::ReadFile(file, "Sounds/Music");
    EXPECT_EQ(clip->format(), AudioClip::Format::OggVorbis);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 44100 * 3 + 22050);
    EXPECT_FLOAT_EQ(clip->length(), 3.5f);
}

TEST(AudioClipTest, BrokenFilesThrowContentErrorNamingTheFile) {
    Bytes truncatedWav = Wav(1, 8000, 16, 800);
    // The header still promises 1600 bytes of samples, but 1500 are left.
    truncatedWav.resize(truncatedWav.size() - 100);
    Bytes noData = Wav(1, 8000, 16, 0);
    // With zero frames the last 8 bytes are the tag and size of the data chunk, so cutting them
    // leaves a file with a format and no data chunk at all.
    noData.resize(noData.size() - 8);
    Bytes notVorbis = Ogg(2, 44100, 1000);
    // The page header takes 27 bytes plus one lacing value for the 30-byte packet, which makes 28.
    // One more byte skips the packet type and another the "v".
    notVorbis[28 + 1 + 1] = 'X';  // "vorbis" becomes "vXrbis"
    Bytes truncatedOgg = Ogg(1, 22050, 5000);
    truncatedOgg.resize(truncatedOgg.size() - 10);
    // Without a sample rate, frames can't be turned into seconds.
    Bytes noRate = Ogg(1, 0, 5000);

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The last case is a well-formed WAV under an .ogg name, so valid content does not make up for
    // the wrong extension.
    const std::vector<Case> cases{{"empty.wav", {}},
                                  {"text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}},
                                  {"cut.wav", truncatedWav},
                                  {"nodata.wav", noData},
                                  {"empty.ogg", {}},
                                  {"notvorbis.ogg", notVorbis},
                                  {"cut.ogg", truncatedOgg},
                                  {"norate.ogg", noRate},
                                  {"wav-named.ogg", Wav(1, 8000, 16, 10)}};
    for (const Case& c : cases) {
        testing::TempFolder folder;
        const auto file = folder / c.name;
        WriteBytes(file, c.bytes);
        try {
            AudioClip::ReadFile(file, "Sounds/Broken");
            // Records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(file.string())) << c.name;
        }
    }
}

class AudioClipResourcesTest : public ::testing::Test {
protected:
    // The root is static and shared with other tests, so the old one is kept for TearDown.
    // TearDown runs before the members are destroyed, so the root is restored while the temporary
    // folder still exists.
    void SetUp() override {
        previousRoot_ = Resources::Root();
        Resources::SetRoot(folder_.path());
    }
    void TearDown() override { Resources::SetRoot(previousRoot_); }

    testing::TempFolder folder_;
    std::filesystem::path previousRoot_;
};

TEST_F(AudioClipResourcesTest, LoadsWavAndOggByResourcePath) {
    WriteBytes(folder_ / "Sounds" / "Nitro.wav", Wav(1, 22050, 16, 22050));
    WriteBytes(folder_ / "Sounds" / "Music.ogg", Ogg(2, 48000, 96000));

    auto nitro = AudioClip::LoadAsset("Sounds/Nitro");
    auto music = AudioClip::LoadAsset("Sounds/Music");
    ASSERT_TRUE(nitro && music);
    EXPECT_EQ(nitro->resourcePath(), "Sounds/Nitro");
    EXPECT_FLOAT_EQ(nitro->length(), 1.0f);
    EXPECT_EQ(music->resourcePath(), "Sounds/Music");
    EXPECT_FLOAT_EQ(music->length(), 2.0f);
    // Compares pointers: a second load must return the same object, not an equal copy.
    EXPECT_EQ(AudioClip::LoadAsset("Sounds/Nitro"), nitro) << "clips are cached";
    // A missing clip gives null, whereas a file that exists but can't be read throws, as the next
    // test shows.
    EXPECT_EQ(AudioClip::LoadAsset("Sounds/Missing"), nullptr);
}

TEST_F(AudioClipResourcesTest, BrokenClipInContentNamesTheFile) {
    // Just the four-byte tag, so the file ends before the RIFF size.
    WriteBytes(folder_ / "Sounds" / "Bad.wav", Bytes{'R', 'I', 'F', 'F'});
    EXPECT_THAT([] { AudioClip::LoadAsset("Sounds/Bad"); },
                ::testing::ThrowsMessage<ContentError>(::testing::HasSubstr("Bad.wav")));
}

}  // namespace
}  // namespace engine
