/*
 * Pins the byte format of network messages by comparing NetworkWriter output with bytes written
 * out by hand and feeding such bytes to NetworkReader. Besides good values, the tests cover cut,
 * oversized and malformed input. A failed read returns a default value and marks the reader, so
 * callers check Failed or ExpectEnd after reading rather than the value itself. Changing an
 * expected byte here means changing what peers must agree on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

using namespace Engine;
using namespace Engine::Net;
using Bytes = std::vector<uint8_t>;

namespace {

// Up to 240 a value is its own single byte. Up to 2287 the lead is 241 + (v - 240) / 256 and the
// remainder follows: 496 gives 256, so F2 00. Up to 67823, F9 leads v - 2288 with the high byte
// first. Above that, FA leads three bytes and FB four, low byte first. Negative ints have the top
// bit set, so they take five bytes.
struct PackedCase {
    int64_t value;  // written as the 32-bit pattern of an int
    Bytes bytes;
};

// Both sides of every band boundary, the top of the range and negative ints.
const PackedCase kPacked[] = {
    {0, {0x00}},
    {1, {0x01}},
    {240, {0xF0}},
    {241, {0xF1, 0x01}},
    {255, {0xF1, 0x0F}},
    {496, {0xF2, 0x00}},
    {2287, {0xF8, 0xFF}},
    {2288, {0xF9, 0x00, 0x00}},
    {2289, {0xF9, 0x00, 0x01}},
    {67823, {0xF9, 0xFF, 0xFF}},
    {67824, {0xFA, 0xF0, 0x08, 0x01}},
    {16777215, {0xFA, 0xFF, 0xFF, 0xFF}},
    {16777216, {0xFB, 0x00, 0x00, 0x00, 0x01}},
    {INT_MAX, {0xFB, 0xFF, 0xFF, 0xFF, 0x7F}},
    {-1, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
    {-2, {0xFB, 0xFE, 0xFF, 0xFF, 0xFF}},
    {INT_MIN, {0xFB, 0x00, 0x00, 0x00, 0x80}},
};

TEST(NetworkEncoding, PackedIntBandsMatchGoldenBytes) {
    for (const auto& c : kPacked) {
        SCOPED_TRACE(c.value);
        NetworkWriter w;
        w.WriteInt(static_cast<int>(c.value));
        EXPECT_EQ(w.Data(), c.bytes);

        // Reads the expected bytes, not the writer's output, so that the same mistake on both
        // sides cannot cancel out.
        NetworkReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.ReadInt(), static_cast<int>(c.value));
        EXPECT_TRUE(r.ExpectEnd()) << r.Error();
    }
}

TEST(NetworkEncoding, PackedIntTruncatedAtEveryLengthFails) {
    for (const auto& c : kPacked) {
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            SCOPED_TRACE(std::to_string(c.value) + " cut to " + std::to_string(n));
            NetworkReader r(c.bytes.data(), n);
            // No part of a cut value leaks out. As 0 is also a valid value, only Failed tells the
            // two apart.
            EXPECT_EQ(r.ReadInt(), 0);
            EXPECT_TRUE(r.Failed());
            EXPECT_NE(r.Error().find("truncated"), std::string::npos);
        }
    }
}

TEST(NetworkEncoding, PackedLeadBytesAbove251AreRejected) {
    for (int lead = 252; lead <= 255; ++lead) {
        // Eight bytes follow the lead, so the failure comes from the lead byte and not from a
        // short buffer.
        Bytes b = {static_cast<uint8_t>(lead), 0, 0, 0, 0, 0, 0, 0, 0};
        NetworkReader r(b.data(), b.size());
        r.ReadPackedUInt32();
        EXPECT_TRUE(r.Failed()) << lead;
    }
}

TEST(NetworkEncoding, FixedWidthValuesAreLittleEndian) {
    enum class Kind : int32_t { A = 0, B = 7, Neg = -3 };
    NetworkWriter w;
    w.WriteEnum(Kind::B);
    w.WriteEnum(Kind::Neg);
    w.WriteFloat(1.0f);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteUInt16(0x1234);
    // Enums take four fixed bytes and are not packed: 7 is 07 00 00 00 and -3 is FD FF FF FF. The
    // float 1.0 is 0x3F800000, sent low byte first.
    EXPECT_EQ(w.Data(), (Bytes{0x07, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x01,
                               0x00, 0x34, 0x12}));

    NetworkReader r(w.Data().data(), w.Size());
    EXPECT_EQ(r.ReadEnum<Kind>(), Kind::B);
    EXPECT_EQ(r.ReadEnum<Kind>(), Kind::Neg);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadUInt16(), 0x1234);
    EXPECT_TRUE(r.ExpectEnd());
}

TEST(NetworkEncoding, FlagOtherThanZeroOrOneIsMalformed) {
    Bytes b = {0x02};
    NetworkReader r(b.data(), b.size());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.Failed());
}

TEST(NetworkEncoding, StringsTravelAsByteCountAndUtf8) {
    NetworkWriter w;
    EXPECT_TRUE(w.WriteString("ab"));
    EXPECT_TRUE(w.WriteString(static_cast<const char*>(nullptr)));  // null goes as count 0
    EXPECT_TRUE(w.WriteString("\xED\x95\x9C"));                     // one Hangul syllable, 3 bytes
    EXPECT_EQ(w.Data(), (Bytes{0x02, 0x00, 'a', 'b', 0x00, 0x00, 0x03, 0x00, 0xED, 0x95, 0x9C}));

    NetworkReader r(w.Data().data(), w.Size());
    EXPECT_EQ(r.ReadString(), "ab");
    EXPECT_EQ(r.ReadString(), "");  // a null string arrives empty
    EXPECT_EQ(r.ReadString(), "\xED\x95\x9C");
    EXPECT_TRUE(r.ExpectEnd());
}

TEST(NetworkEncoding, StringLimitIsBelow32768Bytes) {
    NetworkWriter ok;
    EXPECT_TRUE(ok.WriteString(std::string(32767, 'x')));
    EXPECT_TRUE(ok.Ok());
    EXPECT_EQ(ok.Size(), 2u + 32767u);

    NetworkWriter tooLong;
    // The byte written first shows that a refused string leaves earlier output in place and no
    // stray count behind it.
    tooLong.WriteByte(9);
    EXPECT_FALSE(tooLong.WriteString(std::string(32768, 'x')));
    EXPECT_TRUE(tooLong.Failed());
    EXPECT_NE(tooLong.Error().find("too long"), std::string::npos);
    EXPECT_EQ(tooLong.Size(), 1u);  // nothing of the string was written

    // A count of 32,768 or more from a peer is refused the same way.
    Bytes b = {0x00, 0x80};
    // All 32,768 bytes are present, so the refusal is due to the count and not to missing data.
    b.resize(2 + 32768, 'x');
    NetworkReader r(b.data(), b.size());
    r.ReadString();
    EXPECT_TRUE(r.Failed());
}

TEST(NetworkEncoding, MalformedStringsAreRejected) {
    const Bytes cases[] = {
        {0x05, 0x00, 'a', 'b'},         // count beyond the message
        {0x01},                         // count itself cut
        {0x01, 0x00, 0xFF},             // not UTF-8
        {0x02, 0x00, 0xC0, 0x80},       // overlong NUL
        {0x03, 0x00, 0xED, 0xA0, 0x80}  // encoded surrogate
    };
    for (const auto& b : cases) {
        NetworkReader r(b.data(), b.size());
        EXPECT_EQ(r.ReadString(), "");
        EXPECT_TRUE(r.Failed());
    }
    NetworkWriter w;
    // The writer applies the UTF-8 rule too, so it refuses text that the reader would reject.
    EXPECT_FALSE(w.WriteString("\xFF"));
    EXPECT_TRUE(w.Failed());
}

TEST(NetworkEncoding, StringArrays) {
    NetworkWriter w;
    EXPECT_TRUE(w.WriteStringArray({"ball_01", "", "ball_02"}));
    EXPECT_TRUE(w.WriteStringArray({}));
    NetworkReader r(w.Data().data(), w.Size());
    EXPECT_EQ(r.ReadStringArray(), (std::vector<std::string>{"ball_01", "", "ball_02"}));
    EXPECT_TRUE(r.ReadStringArray().empty());
    EXPECT_TRUE(r.ExpectEnd());

    // A count that the rest of the message cannot hold fails before allocating.
    Bytes huge = {0xFF, 0xFF, 0x00, 0x00};
    // The count says 65,535 entries, each needing at least two bytes for its own length, but only
    // two bytes remain.
    NetworkReader bad(huge.data(), huge.size());
    EXPECT_TRUE(bad.ReadStringArray().empty());
    EXPECT_TRUE(bad.Failed());

    // One damaged entry fails the whole array.
    Bytes damaged = {0x02, 0x00, 0x01, 0x00, 'a', 0x09, 0x00, 'b'};
    // The first entry, "a", is sound; the second claims nine bytes where one is left. The entry
    // already read is dropped as well.
    NetworkReader bad2(damaged.data(), damaged.size());
    EXPECT_TRUE(bad2.ReadStringArray().empty());
    EXPECT_TRUE(bad2.Failed());
}

TEST(NetworkEncoding, AFailedReaderStaysFailedAndReturnsDefaults) {
    Bytes b = {0x01, 0x00, 0x00, 0x80, 0x3F};
    // Only one byte is offered, so the two-byte read fails. That byte is 0x01, so the 0 from
    // ReadByte below shows that a failed reader hands out nothing more.
    NetworkReader r(b.data(), 1);
    EXPECT_EQ(r.ReadUInt16(), 0);
    EXPECT_TRUE(r.Failed());
    std::string first = r.Error();
    // Later reads must not pick up bytes past the failure nor change the reason.
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_EQ(r.ReadVector3(), Vector3{});
    EXPECT_EQ(r.Error(), first);
    EXPECT_FALSE(r.ExpectEnd());
}

TEST(NetworkEncoding, TrailingBytesFailExpectEnd) {
    Bytes b = {0x01, 0x02};
    NetworkReader r(b.data(), b.size());
    EXPECT_EQ(r.ReadInt(), 1);
    // The int itself reads well; leftover bytes show up only when ExpectEnd is called.
    EXPECT_FALSE(r.ExpectEnd());
    EXPECT_NE(r.Error().find("trailing"), std::string::npos);
}

TEST(NetworkEncoding, VectorsAndRotationsAreFloatsInOrder) {
    NetworkWriter w;
    w.WriteVector2({1.5f, -2.f});
    w.WriteVector3({0.25f, 0.f, 3.f});
    w.WriteQuaternion({0.f, 0.5f, 0.f, 0.75f});
    // Nine floats of four bytes make 36, with no count or padding between the values. That is why
    // the Vector2 can be read back as two plain floats, x first.
    EXPECT_EQ(w.Size(), 4u * (2 + 3 + 4));
    NetworkReader r(w.Data().data(), w.Size());
    EXPECT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_EQ(r.ReadFloat(), -2.f);
    EXPECT_EQ(r.ReadVector3(), (Vector3{0.25f, 0.f, 3.f}));
    EXPECT_EQ(r.ReadQuaternion(), (Quaternion{0.f, 0.5f, 0.f, 0.75f}));
    EXPECT_TRUE(r.ExpectEnd());
}

TEST(NetworkEncoding, EmptyAndNullInputReadsFailCleanly) {
    NetworkReader r(nullptr, 10);  // a null buffer never claims a size
    EXPECT_EQ(r.Remaining(), 0u);
    r.ReadFloat();
    EXPECT_TRUE(r.Failed());
}

}  // namespace
