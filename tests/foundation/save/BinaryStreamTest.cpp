/*
 * Checks the byte format of saved data from both ends. The round-trip tests write a value with
 * BinaryWriter, compare the bytes with a hex literal, then hand the same bytes to BinaryReader.
 * The failure tests skip this path for the most part and feed hand-made bytes to the reader,
 * expecting SaveFormatError and, in several cases, a read position still at 0. Comparing against
 * literals matters because a writer and reader that shared the same mistake would still agree with
 * each other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "foundation/save/BinaryReader.h"
#include "foundation/save/BinaryWriter.h"
#include "foundation/save/SaveFormatError.h"
#include "foundation/save/SaveTestSupport.h"

namespace cargame {
namespace {

using testing::Hex;

// One table row: a write, the exact bytes it must give, and a check that a reader gets the value
// back.
struct ScalarCase {
    const char* name;
    std::function<void(BinaryWriter&)> write;
    std::string expected;
    std::function<bool(BinaryReader&)> readsBack;
};

// The multi-byte values are chosen so that a wrong byte order shows. For example, 1.0f has the bit
// pattern 0x3F800000 and must be stored as 00 00 80 3F.
TEST(BinaryStreamTest, ScalarsAreLittleEndianAndReadBack) {
    const ScalarCase cases[] = {
        {"int 1", [](BinaryWriter& w) { w.WriteInt(1); }, Hex("01 00 00 00"),
         [](BinaryReader& r) { return r.ReadInt() == 1; }},
        {"int -2", [](BinaryWriter& w) { w.WriteInt(-2); }, Hex("FE FF FF FF"),
         [](BinaryReader& r) { return r.ReadInt() == -2; }},
        {"int 0x12345678", [](BinaryWriter& w) { w.WriteInt(0x12345678); }, Hex("78 56 34 12"),
         [](BinaryReader& r) { return r.ReadInt() == 0x12345678; }},
        {"int min", [](BinaryWriter& w) { w.WriteInt(std::numeric_limits<int32_t>::min()); }, Hex("00 00 00 80"),
         [](BinaryReader& r) { return r.ReadInt() == std::numeric_limits<int32_t>::min(); }},
        {"int64", [](BinaryWriter& w) { w.WriteInt64(0x0102030405060708LL); }, Hex("08 07 06 05 04 03 02 01"),
         [](BinaryReader& r) { return r.ReadInt64() == 0x0102030405060708LL; }},
        {"int64 -1", [](BinaryWriter& w) { w.WriteInt64(-1); }, Hex("FF FF FF FF FF FF FF FF"),
         [](BinaryReader& r) { return r.ReadInt64() == -1; }},
        {"float 1", [](BinaryWriter& w) { w.WriteFloat(1.0f); }, Hex("00 00 80 3F"),
         [](BinaryReader& r) { return r.ReadFloat() == 1.0f; }},
        {"float -2.5", [](BinaryWriter& w) { w.WriteFloat(-2.5f); }, Hex("00 00 20 C0"),
         [](BinaryReader& r) { return r.ReadFloat() == -2.5f; }},
        {"bool true", [](BinaryWriter& w) { w.WriteBool(true); }, Hex("01"),
         [](BinaryReader& r) { return r.ReadBool(); }},
        {"bool false", [](BinaryWriter& w) { w.WriteBool(false); }, Hex("00"),
         [](BinaryReader& r) { return !r.ReadBool(); }},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryWriter writer;
        c.write(writer);
        EXPECT_EQ(writer.Bytes(), c.expected);
        BinaryReader reader(writer.Bytes());
        EXPECT_TRUE(c.readsBack(reader));
        // Nothing left over means the read took exactly as many bytes as the write produced, so a
        // following field would start at the right place.
        EXPECT_EQ(reader.Remaining(), 0u);
    }
}

// A reader that compared the byte with 1 would fail on 02 at once. Four reads over four bytes also
// show that a bool takes one byte.
TEST(BinaryStreamTest, AnyNonZeroByteReadsAsTrue) {
    const std::string bytes = Hex("02 FF 80 00");
    BinaryReader reader(bytes);
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_FALSE(reader.ReadBool());
}

// The low seven bits come first, and the high bit says that another byte follows. For 300 the low
// bits are 44 (2C), stored as AC, and 300 >> 7 leaves 02. The other lengths sit at the edges where
// the prefix grows: 127 and 128, 16383 and 16384, and 2097152, the first to need four bytes.
TEST(BinaryStreamTest, StringLengthIsSevenBitsPerByte) {
    struct Case {
        size_t length;
        std::string prefix;
    };
    const Case cases[] = {
        {0, Hex("00")},      {1, Hex("01")},        {127, Hex("7F")},         {128, Hex("80 01")},
        {300, Hex("AC 02")}, {16383, Hex("FF 7F")}, {16384, Hex("80 80 01")}, {2097152, Hex("80 80 80 01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'a');
        BinaryWriter writer;
        writer.WriteString(text);
        // The total size fixes how wide the prefix is, so the comparison below covers all of it
        // and no stray byte can hide after the text.
        ASSERT_EQ(writer.Bytes().size(), c.prefix.size() + c.length);
        EXPECT_EQ(writer.Bytes().substr(0, c.prefix.size()), c.prefix);
        BinaryReader reader(writer.Bytes());
        EXPECT_EQ(reader.ReadString(), text);
        EXPECT_EQ(reader.Remaining(), 0u);
    }
}

TEST(BinaryStreamTest, ChineseTextIsCountedInUtf8Bytes) {
    const std::string name = "极速车神";  // four characters, twelve bytes
    BinaryWriter writer;
    writer.WriteString(name);
    // The prefix is 0C, twelve, because the length counts bytes; a count of characters would give
    // 04.
    EXPECT_EQ(writer.Bytes(), Hex("0C") + name);

    // 44 characters of 3 bytes: 132 bytes, which needs the two-byte length form.
    std::string longName;
    for (int i = 0; i < 22; ++i) longName += "赛车";
    ASSERT_EQ(longName.size(), 132u);
    BinaryWriter longWriter;
    longWriter.WriteString(longName);
    // The int behind the string reads back as 7 only if ReadString stops exactly after its 132
    // bytes.
    longWriter.WriteInt(7);
    // 132 is 4 in the low seven bits plus one 128, hence 84 and 01.
    EXPECT_EQ(longWriter.Bytes().substr(0, 2), Hex("84 01"));

    BinaryReader reader(longWriter.Bytes());
    EXPECT_EQ(reader.ReadString(), longName);
    EXPECT_EQ(reader.ReadInt(), 7);
}

// In the string cases the length can be readable while the text is cut short: 05 announces five
// bytes and only three follow. The position must still be 0 afterwards, so a failed ReadString may
// not leave the length consumed.
TEST(BinaryStreamTest, ShortInputIsAnErrorAndNothingIsConsumed) {
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(BinaryReader&)> read;
    };
    const Case cases[] = {
        {"empty int", "", [](BinaryReader& r) { r.ReadInt(); }},
        {"3-byte int", Hex("01 02 03"), [](BinaryReader& r) { r.ReadInt(); }},
        {"7-byte int64", Hex("01 02 03 04 05 06 07"), [](BinaryReader& r) { r.ReadInt64(); }},
        {"2-byte float", Hex("00 00"), [](BinaryReader& r) { r.ReadFloat(); }},
        {"empty bool", "", [](BinaryReader& r) { r.ReadBool(); }},
        {"no string length", "", [](BinaryReader& r) { r.ReadString(); }},
        {"unfinished length", Hex("80 80"), [](BinaryReader& r) { r.ReadString(); }},
        {"string shorter than its length", Hex("05 61 62 63"), [](BinaryReader& r) { r.ReadString(); }},
        {"long length, few bytes", Hex("84 01") + std::string(131, 'x'), [](BinaryReader& r) { r.ReadString(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryReader reader(c.bytes);
        EXPECT_THROW(c.read(reader), SaveFormatError);
        EXPECT_EQ(reader.Position(), 0u);
    }
}

// Reading too far here would not crash, since the bytes exist in the buffer. It would quietly
// return 42 or "hello", so the exception is what proves that the bounds are kept.
TEST(BinaryStreamTest, ReaderNeverLooksPastItsView) {
    // The view ends inside a buffer that goes on: the bytes after it must not be read as part of the value.
    const std::string buffer = Hex("2A 00 00 00 05 68 65 6C 6C 6F");
    BinaryReader ints(std::string_view(buffer).substr(0, 3));
    EXPECT_THROW(ints.ReadInt(), SaveFormatError);

    // This view holds the length 05 and only three of the five letters.
    BinaryReader strings(std::string_view(buffer).substr(4, 4));
    EXPECT_THROW(strings.ReadString(), SaveFormatError);
}

// A length has at most five bytes and must fit a signed 32-bit int. Four FF bytes supply 28 set
// bits; a fifth byte of 07 makes 2^31 - 1, while 0F makes 2^32 - 1, which is too large. The last
// row is a legal length that fails because no text follows it.
TEST(BinaryStreamTest, MalformedLengthsAreErrors) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"six length bytes", Hex("80 80 80 80 80 00")},
        {"five bytes, high bit still set", Hex("FF FF FF FF FF")},
        {"above 2^31 - 1", Hex("FF FF FF FF 0F")},
        {"2^31 - 1 with nothing after it", Hex("FF FF FF FF 07")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryReader reader(c.bytes);
        EXPECT_THROW(reader.ReadString(), SaveFormatError);
        EXPECT_EQ(reader.Position(), 0u);
    }
}

// The writer is expected to accept malformed text without complaint, so the check under test is
// the one in ReadString. IsValidUtf8 is also tested directly, so that a failure shows which of the
// two went wrong.
TEST(BinaryStreamTest, TextThatIsNotUtf8IsAnError) {
    const std::string bad[] = {
        Hex("C0 AF"),        // overlong '/'
        Hex("ED A0 80"),     // a surrogate half
        Hex("E6 9E"),        // cut inside a character
        Hex("FF"),           // never valid
        Hex("80"),           // a continuation byte on its own
        Hex("F4 90 80 80"),  // above U+10FFFF
    };
    for (const std::string& text : bad) {
        // PrintToString escapes bytes that cannot be printed, which keeps the trace readable for
        // these strings.
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_FALSE(IsValidUtf8(text));
        BinaryWriter writer;
        writer.WriteString(text);
        BinaryReader reader(writer.Bytes());
        EXPECT_THROW(reader.ReadString(), SaveFormatError);
    }
    EXPECT_TRUE(IsValidUtf8("plain ASCII"));
    EXPECT_TRUE(IsValidUtf8("极速 é 🏁"));
}

// The argument of ReadCount is the size of one entry in bytes. A count is accepted only if that
// many entries can still follow it, so a damaged count is caught before anyone loops over it.
TEST(BinaryStreamTest, EntryCountsMustBeNonNegativeAndFit) {
    {
        // As a signed int these bytes are -1.
        const std::string bytes = Hex("FF FF FF FF");
        BinaryReader reader(bytes);
        EXPECT_THROW(reader.ReadCount(8), SaveFormatError);
    }
    {
        // Two entries of 8 bytes announced, only 15 bytes follow.
        const std::string bytes = Hex("02 00 00 00") + std::string(15, '\0');
        BinaryReader reader(bytes);
        EXPECT_THROW(reader.ReadCount(8), SaveFormatError);
        // The four bytes of the count were there to read, yet a refused count leaves them
        // unconsumed.
        EXPECT_EQ(reader.Position(), 0u);
    }
    {
        // Two entries of 8 bytes need 16, exactly what follows, so the limit itself is allowed.
        const std::string bytes = Hex("02 00 00 00") + std::string(16, '\0');
        BinaryReader reader(bytes);
        EXPECT_EQ(reader.ReadCount(8), 2);
    }
}

}  // namespace
}  // namespace cargame
