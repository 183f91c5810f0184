/*
 * Learns the length, channel count and sample rate of a WAV or Ogg Vorbis file from its raw bytes
 * and puts them in an AudioClip. A loader registered during static initialisation lets Resources
 * reach ReadFile, which picks ParseWav or ParseOgg by extension. The parsers work on the whole
 * file in memory and leave through Broken, which throws, so a caller gets a filled-in clip or an
 * exception.
 */
#include "engine/audio/AudioClip.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"

namespace engine {

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian on any host: the bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// The bytes are widened before shifting, since an int could not hold a top byte of 0x80 or more
// moved up by 24 bits.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t ReadU64(const uint8_t* p) {
    return ReadU32(p) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32);
}

[[noreturn]] void Broken(const std::filesystem::path& file, std::string_view why) {
    throw ContentError(file.string() + ": " + std::string(why));
}

Bytes ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Broken(file, "cannot be opened");
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Header {
    long long samples = 0;
    int channels = 0;
    int frequency = 0;
};

constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveFloat = 3;
constexpr uint16_t kWaveExtensible = 0xFFFE;

Header ParseWav(const Bytes& b, const std::filesystem::path& file) {
    // The shortest header is "RIFF", a four-byte size and "WAVE". That size is not looked at; the
    // walk below is bounded by the real file length.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        Broken(file, "not a WAV file (no RIFF/WAVE header)");
    bool haveFormat = false;
    uint16_t encoding = 0;
    uint16_t blockAlign = 0;
    Header h;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const uint32_t size = ReadU32(chunk + 4);
        const size_t body = pos + 8;
        // Comparing with the bytes that remain, rather than adding size to body, cannot wrap; the
        // loop condition keeps body within the file.
        if (size > b.size() - body) Broken(file, "chunk '" + std::string(chunk, chunk + 4) + "' runs past the end");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) Broken(file, "format chunk too short");
            const uint8_t* f = b.data() + body;
            encoding = ReadU16(f);
            h.channels = ReadU16(f + 2);
            // A rate above the int range turns negative here and is refused once the data chunk is
            // reached.
            h.frequency = static_cast<int>(ReadU32(f + 4));
            blockAlign = ReadU16(f + 12);
            // The extensible layout names the real encoding in the first bytes of its sub-format GUID.
            if (encoding == kWaveExtensible && size >= 26) encoding = ReadU16(f + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) Broken(file, "data chunk before the format chunk");
            if (encoding != kWavePcm && encoding != kWaveFloat)
                Broken(file, "unsupported WAV encoding " + std::to_string(encoding));
            if (h.channels <= 0 || h.frequency <= 0 || blockAlign == 0) Broken(file, "invalid format chunk");
            // blockAlign is the size of one frame over all channels, so 176400 bytes at 4 bytes a
            // frame make 44100 frames. The division drops a partial frame at the end.
            h.samples = size / blockAlign;
            return h;
        }
        // A 3-byte chunk moves on by 4; without the extra byte the next chunk id would be read
        // from the wrong place.
        pos = body + size + (size & 1u);  // chunks are padded to an even length
    }
    Broken(file, haveFormat ? "no data chunk" : "no format chunk");
}

struct OggPage {
    size_t offset = 0;
    uint8_t flags = 0;
    int64_t granule = 0;
    uint32_t serial = 0;
    size_t bodyOffset = 0;
    size_t bodySize = 0;
};

