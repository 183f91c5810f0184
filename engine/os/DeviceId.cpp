/*
 * Returns the stored id when it has the right form; otherwise draws 16 random bytes, turns them
 * into 32 hex characters, and stores and saves them before returning. The preferences passed in
 * are the only lasting state.
 */
#include "engine/os/DeviceId.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <random>

#include "engine/os/Preferences.h"

namespace engine {
namespace {

constexpr const char* kKey = "device_id";
constexpr size_t kBytes = 16;

bool IsValidId(const std::string& id) {
    if (id.size() != kBytes * 2) return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::array<uint8_t, kBytes> RandomBytes() {
    std::array<uint8_t, kBytes> bytes{};
    // The read counts only if all 16 bytes arrive; a missing device or a short read falls through
    // to std::random_device.
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    if (urandom.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return bytes;

    std::random_device device;
    // Each word fills four bytes, so kBytes must stay a multiple of 4; the word 0x04030201 gives
    // 1, 2, 3, 4.
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t word = device();
        for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    return bytes;
}

std::string ToHex(const std::array<uint8_t, kBytes>& bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        // High half first: 0xa7 becomes "a7".
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xf];
    }
    return hex;
}

}  // namespace

std::string DeviceId::Get(Preferences& preferences) {
    std::string id = preferences.GetString(kKey);
    if (IsValidId(id)) return id;

    // Missing, or edited into something the server would reject: make a new one.
    id = ToHex(RandomBytes());
    preferences.SetString(kKey, id);
    preferences.Save();
    return id;
}

}  // namespace engine
