#pragma once

#include <filesystem>
#include <set>

#include <stb_image.h>

namespace cargame::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Shot {
public:
    explicit Shot(const std::filesystem::path& file) {
        int channels = 0;
        pixels_ = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    }
    ~Shot() {
        if (pixels_) stbi_image_free(pixels_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool loaded() const { return pixels_ != nullptr; }
    // (x, y) in reference units of the 1136 x 640 layout, origin at the bottom left like the interface.
    Rgb At(double x, double y) const {
        const int px = static_cast<int>(x * width / 1136.0);
        const int py = height - 1 - static_cast<int>(y * height / 640.0);
        const stbi_uc* p = pixels_ + (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 3;
        return {p[0], p[1], p[2]};
    }
    // Colours (16 levels a channel) in a box of reference units.
    int ColoursIn(double x0, double y0, double x1, double y1) const {
        std::set<int> seen;
        for (double y = y0; y < y1; y += 4)
            for (double x = x0; x < x1; x += 4) {
                const Rgb c = At(x, y);
                seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
            }
        return static_cast<int>(seen.size());
    }
    // Points of a box of reference units (every 2 units) whose colour passes `test`.
    template <class Test>
    int CountIn(double x0, double y0, double x1, double y1, Test&& test) const {
        int count = 0;
        for (double y = y0; y < y1; y += 2)
            for (double x = x0; x < x1; x += 2) count += test(At(x, y)) ? 1 : 0;
        return count;
    }
    int width = 0;
    int height = 0;

private:
    stbi_uc* pixels_ = nullptr;
};

}  // namespace cargame::testing