// Reads the page at `pos`; false at a clean end of file.
bool ReadOggPage(const Bytes& b, size_t pos, OggPage& page, const std::filesystem::path& file) {
    // Only landing exactly on the end counts as clean. Leftover bytes, even fewer than a page
    // header, throw instead.
    if (pos == b.size()) return false;
    if (b.size() - pos < 27 || std::memcmp(b.data() + pos, "OggS", 4) != 0)
        Broken(file, "broken Ogg page at byte " + std::to_string(pos));
    const uint8_t* p = b.data() + pos;
    if (p[4] != 0) Broken(file, "unknown Ogg version");
    page.offset = pos;
    page.flags = p[5];
    page.granule = static_cast<int64_t>(ReadU64(p + 6));
    page.serial = ReadU32(p + 14);
    // The fixed header is 27 bytes, followed by one length byte per segment; the body is their
    // sum. Lengths 255, 255 and 10 give a 520-byte body that starts 30 bytes into the page.
    const size_t segments = p[26];
    if (b.size() - pos < 27 + segments) Broken(file, "truncated Ogg page at byte " + std::to_string(pos));
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[27 + i];
    page.bodyOffset = pos + 27 + segments;
    if (b.size() - page.bodyOffset < body) Broken(file, "truncated Ogg page at byte " + std::to_string(pos));
    page.bodySize = body;
    return true;
}

constexpr uint8_t kOggFirstPage = 0x02;
constexpr size_t kVorbisIdSize = 30;

Header ParseOgg(const Bytes& b, const std::filesystem::path& file) {
    OggPage first;
    if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) Broken(file, "not an Ogg file");
    ReadOggPage(b, 0, first, file);
    const uint8_t* id = b.data() + first.bodyOffset;
    // The size test stands before the reads through id, and 30 bytes cover the last one used,
    // id[29].
    if (!(first.flags & kOggFirstPage) || first.bodySize < kVorbisIdSize || id[0] != 1 ||
        std::memcmp(id + 1, "vorbis", 6) != 0)
        Broken(file, "no Vorbis identification header");
    if (ReadU32(id + 7) != 0) Broken(file, "unknown Vorbis version");
    Header h;
    h.channels = id[11];
    h.frequency = static_cast<int>(ReadU32(id + 12));
    if (h.channels == 0 || h.frequency <= 0 || !(id[29] & 1)) Broken(file, "invalid Vorbis identification header");

    // The granule position of the stream's last page is its length in sample frames; walking every page also
    // catches a truncated download.
    int64_t last = -1;
    OggPage page;
    for (size_t pos = 0; ReadOggPage(b, pos, page, file); pos = page.bodyOffset + page.bodySize) {
        // A granule of -1 marks a page on which no packet ends, so it must not replace the last
        // real position. Pages of other streams in the file are passed over by serial.
        if (page.serial == first.serial && page.granule >= 0) last = page.granule;
    }
    if (last <= 0) Broken(file, "no audio pages");
    h.samples = last;
    return h;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Returns a value only so that a namespace-scope constant can run it during static initialisation.
bool RegisterLoader() {
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"},
                                         [](const std::filesystem::path& file, std::string_view path) {
                                             return AudioClip::ReadFile(file, std::string(path));
                                         });
    return true;
}

[[maybe_unused]] const bool g_loaderRegistered = RegisterLoader();

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(std::string_view path) {
    return Resources::Load<AudioClip>(path);
}

std::shared_ptr<AudioClip> AudioClip::ReadFile(const std::filesystem::path& file, std::string resourcePath) {
    const std::string ext = Lower(file.extension().string());
    Header h;
    auto clip = std::make_shared<AudioClip>();
    if (ext == ".wav") {
        h = ParseWav(ReadAll(file), file);
        clip->format_ = Format::Wav;
    } else if (ext == ".ogg") {
        h = ParseOgg(ReadAll(file), file);
        clip->format_ = Format::OggVorbis;
    } else {
        Broken(file, "not a sound file (expected .wav or .ogg)");
    }
    clip->resourcePath_ = std::move(resourcePath);
    clip->file_ = file;
    clip->samples_ = h.samples;
    clip->channels_ = h.channels;
    clip->frequency_ = h.frequency;
    return clip;
}

// The clip keeps an empty file_ and the Generated format. A negative length becomes 0, while
// channels and frequency are stored as given; length() answers 0 for a frequency of zero or less.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, long long samples, int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->resourcePath_ = std::move(name);
    clip->samples_ = samples < 0 ? 0 : samples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    return clip;
}

}  // namespace engine
