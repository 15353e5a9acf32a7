#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/net/MessageId.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/WireStream.h"
#include "game/core/MatchParticipant.h"
#include "game/core/PlayerInfo.h"
#include "game/net/ProfileSnapshot.h"

namespace Vantor {

class Golfer;
namespace UI {
class EmoticonBubbles;
class UIBallList;
}  // namespace UI

// The networked participant: one per player of a game. Carries the ready flags
// both devices agree on and the player's index, has the host create its
// golfer, and carries the player-level messages between the two devices: ready
// and rematch flags, the scene-change handshake, emoticons, the in-match ball
// list, ball choice and used-up balls, the result screen's coin check, and the
// profile and used-item exchange.
class Player : public Engine::Cloneable<Player, Engine::Net::NetworkBehaviour>,
               public MatchParticipant {
public:
    // What a player brings into the course, as its device sends it until both
    // players are ready. Fields travel in this order.
    struct UsedItemData : Engine::Net::WireFields<UsedItemData> {
        // More balls than any inventory holds: the record is refused.
        static constexpr size_t MaxBallItems = 256;
        static constexpr int MaxDriverLevel = 100;

        std::string _avatarId;
        std::string _golfTeeId;
        std::string _driverId;
        std::string _driverLevel = "1";  // the driver's upgrade level as text
        std::vector<std::string> _ballItemIds;
        std::string _ballId;

        template <class S>
        constexpr void Wire(S& s) {
            s(_avatarId);
            s(_golfTeeId);
            s(_driverId);
            s(_driverLevel);
            s(_ballItemIds);
            s(_ballId);
        }
        bool operator==(const UsedItemData&) const = default;
        // Why a received record cannot be what a player brings (the catalog must know
        // every named item); nothing when it can.
        std::optional<std::string> Refusal(Engine::World& world) const;
    };

    // Seconds between two sends of the used items, and the waits of the receiver.
    static constexpr float ItemResendSeconds = 1.5f;
    static constexpr float BallListWaitStep = 0.2f, BallListWaitLimit = 7.f;
    static constexpr float MatchTeeNameWaitStep = 0.1f;
    static constexpr float ClientReadyWaitStep = 0.25f;

    Player() = default;

    bool Ready() const { return isReady; }
    bool RematchReady() const { return isRematchReady; }
    bool IsSceneChangedReady() const { return isSceneChagnedReady; }
    int ID() const { return playerId; }
    PlayerInfo& Info() { return playerInfo; }
    const PlayerInfo& Info() const { return playerInfo; }
    std::string PlayFabID() const override { return playerInfo.playfabId; }
    int Score() const override { return playerInfo.score; }
    std::string ProfilePicture() const override { return playerInfo.picture; }
    std::string CountryCode() const override { return playerInfo.countryCode; }
    int GradeRankNumber() const override { return playerInfo.gradeRankNumber; }
    Golfer* MyGolfer() const { return myGolfer.Get(); }
    UI::UIBallList* BallItemList() const { return ballItemList.Get(); }

    void OnStartClient() override;
    void OnStartLocalPlayer() override;
    void OnNetworkDestroy() override;
    const Engine::Net::MessageTable& Messages() const override;

    virtual void OnEnterScene();
    virtual void SetSpawnGolferToServer();
    // Builds this player's item record, gives it to the golfer and sends it until
    // both players are ready (Multiplay and AIPlay); elsewhere ready at once.
    virtual void SendUsedItemData();
    // Builds this player's profile record and sends it to the other device.
    virtual void SendProfileInfo();
    void SetReadyInGameScene(Golfer* golfer) override;
    void SetupOwner();
    void SetBallAbility(const std::string& itemId) override;
    void SetRemoveUseBall(const std::string& deleteItemId);
    // The in-match screens' messages to the other device.
    void SendShowBallList() override;
    void SendHideBallList() override;
    void SendBallAbility(const std::string& itemId) override;
    void SendRemoveUseBall(const std::string& itemId) override;
    void SendEmoticon(int index) override;
    void SetPlayerId(int id);
    // Host only: the flags themselves, as the host's modes set them.
    void SetReadyFlag(bool value) { isReady = value; }
    void SetForceSceneChangedReadyToClient() { isSceneChagnedReady = true; }
    void SetSwitchOwnerGolfer(Golfer*) {}
    void OnRematchRequest() { CmdSetRematchReady(); }
    void DoSyncGameDataRequest() override;

    // What this device's player brings, and who it is, as the records go out.
    UsedItemData BuildUsedItemData() const;
    ProfileSnapshot BuildProfileSnapshot() const;
    // Applies the other player's item record on this device (its participant here).
    void SetupHasItemInfo(const UsedItemData& itemInfo);

    // Senders, one per message: a command from the owning device, a remote call
    // from the host.
    void CmdClientReadyInGameScene() { Send<&Player::CmdClientReadyInGameSceneBody>(); }
    void CmdSetReady() override { Send<&Player::CmdSetReadyBody>(); }
    void CmdClearReady() override { Send<&Player::CmdClearReadyBody>(); }
    void CmdSetRematchReady() { Send<&Player::CmdSetRematchReadyBody>(); }
    void CmdClearRematchReady() override { Send<&Player::CmdClearRematchReadyBody>(); }
    void CmdShowRematchUI() { Send<&Player::CmdShowRematchUIBody>(); }
    void RpcShowRematchUI() { Send<&Player::RpcShowRematchUIBody>(); }
    void CmdShowEmoticon(int id) { Send<&Player::CmdShowEmoticonBody>(id); }
    void RpcShowEmoticon(int id) { Send<&Player::RpcShowEmoticonBody>(id); }
    void CmdSendHasItemInfo(const UsedItemData& d) { Send<&Player::CmdSendHasItemInfoBody>(d); }
    void RpcSendHasItemInfo(const UsedItemData& d) { Send<&Player::RpcSendHasItemInfoBody>(d); }
    void CmdShowBallList() { Send<&Player::CmdShowBallListBody>(); }
    void RpcShowBallList() { Send<&Player::RpcShowBallListBody>(); }
    void CmdHideBallList() { Send<&Player::CmdHideBallListBody>(); }
    void RpcHideBallList() { Send<&Player::RpcHideBallListBody>(); }
    void CmdSetBallAbility(const std::string& id) { Send<&Player::CmdSetBallAbilityBody>(id); }
    void RpcSetBallAbility(const std::string& id) { Send<&Player::RpcSetBallAbilityBody>(id); }
    void CmdSetRemoveUseBall(const std::string& id) { Send<&Player::CmdSetRemoveUseBallBody>(id); }
    void RpcSetRemoveUseBall(const std::string& id) { Send<&Player::RpcSetRemoveUseBallBody>(id); }
    void CmdReciveProfileInfo(const ProfileSnapshot& p) {
        Send<&Player::CmdReciveProfileInfoBody>(p);
    }
    void RpcReciveProfileInfo(const ProfileSnapshot& p) {
        Send<&Player::RpcReciveProfileInfoBody>(p);
    }
    void RpcSetMatchTeeName(const std::string& tee) { Send<&Player::RpcSetMatchTeeNameBody>(tee); }
    void CmdSetSceneChangeReady() { Send<&Player::CmdSetSceneChangeReadyBody>(); }
    void RpcStartSceneChanged() { Send<&Player::RpcStartSceneChangedBody>(); }
    void RpcSetRematchRequest() { Send<&Player::RpcSetRematchRequestBody>(); }
    void CmdShowRematchRequestPopup() { Send<&Player::CmdShowRematchRequestPopupBody>(); }
    void RpcShowRematchRequestPopup() { Send<&Player::RpcShowRematchRequestPopupBody>(); }
    void CmdSetAllInEntryFee(int coin) { Send<&Player::CmdSetAllInEntryFeeBody>(coin); }
    void RpcSetAllInEntryFee(int coin) { Send<&Player::RpcSetAllInEntryFeeBody>(coin); }
    void CmdOnCoinEmpty() { Send<&Player::CmdOnCoinEmptyBody>(); }
    void RpcOnCoinEmpty() { Send<&Player::RpcOnCoinEmptyBody>(); }
    void RpcOnTimeOut() { Send<&Player::RpcOnTimeOutBody>(); }

protected:
    void RegisterSyncVars(Engine::Net::SyncVarList& vars) override;

private:
    Engine::Routine WaitForClientReady();
    Engine::Routine WaitForSendItemId(UsedItemData itemData);
    Engine::Routine WaitForSetupBallList(UsedItemData itemInfo);
    Engine::Routine WaitForSetupMatchTeeName(ProfileSnapshot profile);
    Engine::Routine LoadUserPicture(ProfileSnapshot profile);
    // The other device's profile record, on the participant that sent it.
    void ReciveProfileInfo(const ProfileSnapshot& profile, bool fromClient);
    UI::EmoticonBubbles* Emoticons();
    // A ball id from the other device names a ball of the catalog (logged when not).
    bool IsKnownBall(const std::string& itemId) const;
    // A remote call the host sent applies there when it was sent.
    bool HostIgnores() const { return isServer(); }

    void CmdClientReadyInGameSceneBody();
    void CmdSetReadyBody() { isReady = true; }
    void CmdClearReadyBody() { isReady = false; }
    void CmdSetRematchReadyBody() { isRematchReady = true; }
    void CmdClearRematchReadyBody() { isRematchReady = false; }
    void CmdShowRematchUIBody();
    void RpcShowRematchUIBody();
    void CmdShowEmoticonBody(int id);
    void RpcShowEmoticonBody(int id);
    void CmdSendHasItemInfoBody(UsedItemData itemInfo);
    void RpcSendHasItemInfoBody(UsedItemData itemInfo);
    void CmdShowBallListBody();
    void RpcShowBallListBody();
    void CmdHideBallListBody();
    void RpcHideBallListBody();
    void CmdSetBallAbilityBody(std::string itemId);
    void RpcSetBallAbilityBody(std::string itemId);
    void CmdSetRemoveUseBallBody(std::string deleteItemId);
    void RpcSetRemoveUseBallBody(std::string deleteItemId);
    void CmdReciveProfileInfoBody(ProfileSnapshot profile);
    void RpcReciveProfileInfoBody(ProfileSnapshot profile);
    void RpcSetMatchTeeNameBody(std::string teeName);
    void CmdSetSceneChangeReadyBody() { isSceneChagnedReady = true; }
    void RpcStartSceneChangedBody();
    void RpcSetRematchRequestBody();
    void CmdShowRematchRequestPopupBody();
    void RpcShowRematchRequestPopupBody();
    void CmdSetAllInEntryFeeBody(int coin);
    void RpcSetAllInEntryFeeBody(int coin);
    void CmdOnCoinEmptyBody();
    void RpcOnCoinEmptyBody();
    void RpcOnTimeOutBody();

    Engine::Net::SyncVar<bool> isReady;
    Engine::Net::SyncVar<bool> isRematchReady;
    Engine::Net::SyncVar<bool> isSceneChagnedReady;
    Engine::Net::SyncVar<int> playerId;
    PlayerInfo playerInfo;
    Engine::Ref<Engine::Component> emoticon;
    Engine::Ref<UI::UIBallList> ballItemList;
    Engine::Ref<Golfer> myGolfer;
    bool waitingForClient = false;
    bool profileSent = false;
    Engine::RoutineHandle itemResend_{};
    Engine::RoutineHandle ballListWait_{};

public:
    // Every message once: wire name, listed id, body.
    static constexpr auto kMessages = Engine::Net::DeclareMessages(
        "Player",
        Engine::Net::Message<&Player::CmdClientReadyInGameSceneBody>("CmdClientReadyInGameScene",
                                                                     0x7AF814FEu),
        Engine::Net::Message<&Player::CmdSetReadyBody>("CmdSetReady", 0xBF0CA0C2u),
        Engine::Net::Message<&Player::CmdClearReadyBody>("CmdClearReady", 0x10570D77u),
        Engine::Net::Message<&Player::CmdSetRematchReadyBody>("CmdSetRematchReady", 0xCA955552u),
        Engine::Net::Message<&Player::CmdClearRematchReadyBody>("CmdClearRematchReady",
                                                                0xC32E22FDu),
        Engine::Net::Message<&Player::CmdShowRematchUIBody>("CmdShowRematchUI", 0xF043C948u),
        Engine::Net::Message<&Player::RpcShowRematchUIBody>("RpcShowRematchUI", 0x8A6D1132u),
        Engine::Net::Message<&Player::CmdShowEmoticonBody>("CmdShowEmoticon", 0x2AE29E84u),
        Engine::Net::Message<&Player::RpcShowEmoticonBody>("RpcShowEmoticon", 0x2FDBB15Au),
        Engine::Net::Message<&Player::CmdSendHasItemInfoBody>("CmdSendHasItemInfo", 0xE63FDCF2u),
        Engine::Net::Message<&Player::RpcSendHasItemInfoBody>("RpcSendHasItemInfo", 0x9B36D25Cu),
        Engine::Net::Message<&Player::CmdShowBallListBody>("CmdShowBallList", 0x72D7F33Bu),
        Engine::Net::Message<&Player::RpcShowBallListBody>("RpcShowBallList", 0x77D10611u),
        Engine::Net::Message<&Player::CmdHideBallListBody>("CmdHideBallList", 0xC722E080u),
        Engine::Net::Message<&Player::RpcHideBallListBody>("RpcHideBallList", 0xCC1BF356u),
        Engine::Net::Message<&Player::CmdSetBallAbilityBody>("CmdSetBallAbility", 0xDAEF0E0Au),
        Engine::Net::Message<&Player::RpcSetBallAbilityBody>("RpcSetBallAbility", 0x85EEC360u),
        Engine::Net::Message<&Player::CmdSetRemoveUseBallBody>("CmdSetRemoveUseBall", 0x27901F21u),
        Engine::Net::Message<&Player::RpcSetRemoveUseBallBody>("RpcSetRemoveUseBall", 0x1177D6F7u),
        Engine::Net::Message<&Player::CmdReciveProfileInfoBody>("CmdReciveProfileInfo",
                                                                0x3AEA114Eu),
        Engine::Net::Message<&Player::RpcReciveProfileInfoBody>("RpcReciveProfileInfo",
                                                                0x8DF95438u),
        Engine::Net::Message<&Player::RpcSetMatchTeeNameBody>("RpcSetMatchTeeName", 0xDFE368A5u),
        Engine::Net::Message<&Player::CmdSetSceneChangeReadyBody>("CmdSetSceneChangeReady",
                                                                  0xEA0C8328u),
        Engine::Net::Message<&Player::RpcStartSceneChangedBody>("RpcStartSceneChanged",
                                                                0xB3B1DBB3u),
        Engine::Net::Message<&Player::RpcSetRematchRequestBody>("RpcSetRematchRequest",
                                                                0xCE8D8168u),
        Engine::Net::Message<&Player::CmdShowRematchRequestPopupBody>("CmdShowRematchRequestPopup",
                                                                      0x7CA01131u),
        Engine::Net::Message<&Player::RpcShowRematchRequestPopupBody>("RpcShowRematchRequestPopup",
                                                                      0xBE27FC9Bu),
        Engine::Net::Message<&Player::CmdSetAllInEntryFeeBody>("CmdSetAllInEntryFee", 0x3DA41299u),
        Engine::Net::Message<&Player::RpcSetAllInEntryFeeBody>("RpcSetAllInEntryFee", 0x278BCA6Fu),
        Engine::Net::Message<&Player::CmdOnCoinEmptyBody>("CmdOnCoinEmpty", 0x2D01E81Cu),
        Engine::Net::Message<&Player::RpcOnCoinEmptyBody>("RpcOnCoinEmpty", 0xC1D02286u),
        Engine::Net::Message<&Player::RpcOnTimeOutBody>("RpcOnTimeOut", 0xA458690Bu));

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<Player>();
};

}  // namespace Vantor
