/*
 * Pins the bytes and message ids that two devices must agree on. One test looks up fixed ids in
 * the tables that GameManager, Golfer and Player register; the other two serialize a shot record
 * and a sync snapshot, check size and chosen bytes, and read them back. A changed id, field order
 * or field width breaks play between devices of different builds, and these tests catch it.
 */
#include <gtest/gtest.h>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "game/core/GameManager.h"
#include "game/core/Golfer.h"
#include "game/core/ShootingInfoSnapshot.h"
#include "game/core/SyncDataSnapshot.h"
#include "game/net/Player.h"

using namespace Engine::Net;
using namespace Vantor;

// The ids the peer expects, looked up in the tables the classes register
// (the headers also check the constants at compile time).
TEST(MatchProtocol, MessageTablesCarryTheFixedIds) {
    // Holds a reference to its table, so the three objects below have to outlive the case list.
    struct Case {
        const MessageTable& table;
        const char* name;
        uint32_t id;
        MessageKind kind;
    };
    GameManager gm;
    Golfer golfer;
    Player player;
    const Case cases[] = {
        {gm.Messages(), "CmdSetupNextTurn", 0x345c2df2u, MessageKind::Command},
        {gm.Messages(), "RpcEnterScene", 0x92d818c5u, MessageKind::Rpc},
        {gm.Messages(), "RpcOnStartUp", 0x7149856du, MessageKind::Rpc},
        {gm.Messages(), "RpcOnGameStartRequest", 0xce071c0fu, MessageKind::Rpc},
        {gm.Messages(), "RpcSetupNextTurn", 0xce8575dcu, MessageKind::Rpc},
        {gm.Messages(), "RpcStartRematch", 0x2aff5ca1u, MessageKind::Rpc},
        {gm.Messages(), "RpcOpenNextTurn", 0xdb2c966bu, MessageKind::Rpc},
        {golfer.Messages(), "CmdDoShootingBall", 0x359468fcu, MessageKind::Command},
        {golfer.Messages(), "RpcDoShootingBall", 0xe0941e52u, MessageKind::Rpc},
        {golfer.Messages(), "CmdSetShooting", 0x40204f76u, MessageKind::Command},
        {golfer.Messages(), "RpcSetShooting", 0xd4ee89e0u, MessageKind::Rpc},
        {golfer.Messages(), "CmdOnSyncDataRequest", 0x3eed1adcu, MessageKind::Command},
        {golfer.Messages(), "RpcOnSyncDataRequest", 0x91fc5dc6u, MessageKind::Rpc},
        {golfer.Messages(), "CmdSetGameEndRequest", 0x732fd099u, MessageKind::Command},
        {golfer.Messages(), "RpcSetGameEndReqeust", 0xc63809a3u, MessageKind::Rpc},
        {golfer.Messages(), "CmdOnLoadPlayFabSyncData", 0xb71dab64u, MessageKind::Command},
        {golfer.Messages(), "RpcOnLoadPlayFabSyncData", 0x999d694eu, MessageKind::Rpc},
        {golfer.Messages(), "CmdUpdateSyncData", 0x7945419du, MessageKind::Command},
        {golfer.Messages(), "RpcUpdateSyncData", 0x2444f6f3u, MessageKind::Rpc},
        {player.Messages(), "CmdSetReady", 0xBF0CA0C2u, MessageKind::Command},
        {player.Messages(), "CmdClearReady", 0x10570D77u, MessageKind::Command},
        {player.Messages(), "CmdClearRematchReady", 0xC32E22FDu, MessageKind::Command},
        {player.Messages(), "CmdClientReadyInGameScene", 0x7AF814FEu, MessageKind::Command},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looking up by id is the direction a received message takes; name and kind then show that
        // the id leads to the intended entry.
        const MessageTable::Entry* e = c.table.Find(c.id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->name, c.name);
        EXPECT_EQ(e->kind, c.kind);
    }
    // The rows above name all seven messages of GameManager and all twelve of Golfer, so one added
    // without a row fails here. Player is only sampled and gets no such check.
    EXPECT_EQ(gm.Messages().size(), 7u);
    EXPECT_EQ(golfer.Messages().size(), 12u);
}

// The 29 bytes are 4 for the flight type, 1 for the perfect flag and 24 for the rest, the size of
// six floats. No field is packed, so the size does not depend on the values.
TEST(MatchProtocol, ShotRecordIs29BytesInDeclaredOrder) {
    ShootingInfoSnapshot s;
    s.flightType = EBallFlightType::Slice;
    s.isPerfect = true;
    s.velocityX = 1.5f;
    s.forceZ = -0.25f;
    NetworkWriter w;
    s.Serialize(w);
    ASSERT_EQ(w.Size(), 29u);
    const auto& b = w.Data();
    // Slice goes out as the int32 7, low byte first, followed by the flag as a single byte 1.
    EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.begin() + 5)),
              (std::vector<uint8_t>{7, 0, 0, 0, 1}));
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 5, b.begin() + 9)),
              (std::vector<uint8_t>{0x00, 0x00, 0xC0, 0x3F}));  // 1.5f little-endian
    NetworkReader r(b.data(), b.size());
    ShootingInfoSnapshot back;
    back.Deserialize(r);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(back, s);

    // A cut record fails to read.
    NetworkReader cut(b.data(), 20);
    // The reader gets 20 of 29 bytes and runs out inside the record. Failure shows on the reader,
    // not as a return value, so a caller has to ask it before using the fields.
    ShootingInfoSnapshot partial;
    partial.Deserialize(cut);
    EXPECT_TRUE(cut.Failed());
}

TEST(MatchProtocol, SyncSnapshotRoundTripsWithPackedCounters) {
    // Round and golfer id are small enough for the one-byte packed form, which holds up to 240;
    // larger values would lengthen the record and shift what follows.
    SyncDataSnapshot s;
    s.gameState = EGameState::Shooting;
    s.round = 3;
    s.currentGolfId = 1;
    s.ballItemId = "ball_07";
    s.ballState = EBallState::Land;
    s.ballPosZ = 120.5f;
    s.camState = ECameraState::BaseChase;
    s.camRotW = 1;
    s.camWantedPosY = 4;
    NetworkWriter w;
    s.Serialize(w);
    // int32 state, one byte each for round and golfer, 2 + 7 for the id, int32
    // ball state, 7 floats, int32 camera state, 13 floats.
    EXPECT_EQ(w.Size(), 4u + 1 + 1 + 9 + 4 + 28 + 4 + 52);
    // The state fills bytes 0 to 3, which puts the round at 4 and the golfer at 5.
    EXPECT_EQ(w.Data()[4], 3);
    EXPECT_EQ(w.Data()[5], 1);
    NetworkReader r(w.Data().data(), w.Size());
    SyncDataSnapshot back;
    back.Deserialize(r);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(back, s);
}
