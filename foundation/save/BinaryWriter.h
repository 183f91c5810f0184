#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cargame {

// Builds the byte image of a save record: little-endian scalars and length-prefixed UTF-8 strings, one after
// the other without gaps. The byte order is produced explicitly, so the files are the same on every host.
class BinaryWriter {
public:
    void WriteInt(int32_t value);
    void WriteInt64(int64_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    // The byte length as a 7-bit variable-length number, then the bytes. The text is taken as UTF-8 already.
    void WriteString(std::string_view utf8);
    // 7 bits per byte, least significant group first, high bit set on every byte but the last.
    void Write7BitLength(uint32_t length);

    const std::string& Bytes() const { return bytes; }
    std::string TakeBytes() { return std::move(bytes); }

private:
    std::string bytes;
};

}  // namespace cargame
