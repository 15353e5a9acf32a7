/*
 * Pins the wire format of the Player class down to single bytes: message ids and kinds, the
 * envelope around a call, the item and profile records, and the synchronised state. Expected byte
 * lists are written out by hand and compared with what the writers produce, so a matching mistake
 * in writer and reader can't hide behind a successful round trip. The records are then read back
 * as well, and the item record also from a cut buffer.
 */
#include <gtest/gtest.h>

#include "engine/net/MessageEnvelope.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "game/net/Player.h"

using namespace Engine::Net;
using namespace Vantor;

namespace {

using Bytes = std::vector<uint8_t>;

// Every participant message under the id and kind the other device expects.
TEST(ParticipantProtocol, EveryMessageHasItsFixedIdAndKind) {
    // The kind has no column, because it is derived from the name's prefix below.
    struct Case {
        const char* name;
        uint32_t id;
    };
    const Case cases[] = {
        {"CmdClientReadyInGameScene", 0x7AF814FE},
        {"CmdSetReady", 0xBF0CA0C2},
        {"CmdClearReady", 0x10570D77},
        {"CmdSetRematchReady", 0xCA955552},
        {"CmdClearRematchReady", 0xC32E22FD},
        {"CmdShowRematchUI", 0xF043C948},
        {"RpcShowRematchUI", 0x8A6D1132},
        {"CmdShowEmoticon", 0x2AE29E84},
        {"RpcShowEmoticon", 0x2FDBB15A},
        {"CmdSendHasItemInfo", 0xE63FDCF2},
        {"RpcSendHasItemInfo", 0x9B36D25C},
        {"CmdShowBallList", 0x72D7F33B},
        {"RpcShowBallList", 0x77D10611},
        {"CmdHideBallList", 0xC722E080},
        {"RpcHideBallList", 0xCC1BF356},
        {"CmdSetBallAbility", 0xDAEF0E0A},
        {"RpcSetBallAbility", 0x85EEC360},
        {"CmdSetRemoveUseBall", 0x27901F21},
        {"RpcSetRemoveUseBall", 0x1177D6F7},
        {"CmdReciveProfileInfo", 0x3AEA114E},
        {"RpcReciveProfileInfo", 0x8DF95438},
        {"RpcSetMatchTeeName", 0xDFE368A5},
        {"CmdSetSceneChangeReady", 0xEA0C8328},
        {"RpcStartSceneChanged", 0xB3B1DBB3},
        {"RpcSetRematchRequest", 0xCE8D8168},
        {"CmdShowRematchRequestPopup", 0x7CA01131},
        {"RpcShowRematchRequestPopup", 0xBE27FC9B},
        {"CmdSetAllInEntryFee", 0x3DA41299},
        {"RpcSetAllInEntryFee", 0x278BCA6F},
        {"CmdOnCoinEmpty", 0x2D01E81C},
        {"RpcOnCoinEmpty", 0xC1D02286},
        {"RpcOnTimeOut", 0xA458690B},
    };
    Player player;
    const MessageTable& table = player.Messages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageTable::Entry* e = table.Find(c.id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->name, c.name);
        EXPECT_EQ(e->className, "Player");
        // "CmdOnCoinEmpty" must be a Command and "RpcOnCoinEmpty" an Rpc; a name without the Cmd
        // prefix counts as Rpc.
        EXPECT_EQ(e->kind, std::string_view(c.name).starts_with("Cmd") ? MessageKind::Command
                                                                       : MessageKind::Rpc);
    }
    // Makes the list complete in both directions: a message registered without a row here changes
    // the table's size and fails.
    EXPECT_EQ(table.size(), std::size(cases));
}

