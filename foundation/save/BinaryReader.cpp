/*
 * Decodes the scalars, strings and entry counts of a save record from a byte view, and checks text
 * for UTF-8. Fixed-size values go through Take, which tests the length and moves the position; the
 * float read reuses ReadInt's bits. String, length and count reads advance in several steps, so
 * they remember where they began and go back there before throwing. A failed read is thus undone
 * whole, while the reads that succeeded before it stay consumed.
 */
#include "foundation/save/BinaryReader.h"

#include <bit>

#include "foundation/save/SaveFormatError.h"

namespace cargame {

// The view handed back holds exactly `count` bytes of the underlying buffer, so callers index it
// without further checks. The test compares against what is left instead of adding to the
// position, which a huge count could overflow.
std::string_view BinaryReader::Take(size_t count, const char* what) {
    if (count > Remaining()) {
        throw SaveFormatError("end of data reading " + std::string(what) + " at byte " + std::to_string(position) +
                              ": needs " + std::to_string(count) + ", " + std::to_string(Remaining()) + " left");
    }
    const std::string_view taken = bytes.substr(position, count);
    position += count;
    return taken;
}

int32_t BinaryReader::ReadInt() {
    const std::string_view raw = Take(4, "an int");
    uint32_t bits = 0;
    // Runs from the last byte, the most significant, down to the first: 2C 01 00 00 becomes
    // 0x0000012C, which is 300. Without the cast to unsigned char, a byte of 0x80 or more could
    // sign-extend and overwrite the higher bits.
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(raw[static_cast<size_t>(i)]);
    return static_cast<int32_t>(bits);
}

int64_t BinaryReader::ReadInt64() {
    const std::string_view raw = Take(8, "an int64");
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(raw[static_cast<size_t>(i)]);
    return static_cast<int64_t>(bits);
}

float BinaryReader::ReadFloat() {
    return std::bit_cast<float>(static_cast<uint32_t>(ReadInt()));
}

bool BinaryReader::ReadBool() {
    return Take(1, "a bool")[0] != 0;
}

uint32_t BinaryReader::Read7BitLength() {
    const size_t start = position;
    uint32_t value = 0;
    for (int index = 0; index < 5; ++index) {
        if (Remaining() == 0) {
            position = start;
            throw SaveFormatError("end of data reading a string length at byte " + std::to_string(start));
        }
        const auto byte = static_cast<unsigned char>(bytes[position++]);
        // Each byte adds seven bits above those already read: AC 02 gives 0x2C = 44, then 2 << 7 =
        // 256, together 300.
        value |= static_cast<uint32_t>(byte & 0x7Fu) << (7 * index);
        if ((byte & 0x80u) == 0) {
            // The fifth byte carries bits 28 to 34; only bits 28 to 30 fit a non-negative 32-bit length.
            if (index == 4 && byte > 0x07u) break;
            return value;
        }
    }
    // Reached when the fifth byte is too large or still has its high bit set.
    position = start;
    throw SaveFormatError("malformed string length at byte " + std::to_string(start));
}

std::string BinaryReader::ReadString() {
    // Taken before the length prefix, so a string that fails later also gives back the bytes
    // Read7BitLength consumed.
    const size_t start = position;
    const uint32_t length = Read7BitLength();
    if (length > Remaining()) {
        const size_t left = Remaining();
        position = start;
        throw SaveFormatError("end of data reading a string at byte " + std::to_string(start) + ": needs " +
                              std::to_string(length) + ", " + std::to_string(left) + " left");
    }
    const std::string_view text = bytes.substr(position, length);
    if (!IsValidUtf8(text)) {
        position = start;
        throw SaveFormatError("string at byte " + std::to_string(start) + " is not UTF-8");
    }
    position += length;
    return std::string(text);
}

int32_t BinaryReader::ReadCount(size_t minEntryBytes) {
    const size_t start = position;
    const int32_t count = ReadInt();
    if (count < 0) {
        position = start;
        throw SaveFormatError("negative entry count " + std::to_string(count) + " at byte " + std::to_string(start));
    }
    // Dividing the remaining bytes avoids the overflow that multiplying the count could cause.
    // With 12-byte entries and 30 bytes left, 30 / 12 = 2, so a count of 3 is refused before the
    // caller reads an entry. A minimum of 0 skips this check, and with it a division by zero.
    if (minEntryBytes > 0 && static_cast<size_t>(count) > Remaining() / minEntryBytes) {
        const size_t left = Remaining();
        position = start;
        throw SaveFormatError("end of data: " + std::to_string(count) + " entries announced at byte " +
                              std::to_string(start) + ", " + std::to_string(left) + " bytes left");
    }
    return count;
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80u) {
            ++i;
            continue;
        }
        // Each multi-byte form: the lead byte's mask and pattern, how many continuation bytes follow, and the
        // smallest code point that needs that many (anything below is an overlong form).
        struct Form {
            unsigned char mask, pattern;
            size_t extra;
            uint32_t minimum;
        };
        static constexpr Form forms[] = {
            {0xE0u, 0xC0u, 1, 0x80u}, {0xF0u, 0xE0u, 2, 0x800u}, {0xF8u, 0xF0u, 3, 0x10000u}};
        const Form* form = nullptr;
        // At most one form can match. A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8
        // and above matches none.
        for (const Form& candidate : forms)
            if ((lead & candidate.mask) == candidate.pattern) form = &candidate;
        if (!form) return false;
        const size_t extra = form->extra;
        const uint32_t minimum = form->minimum;
        // Keeps the lead byte's payload bits; each continuation byte then adds six. E2 82 AC goes
        // 0x2, 0x82, 0x20AC.
        uint32_t code = lead & static_cast<unsigned char>(~form->mask);
        // `i` is below the size here, so the subtraction cannot wrap, and the loop below stays
        // inside the text.
        if (extra > text.size() - i - 1) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < minimum || code > 0x10FFFFu || (code >= 0xD800u && code <= 0xDFFFu)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace cargame
