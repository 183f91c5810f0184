#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A sound by resource path ("Sounds/Nitro"): a WAV or Ogg Vorbis file under the assets folder. Only the header
// is read here (length, channels, rate); the audio back end streams or decodes the file itself.
class AudioClip {
public:
    enum class Format { Wav, OggVorbis, Generated };

    // Null when no file exists for the path; throws ContentError naming the file when it is broken.
    static std::shared_ptr<AudioClip> LoadAsset(std::string_view path);
    // Reads the header of a .wav or .ogg file (chosen by extension); throws ContentError naming the file.
    static std::shared_ptr<AudioClip> ReadFile(const std::filesystem::path& file, std::string resourcePath);
    // A clip with no file behind it, for code-made sounds and tests.
    static std::shared_ptr<AudioClip> Create(std::string name, long long samples, int channels, int frequency);

    const std::string& resourcePath() const { return resourcePath_; }
    const std::filesystem::path& file() const { return file_; }
    Format format() const { return format_; }
    // Seconds of audio at normal pitch.
    float length() const { return frequency_ > 0 ? static_cast<float>(double(samples_) / frequency_) : 0.0f; }
    // Sample frames (one sample per channel each).
    long long samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }

private:
    std::string resourcePath_;
    std::filesystem::path file_;
    Format format_ = Format::Generated;
    long long samples_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
};

}  // namespace engine