// The envelope: length and type, the id as five bytes, the object, the arguments.
TEST(ParticipantProtocol, AnEmoticonTravelsInOneEnvelopeWithItsIdInOneByte) {
    struct Case {
        int emoticon;
        Bytes argument;
    };
    // The packed form holds values up to 240 in one byte. From 241 on it takes two: 241 + (241 -
    // 240) / 256 = 241, then the remainder 1.
    const Case cases[] = {{0, {0}}, {7, {7}}, {240, {240}}, {241, {241, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emoticon);
        NetworkWriter w;
        ASSERT_TRUE(MessageEnvelope::WriteCallArgs<int>(w, MessageType::Command, 0x2AE29E84u, 3,
                                                        c.emoticon));
        // Two bytes of length, two of type, then 251, which announces a four-byte value, the id
        // with its low byte first, and object 3. The leading zero is filled in below.
        Bytes expected = {0, 0, 5, 0, 251, 0x84, 0x9E, 0xE2, 0x2A, 3};
        expected.insert(expected.end(), c.argument.begin(), c.argument.end());
        // The length leaves out its own two bytes and the type's two: with a one-byte argument 11
        // - 4 = 7, with the two-byte one 8.
        expected[0] = static_cast<uint8_t>(expected.size() - 4);
        EXPECT_EQ(w.Data(), expected);
    }
}

TEST(ParticipantProtocol, TheItemRecordTravelsFieldByFieldAndAnEmptyListArrivesEmpty) {
    Player::UsedItemData d;
    d._avatarId = "a";
    d._golfTeeId = "";
    d._driverId = "drv";
    d._driverLevel = "4";
    d._ballItemIds = {"b1", "", "b3"};  // an empty inventory position stays in place
    d._ballId = "b1";
    NetworkWriter w;
    d.Serialize(w);
    // A string is its length in two bytes, low byte first, then its characters; an empty one is
    // just 0, 0. The list starts with its count, 3, 0, and its empty middle entry still takes two
    // bytes, so the third ball keeps its position.
    const Bytes expected = {1, 0, 'a', 0,   0, 3, 0, 'd', 'r', 'v', 1, 0, '4', 3,  0,
                            2, 0, 'b', '1', 0, 0, 2, 0,   'b', '3', 2, 0, 'b', '1'};
    EXPECT_EQ(w.Data(), expected);
    NetworkReader r(w.Data().data(), w.Size());
    Player::UsedItemData back;
    back.Deserialize(r);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(back, d);

    Player::UsedItemData none;
    none._ballItemIds.clear();
    NetworkWriter e;
    none.Serialize(e);
    NetworkReader er(e.Data().data(), e.Size());
    Player::UsedItemData emptyBack;
    // An entry left over from before shows that reading replaces the list; a reader that merely
    // appended would keep it.
    emptyBack._ballItemIds = {"stale"};
    emptyBack.Deserialize(er);
    ASSERT_TRUE(er.Ok());
    EXPECT_TRUE(emptyBack._ballItemIds.empty());

    // A cut record fails to read.
    NetworkReader cut(w.Data().data(), 12);
    Player::UsedItemData partial;
    partial.Deserialize(cut);
    EXPECT_TRUE(cut.Failed());
}

TEST(ParticipantProtocol, TheProfileRecordPacksItsNumbersAndANegativeOneTakesFiveBytes) {
    ProfileSnapshot p;
    p.name = "Hana";
    p.score = 420;  // 241 + (420 - 240) / 256, (420 - 240) % 256
    p.coin = -1;
    p.gradeRankNumber = 3;
    p.countryCode = "KR";
    NetworkWriter w;
    p.Serialize(w);
    // The score takes 241, 180. The -1 is packed as the unsigned 0xFFFFFFFF, so 251 comes first
    // and four bytes of 255 follow. The rank 3 fits in one byte, and text fields left empty take
    // two zeros each.
    const Bytes expected = {0,   0,   4,   0,   'H', 'a', 'n', 'a', 0,   0, 241, 180, 251,
                            255, 255, 255, 255, 3,   2,   0,   'K', 'R', 0, 0,   0,   0};
    EXPECT_EQ(w.Data(), expected);
    NetworkReader r(w.Data().data(), w.Size());
    ProfileSnapshot back;
    back.Deserialize(r);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(back, p);
    // Reading checks only the format: the record arrives whole, and Refusal() is the separate step
    // that judges its values.
    EXPECT_TRUE(back.Refusal().has_value());  // coins below zero
}

// The participant's state: three flags and the index on first send, then the
// dirty mask and the changed values.
TEST(ParticipantProtocol, TheStateIsThreeFlagsAndTheIndexThenOnlyWhatChanged) {
    Player player;
    NetworkWriter first;
    player.OnSerialize(first, true);
    // The index 0 is packed into a single byte, hence four bytes in all.
    EXPECT_EQ(first.Data(), (Bytes{0, 0, 0, 0}));
    NetworkWriter none;
    // An unchanged object still writes its mask byte, 0; the false return is what tells the caller
    // there is nothing to send.
    EXPECT_FALSE(player.OnSerialize(none, false));
    EXPECT_EQ(none.Data(), (Bytes{0}));
    player.SetReadyFlag(true);
    NetworkWriter update;
    EXPECT_TRUE(player.OnSerialize(update, false));
    // The first 1 is the mask with its lowest bit set for the ready flag, the second is the flag's
    // new value.
    EXPECT_EQ(update.Data(), (Bytes{1, 1}));

    Player copy;
    NetworkReader r(update.Data().data(), update.Size());
    // The second argument must match the one used for writing: with true, the mask byte would be
    // read as the first flag.
    copy.OnDeserialize(r, false);
    EXPECT_TRUE(copy.Ready());
    EXPECT_FALSE(copy.RematchReady());
}

}  // namespace
