#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/ArgCodec.h"
#include "engine/net/MessageEnvelope.h"
#include "engine/net/MessageId.h"

using namespace Engine;
using namespace Engine::Net;
using Bytes = std::vector<uint8_t>;

namespace {

// The shape of the golfer's shot record: enum, flag and six floats, 29 bytes.
struct ShotRecord {
    enum class Flight : int32_t { None, Strait, Push, Pull, Draw, Fade, Hook, Slice };
    Flight flightType = Flight::None;
    bool isPerfect = false;
    Vector3 velocity;
    float forceX = 0, forceY = 0, forceZ = 0;

    void Serialize(NetworkWriter& w) const {
        w.WriteEnum(flightType);
        w.WriteBool(isPerfect);
        w.WriteVector3(velocity);
        w.WriteFloat(forceX);
        w.WriteFloat(forceY);
        w.WriteFloat(forceZ);
    }
    void Deserialize(NetworkReader& r) {
        flightType = r.ReadEnum<Flight>();
        isPerfect = r.ReadBool();
        velocity = r.ReadVector3();
        forceX = r.ReadFloat();
        forceY = r.ReadFloat();
        forceZ = r.ReadFloat();
    }
};

template <class... Args>
Bytes Call(MessageType kind, uint32_t id, uint32_t netId, const Args&... args) {
    NetworkWriter a;
    ArgList<Args...>::Write(a, args...);
    NetworkWriter w;
    EXPECT_TRUE(MessageEnvelope::WriteCall(w, kind, id, netId, a.Data()));
    return w.Data();
}

TEST(MessageEnvelope, CommandWithFloatArgumentGoldenBytes) {
    Bytes got =
        Call(MessageType::Command, MessageId::Command("InputControl", "CmdCameraRotate"), 3, 0.5f);
    EXPECT_EQ(got, (Bytes{0x0A, 0x00, 0x05, 0x00,        // length 10, command
                          0xFB, 0x13, 0xE9, 0x0D, 0xE0,  // id 0xe00de913 in five bytes
                          0x03,                          // network id 3
                          0x00, 0x00, 0x00, 0x3F}));     // 0.5f
}

TEST(MessageEnvelope, CommandWithSmallIntArgumentGoldenBytes) {
    // An emoticon id of 0..240 costs one byte.
    Bytes got = Call(MessageType::Command, 0x2AE29E84u, 1, 5);
    EXPECT_EQ(got, (Bytes{0x07, 0x00, 0x05, 0x00, 0xFB, 0x84, 0x9E, 0xE2, 0x2A, 0x01, 0x05}));
}

TEST(MessageEnvelope, RemoteCallWithStringArgumentGoldenBytes) {
    Bytes got = Call(MessageType::Rpc, MessageId::Rpc("Player", "RpcSetBallAbility"), 300,
                     std::string("ball_07"));
    EXPECT_EQ(got, (Bytes{0x10, 0x00, 0x02, 0x00,        // length 16, remote call
                          0xFB, 0x60, 0xC3, 0xEE, 0x85,  // 0x85EEC360
                          0xF1, 0x3C,                    // network id 300
                          0x07, 0x00, 'b',  'a',  'l',  'l', '_', '0', '7'}));
}

TEST(MessageEnvelope, RemoteCallWithoutArgumentsIsIdAndObjectOnly) {
    Bytes got = Call(MessageType::Rpc, MessageId::Rpc("Player", "RpcOnTimeOut"), 2);
    EXPECT_EQ(got, (Bytes{0x06, 0x00, 0x02, 0x00, 0xFB, 0x0B, 0x69, 0x58, 0xA4, 0x02}));
}

TEST(MessageEnvelope, ShotRecordTravelsIn29Bytes) {
    ShotRecord shot;
    shot.flightType = ShotRecord::Flight::Draw;
    shot.isPerfect = true;
    shot.velocity = {1.f, 2.f, -3.f};
    shot.forceX = 0.25f;
    Bytes got =
        Call(MessageType::Command, MessageId::Command("Golfer", "CmdDoShootingBall"), 4, shot);
    ASSERT_EQ(got.size(), 4u + 5u + 1u + 29u);
    EXPECT_EQ(got[0], 35);
    EXPECT_EQ((Bytes(got.begin() + 10, got.begin() + 15)), (Bytes{0x04, 0, 0, 0, 0x01}));

    NetworkReader packet(got.data(), got.size());
    uint16_t type = 0;
    std::span<const uint8_t> payload;
    ASSERT_TRUE(MessageEnvelope::Read(packet, type, payload));
    MessageEnvelope::Call call;
    ASSERT_TRUE(MessageEnvelope::ReadCall(payload, call));
    EXPECT_EQ(call.messageId, 0x359468fcu);
    EXPECT_EQ(call.netId, 4u);
    NetworkReader args(call.args);
    auto [back] = ArgList<ShotRecord>::Read(args);
    EXPECT_TRUE(args.ExpectEnd());
    EXPECT_EQ(back.flightType, ShotRecord::Flight::Draw);
    EXPECT_TRUE(back.isPerfect);
    EXPECT_EQ(back.velocity, (Vector3{1.f, 2.f, -3.f}));
    EXPECT_EQ(back.forceX, 0.25f);
}

// A record of fixed-width fields only, one nested: its message is written in one run.
struct Aim : WireFields<Aim> {
    ShotRecord::Flight flight = ShotRecord::Flight::Hook;
    Vector2 at{-1.5f, 2.25f};
    template <class S>
    constexpr void Wire(S& s) {
        s(flight, at);
    }
};
struct AimedShot : WireFields<AimedShot> {
    bool perfect = true;
    Aim aim;
    float force = 7.5f;
    template <class S>
    constexpr void Wire(S& s) {
        s(perfect, aim, force);
    }
};

static_assert(FixedRunBytes<AimedShot>() == 17);
static_assert(FixedRunBytes<std::string>() == 0 && FixedRunBytes<int>() == 0);

// Arguments encoded in place frame the same bytes as arguments encoded apart,
// fixed-width or not, for ids of every packed width and wherever the message
// starts in the writer (at its front, after other messages, past its inline room).
TEST(MessageEnvelope, ArgumentsEncodedInPlaceFrameTheSameBytes) {
    const uint32_t ids[] = {0, 240, 241, 2287, 2288, 67823, 67824, (1u << 24) - 1, 1u << 24,
                            0xFFFFFFFFu};
    const size_t leads[] = {0, 3, 126};
    for (uint32_t id : ids)
        for (size_t lead : leads) {
            SCOPED_TRACE(testing::Message() << "id " << id << " after " << lead << " bytes");
            const uint32_t netId = id ^ 0x5A5A5A5Au;
            auto framed = [&](auto write, const Bytes& call) {
                NetworkWriter w;
                Bytes before(lead, 0xAB);
                w.WriteBytes(before.data(), before.size());
                EXPECT_TRUE(write(w));
                Bytes expected = before;
                expected.insert(expected.end(), call.begin(), call.end());
                EXPECT_EQ(w.Data(), expected);
            };
            framed([&](NetworkWriter& w) {
                return MessageEnvelope::WriteCallArgs<int, float>(w, MessageType::Rpc, id, netId,
                                                                  300, 0.5f);
            }, Call(MessageType::Rpc, id, netId, 300, 0.5f));
            framed([&](NetworkWriter& w) {
                return MessageEnvelope::WriteCallArgs<AimedShot, bool>(w, MessageType::Command, id,
                                                                       netId, AimedShot{}, true);
            }, Call(MessageType::Command, id, netId, AimedShot{}, true));
            framed([&](NetworkWriter& w) {
                return MessageEnvelope::WriteCallArgs<>(w, MessageType::Rpc, id, netId);
            }, Call(MessageType::Rpc, id, netId));
        }
}

TEST(MessageEnvelope, SeveralMessagesShareAPacket) {
    Bytes packet = Call(MessageType::Command, 7, 1, 1);
    Bytes second = Call(MessageType::Rpc, 8, 2, std::string("x"));
    packet.insert(packet.end(), second.begin(), second.end());

    NetworkReader r(packet.data(), packet.size());
    uint16_t type;
    std::span<const uint8_t> payload;
    ASSERT_TRUE(MessageEnvelope::Read(r, type, payload));
    EXPECT_EQ(type, 5);
    ASSERT_TRUE(MessageEnvelope::Read(r, type, payload));
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(MessageEnvelope::Read(r, type, payload));
    EXPECT_TRUE(r.Ok());  // a clean end, not an error
}

TEST(MessageEnvelope, DamagedFramingIsReported) {
    const Bytes cases[] = {
        {0x01, 0x00, 0x05},              // header cut
        {0x09, 0x00, 0x05, 0x00, 0x01},  // length beyond the packet
        {0xFF, 0xFF, 0x02, 0x00},        // absurd length
    };
    for (const auto& b : cases) {
        NetworkReader r(b.data(), b.size());
        uint16_t type;
        std::span<const uint8_t> payload;
        EXPECT_FALSE(MessageEnvelope::Read(r, type, payload));
        EXPECT_TRUE(r.Failed());
    }
}

TEST(MessageEnvelope, CallWithCutIdsIsRejected) {
    const Bytes cases[] = {{}, {0xFB, 0x01, 0x02}, {0x05}, {0xFB, 1, 2, 3, 4, 0xF9, 0x00}};
    for (const auto& b : cases) {
        MessageEnvelope::Call call;
        std::string error;
        EXPECT_FALSE(MessageEnvelope::ReadCall(b, call, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(MessageEnvelope, PayloadOverSixteenBitsCannotBeFramed) {
    NetworkWriter w;
    size_t start = MessageEnvelope::Begin(w, MessageType::StateUpdate);
    std::vector<uint8_t> big(65536, 0);
    w.WriteBytes(big.data(), big.size());
    EXPECT_FALSE(MessageEnvelope::Finish(w, start));
    EXPECT_TRUE(w.Failed());

    NetworkWriter fits;
    start = MessageEnvelope::Begin(fits, MessageType::StateUpdate);
    fits.WriteBytes(big.data(), 65535);
    EXPECT_TRUE(MessageEnvelope::Finish(fits, start));
    EXPECT_EQ(fits.Data()[0], 0xFF);
    EXPECT_EQ(fits.Data()[1], 0xFF);
}

TEST(MessageEnvelope, ArgumentsOfWrongShapeFailToDecode) {
    // A string argument whose count runs past the message.
    Bytes args = {0x09, 0x00, 'a'};
    NetworkReader r(args.data(), args.size());
    ArgList<std::string>::Read(r);
    EXPECT_TRUE(r.Failed());
    // Extra bytes after the last argument.
    Bytes extra = {0x01, 0x02};
    NetworkReader r2(extra.data(), extra.size());
    ArgList<int>::Read(r2);
    EXPECT_FALSE(r2.ExpectEnd());
}

}  // namespace
