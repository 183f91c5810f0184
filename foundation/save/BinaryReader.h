#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cargame {

// Reads what BinaryWriter writes, from a byte view it never reads past. Every read checks the remaining
// length first; a short or malformed input raises SaveFormatError and leaves the position where it was.
class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : bytes(bytes) {}

    int32_t ReadInt();
    int64_t ReadInt64();
    float ReadFloat();
    // Any non-zero byte reads as true.
    bool ReadBool();
    // A 7-bit length, then that many bytes, which must be well-formed UTF-8.
    std::string ReadString();
    // At most five bytes and at most 2^31 - 1, the range a signed 32-bit length can hold.
    uint32_t Read7BitLength();
    // The entry count of a stored map or list: an int that must be non-negative, and small enough that
    // `count` entries of at least `minEntryBytes` each fit in what is left.
    int32_t ReadCount(size_t minEntryBytes);

    size_t Position() const { return position; }
    size_t Remaining() const { return bytes.size() - position; }

private:
    std::string_view Take(size_t count, const char* what);

    std::string_view bytes;
    size_t position = 0;
};

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace cargame
