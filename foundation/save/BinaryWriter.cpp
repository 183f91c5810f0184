/*
 * Appends each value to one growing byte string, in the form BinaryReader decodes. Integers are
 * cut into bytes by shifting, floats pass through WriteInt as raw bits, and strings put their byte
 * length first.
 */
#include "foundation/save/BinaryWriter.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace cargame {

void BinaryWriter::WriteInt(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

void BinaryWriter::WriteInt64(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

void BinaryWriter::WriteFloat(float value) {
    WriteInt(static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

void BinaryWriter::WriteBool(bool value) {
    bytes.push_back(value ? char{1} : char{0});
}

void BinaryWriter::WriteString(std::string_view utf8) {
    // Readers take the length as a signed 32-bit count; anything longer could never be read back.
    if (utf8.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("string too long for a save record");
    }
    Write7BitLength(static_cast<uint32_t>(utf8.size()));
    bytes.append(utf8);
}

void BinaryWriter::Write7BitLength(uint32_t length) {
    // For 300, the low seven bits 0x2C plus the high bit give AC, then 300 >> 7 = 2 ends the
    // number as 02. Zero skips the loop but still writes one byte, so an empty string keeps its
    // prefix.
    while (length >= 0x80u) {
        bytes.push_back(static_cast<char>((length & 0x7Fu) | 0x80u));
        length >>= 7;
    }
    bytes.push_back(static_cast<char>(length));
}

}  // namespace cargame
