/*
 * Pins the 32-bit ids that stand for commands and remote calls on the wire. One table pairs class
 * and function names with expected ids; the first test recomputes each id and compares. The second
 * proves that the ids can be computed while compiling, and the third fixes how text becomes a
 * number, including text outside ASCII. Both devices must derive the same id from the same names,
 * so a changed hash breaks play between builds that differ in it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "engine/net/MessageId.h"

using Engine::Net::MessageId;

namespace {

// The class is part of the hashed text: CmdOnSyncDataRequest has one id under InputControl and
// another under Golfer. Spelling counts too, so RpcSetGameEndReqeust must stay letter for letter
// as it stands, or its id changes.
struct IdCase {
    std::string_view className;
    std::string_view name;
    uint32_t id;
};

// Every command and remote call of the match protocol with the id both devices use.
constexpr IdCase kIds[] = {
    {"InputControl", "CmdShowController", 0xe3dc0dec},
    {"InputControl", "RpcShowController", 0x8edbc342},
    {"InputControl", "CmdUpdateInputPosition", 0x74c89537},
    {"InputControl", "RpcUpdateInputPosition", 0x4112c5a1},
    {"InputControl", "CmdCameraRotate", 0xe00de913},
    {"InputControl", "RpcCameraRotate", 0xe506fbe9},
    {"InputControl", "CmdOnAfterShooting", 0xee3600ad},
    {"InputControl", "RpcOnAfterShooting", 0xa32cf617},
    {"InputControl", "CmdUpdateArrowAngle", 0x5a505aa6},
    {"InputControl", "CmdOnSyncDataRequest", 0x6fbde1b8},
    {"InputControl", "RpcOnSyncDataRequest", 0xc2cd24a2},
    {"Golfer", "CmdDoShootingBall", 0x359468fc},
    {"Golfer", "RpcDoShootingBall", 0xe0941e52},
    {"Golfer", "CmdSetShooting", 0x40204f76},
    {"Golfer", "RpcSetShooting", 0xd4ee89e0},
    {"Golfer", "CmdOnSyncDataRequest", 0x3eed1adc},
    {"Golfer", "RpcOnSyncDataRequest", 0x91fc5dc6},
    {"Golfer", "CmdSetGameEndRequest", 0x732fd099},
    {"Golfer", "RpcSetGameEndReqeust", 0xc63809a3},
    {"Golfer", "CmdOnLoadPlayFabSyncData", 0xb71dab64},
    {"Golfer", "RpcOnLoadPlayFabSyncData", 0x999d694e},
    {"Golfer", "CmdUpdateSyncData", 0x7945419d},
    {"Golfer", "RpcUpdateSyncData", 0x2444f6f3},
    {"GameManager", "CmdSetupNextTurn", 0x345c2df2},
    {"GameManager", "RpcEnterScene", 0x92d818c5},
    {"GameManager", "RpcOnStartUp", 0x7149856d},
    {"GameManager", "RpcOnGameStartRequest", 0xce071c0f},
    {"GameManager", "RpcSetupNextTurn", 0xce8575dc},
    {"GameManager", "RpcStartRematch", 0x2aff5ca1},
    {"Player", "CmdClientReadyInGameScene", 0x7AF814FE},
    {"Player", "CmdSetReady", 0xBF0CA0C2},
    {"Player", "CmdClearReady", 0x10570D77},
    {"Player", "CmdSetRematchReady", 0xCA955552},
    {"Player", "CmdClearRematchReady", 0xC32E22FD},
    {"Player", "CmdShowRematchUI", 0xF043C948},
    {"Player", "RpcShowRematchUI", 0x8A6D1132},
    {"Player", "CmdShowEmoticon", 0x2AE29E84},
    {"Player", "RpcShowEmoticon", 0x2FDBB15A},
    {"Player", "CmdSendHasItemInfo", 0xE63FDCF2},
    {"Player", "RpcSendHasItemInfo", 0x9B36D25C},
    {"Player", "CmdShowBallList", 0x72D7F33B},
    {"Player", "RpcShowBallList", 0x77D10611},
    {"Player", "CmdHideBallList", 0xC722E080},
    {"Player", "RpcHideBallList", 0xCC1BF356},
    {"Player", "CmdSetBallAbility", 0xDAEF0E0A},
    {"Player", "RpcSetBallAbility", 0x85EEC360},
    {"Player", "CmdSetRemoveUseBall", 0x27901F21},
    {"Player", "RpcSetRemoveUseBall", 0x1177D6F7},
    {"Player", "CmdReciveProfileInfo", 0x3AEA114E},
    {"Player", "RpcReciveProfileInfo", 0x8DF95438},
    {"Player", "RpcSetMatchTeeName", 0xDFE368A5},
    {"Player", "CmdSetSceneChangeReady", 0xEA0C8328},
    {"Player", "RpcStartSceneChanged", 0xB3B1DBB3},
    {"Player", "RpcSetRematchRequest", 0xCE8D8168},
    {"Player", "CmdShowRematchRequestPopup", 0x7CA01131},
    {"Player", "RpcShowRematchRequestPopup", 0xBE27FC9B},
    {"Player", "CmdSetAllInEntryFee", 0x3DA41299},
    {"Player", "RpcSetAllInEntryFee", 0x278BCA6F},
    {"Player", "CmdOnCoinEmpty", 0x2D01E81C},
    {"Player", "RpcOnCoinEmpty", 0xC1D02286},
    {"Player", "RpcOnTimeOut", 0xA458690B},
};

TEST(MessageId, EveryProtocolMessageHashesToItsId) {
    for (const auto& c : kIds) {
        // Names the row in a failure message, since the rows share one loop and one check.
        SCOPED_TRACE(std::string(c.className) + ":" + std::string(c.name));
        // The name's prefix picks the hash function. A row that does not start with "Cmd" is taken
        // as a remote call, so new rows must keep to the prefixes.
        bool command = c.name.starts_with("Cmd");
        uint32_t got =
            command ? MessageId::Command(c.className, c.name) : MessageId::Rpc(c.className, c.name);
        EXPECT_EQ(got, c.id);
    }
}

TEST(MessageId, IdsAreCompileTimeConstants) {
    // A wrong id here stops the build instead of failing a test run.
    static_assert(MessageId::Command("InputControl", "CmdCameraRotate") == 0xe00de913u);
    // Shows the text behind a command id: class, "Cmd" and the full function name, joined by
    // colons. The name keeps its own Cmd prefix.
    static_assert(MessageId::Hash(u"InputControl:Cmd:CmdCameraRotate") == 0xe00de913u);
}

TEST(MessageId, HashRunsOverUtf16CodeUnits) {
    // U+00E9 is one UTF-16 unit but two UTF-8 bytes; U+1F600 is a surrogate pair.
    EXPECT_EQ(MessageId::Hash("\xC3\xA9"), MessageId::Hash(u"\u00E9"));
    // A single unit hashes to itself: 0 * 31 + 0xE9. Hashing the two UTF-8 bytes instead would
    // give 0xC3 * 31 + 0xA9 = 6214.
    EXPECT_EQ(MessageId::Hash("\xC3\xA9"), 0xE9u);
    EXPECT_EQ(MessageId::Hash("\xF0\x9F\x98\x80"), MessageId::Hash(u"\U0001F600"));
    // Each step multiplies the sum so far by 31 and adds the next unit, so order matters: 55357 *
    // 31 + 56832 = 1772899.
    EXPECT_EQ(MessageId::Hash(u"\U0001F600"), 0xD83Du * 31u + 0xDE00u);
    EXPECT_EQ(MessageId::Hash(""), 0u);
}

}  // namespace
