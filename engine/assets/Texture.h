#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An image file (PNG) known by its size. The pixels are read only when asked for, so headless runs and
// content checks read just the file header.
class Texture {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // "UI/Atlas/Common" names UI/Atlas/Common.png. Null when there is no such file; throws ContentError
    // when the file is not an image.
    static std::shared_ptr<Texture> LoadAsset(std::string_view path);
    // Reads the header of an image file.
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file, std::string resourcePath);
    // A texture made in code (RGBA, 4 bytes a pixel, rows from the top).
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                               std::string resourcePath = {});

    const std::string& resourcePath() const { return resourcePath_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::filesystem::path& file() const { return file_; }

    // RGBA pixels, rows from the top, read from the file on first use; empty when the file cannot be read.
    const std::vector<uint8_t>& pixels() const;
    bool pixelsLoaded() const;
    // Frees the pixels (after the renderer uploaded them); they are read again when next asked for.
    void ReleasePixels();

    // The render backend's own object for this texture, made on first draw.
    std::shared_ptr<void> gpuHandle;

private:
    std::string resourcePath_;
    std::filesystem::path file_;
    int width_ = 0;
    int height_ = 0;
    mutable std::mutex mutex_;
    mutable std::vector<uint8_t> pixels_;
    mutable bool loaded_ = false;
};

}  // namespace engine
