/*
 * Checks that a record described by a field list has the same bytes as one written by hand, and
 * that damaged bytes are refused. Mixed names its fields once, in Wire, and WireFields turns that
 * into Serialize and Deserialize. The tests write the record from Sample, then read it back whole,
 * cut short or altered. A reader that has failed once stays failed and keeps its first error, so
 * it is enough to look at it after the last read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/ArgCodec.h"
#include "engine/net/WireStream.h"

using namespace Engine;
using namespace Engine::Net;
using Bytes = std::vector<uint8_t>;

namespace {

// A nested record needs only a Wire method, not the WireFields base.
struct Inner {
    Vector2 at;
    int count = 0;
    template <class S>
    void Wire(S& s) {
        s(at);
        s(count);
    }
    bool operator==(const Inner&) const = default;
};

// Every kind of field: a fixed-width run, packed ints, a string, a string
// array and a nested record.
struct Mixed : WireFields<Mixed> {
    enum class Kind : int32_t { A = 0, B = 7 };
    Kind kind = Kind::A;
    bool flag = false;
    float speed = 0;
    Quaternion turn;
    int round = 0;
    uint32_t big = 0;
    std::string name;
    std::vector<std::string> tags;
    Inner inner;

    template <class S>
    void Wire(S& s) {
        // The order here is the wire format for writing and reading alike, so moving a field
        // changes the bytes. The kind fills bytes 0 to 3 and the flag byte 4, which a test below
        // relies on.
        s(kind, flag, speed, turn);
        s(round, big, name, tags, inner);
    }
    bool operator==(const Mixed&) const = default;
};

// The values reach past the easy cases: a negative int, a number above 16 bits, text outside ASCII
// and an empty string inside the array.
Mixed Sample() {
    Mixed m;
    m.kind = Mixed::Kind::B;
    m.flag = true;
    m.speed = 41.25f;
    m.turn = {0, 0.5f, 0, 0.75f};
    m.round = -2;
    m.big = 70000;
    m.name = "한 ball";
    m.tags = {"a", ""};
    m.inner = {{1, -1}, 300};
    return m;
}

TEST(WireStream, FieldListWritesTheSameBytesAsThePrimitivesInOrder) {
    Mixed m = Sample();
    NetworkWriter byList;
    m.Serialize(byList);
    NetworkWriter byHand;
    byHand.WriteEnum(m.kind);
    byHand.WriteBool(m.flag);
    byHand.WriteFloat(m.speed);
    byHand.WriteQuaternion(m.turn);
    byHand.WriteInt(m.round);
    byHand.WritePackedUInt32(m.big);
    byHand.WriteString(m.name);
    byHand.WriteStringArray(m.tags);
    byHand.WriteVector2(m.inner.at);
    byHand.WriteInt(m.inner.count);
    ASSERT_TRUE(byList.Ok());
    EXPECT_EQ(byList.Data(), byHand.Data());
    // WireSize has to agree with the bytes really written.
    EXPECT_EQ(WireSize(m), byList.Size());

    NetworkReader r(byList.Data().data(), byList.Size());
    Mixed back;
    back.Deserialize(r);
    // ExpectEnd makes sure no bytes are left over, which comparing the fields alone would miss.
    EXPECT_TRUE(r.ExpectEnd()) << r.Error();
    EXPECT_EQ(back, m);
}

TEST(WireStream, EveryCutOfARecordFailsToRead) {
    NetworkWriter w;
    Sample().Serialize(w);
    const Bytes bytes = w.Data();
    // Tries each shorter length from zero up to one byte missing, so no field may quietly keep its
    // default when its bytes run out.
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        NetworkReader r(bytes.data(), n);
        Mixed back;
        back.Deserialize(r);
        EXPECT_TRUE(r.Failed());
        EXPECT_FALSE(r.Error().empty());
    }
}

TEST(WireStream, ABadFlagInsideAFixedRunRefusesTheRecord) {
    NetworkWriter w;
    Sample().Serialize(w);
    Bytes bytes = w.Data();
    bytes[4] = 2;  // the flag after the 32-bit kind
    NetworkReader r(bytes.data(), bytes.size());
    Mixed back;
    back.Deserialize(r);
    EXPECT_TRUE(r.Failed());
    EXPECT_NE(r.Error().find("neither 0 nor 1"), std::string::npos) << r.Error();

    // The same refusal for a flag read alone, and for arguments read as one run.
    const Bytes args = {0x00, 0x00, 0x80, 0x3F, 0x02};  // 1.0f, then flag byte 2
    NetworkReader call(args.data(), args.size());
    ArgList<float, bool>::Read(call);
    EXPECT_TRUE(call.Failed());
    EXPECT_NE(call.Error().find("neither 0 nor 1"), std::string::npos) << call.Error();
}

TEST(WireStream, AFailedReaderReadsNothingFurther) {
    const Bytes bytes = {0xFC, 0x01, 0x02, 0x03};  // a 64-bit lead byte
    NetworkReader r(bytes.data(), bytes.size());
    int round = 5;
    float speed = 1;
    // The lead byte promises eight more bytes and three follow, so the read fails without moving
    // the position.
    WireRead{r}(round);
    std::string first = r.Error();
    // Four bytes would be enough for the float, so only the remembered failure stops this read.
    WireRead{r}(speed, round);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Error(), first);
    EXPECT_EQ(r.Position(), 0u);
}

TEST(WireStream, MessagesLongerThanTheInlineBytesGrowAndCopyWhole) {
    Mixed m = Sample();
    // The name and the forty tags alone come to 300 + 120 = 420 bytes, before any lengths.
    m.name = std::string(300, 'x');
    m.tags.assign(40, "tag");
    NetworkWriter w;
    m.Serialize(w);
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.Size(), WireSize(m));
    // Copied after the writer has grown, so the copy must take over the grown contents too.
    NetworkWriter copy(w);
    EXPECT_EQ(copy.Data(), w.Data());
    NetworkReader r(copy.Data().data(), copy.Size());
    Mixed back;
    back.Deserialize(r);
    EXPECT_TRUE(r.ExpectEnd()) << r.Error();
    EXPECT_EQ(back, m);
}

}  // namespace
