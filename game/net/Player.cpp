/*
 * Carries one participant's side of a 1-vs-1 game between the two devices. While pairing, the
 * devices exchange profiles, from which the map is settled and the opponent's picture loaded. In
 * the course the host spawns a golfer for each participant, and the devices then repeat their
 * used-item records until both are ready. The host speaks through Rpc calls and a client through
 * Cmd calls; most Rpc bodies leave first when HostIgnores says so and then run the matching Cmd
 * body, so both directions share one path. Records from the other device are checked before they
 * reach the screens or the golfers.
 */
#include "game/net/Player.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/scene/World.h"
#include "game/core/EmoticonBubbles.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/ItemImagesData.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchScreens.h"
#include "game/core/UIController.h"
#include "game/net/NetworkManager.h"
#include "game/net/ProfilePictures.h"
#include "game/ui/GameHUD.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIAvatar.h"
#include "game/ui/UIBallList.h"
#include "game/ui/UIRewardScreen.h"
#include "services/http/HttpClient.h"

namespace Vantor {

namespace {
// The item categories of the account's catalog.
constexpr int kAvatar = 1;
constexpr int kBall = 2;
constexpr int kDriver = 3;
constexpr int kGolfTee = 5;

// Games in which this device acts for every participant.
bool ActsForAll() {
    NetworkManager* net = NetworkManager::Instance();
    // Without a manager there is no second device, so this one has to act for everybody.
    if (!net) return true;
    EGameType t = net->GameType();
    return t == EGameType::None || t == EGameType::AIPlay || t == EGameType::Testplay ||
           t == EGameType::Tutorial;
}

UI::UIRewardScreen* RewardScreen() {
    auto* im = InterfaceManager::InstanceOrNull();
    return im ? im->GetUIComponent<UI::UIRewardScreen>() : nullptr;
}

// A driver level as a device sends it: a whole number from 1.
bool IsDriverLevel(const std::string& text, int max) {
    int level = 0;
    // from_chars takes no leading blank or plus sign and stops at the first character that is not
    // a digit. The end test therefore refuses "3x", and an empty text fails with an error code.
    // "3" passes as long as max is at least 3.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    return ec == std::errc() && end == text.data() + text.size() && level >= 1 && level <= max;
}
}  // namespace

// ---- records ------------------------------------------------------------------------

std::optional<std::string> Player::UsedItemData::Refusal(Engine::World& world) const {
    // Gives the first reason to refuse the record, or nothing if it may be used. The size is
    // tested first, so an oversized list never causes a catalog lookup for each of its entries.
    if (_ballItemIds.size() > MaxBallItems) return "more balls than an inventory holds";
    if (!IsDriverLevel(_driverLevel, MaxDriverLevel)) return "driver level '" + _driverLevel + "'";
    MatchCatalog& catalog = MatchCatalog::Of(world);
    auto unknown = [&](const std::string& id) {
        // An empty id means that nothing was chosen and is accepted. Any other id must have a
        // display name in the catalog.
        return !id.empty() && !catalog.GetCatalogDisplayName(id).has_value();
    };
    for (const std::string* id : {&_avatarId, &_golfTeeId, &_driverId, &_ballId})
        if (unknown(*id)) return "item '" + *id + "' is not in the catalog";
    for (const std::string& id : _ballItemIds)
        if (unknown(id)) return "ball '" + id + "' is not in the catalog";
    return std::nullopt;
}

Player::UsedItemData Player::BuildUsedItemData() const {
    MatchAccount& account = MatchAccount::Of(world());
    UsedItemData d;
    d._avatarId = account.GetSelectItemId(kAvatar);
    d._golfTeeId = account.GetSelectItemId(kGolfTee);
    d._driverId = account.GetSelectItemId(kDriver);
    // The default has to be filled in before the level is read, because the level belongs to the
    // driver with this id.
    if (d._driverId.empty()) d._driverId = account.GetDefaultDriverId();
    std::optional<std::string> level = account.GetHeldItemCustomData(kDriver, d._driverId, "ul");
    // A driver without a stored level counts as level 1. An empty text would be refused by
    // IsDriverLevel on the other device.
    d._driverLevel = level && !level->empty() ? *level : "1";
    d._ballItemIds = account.GetInventoryBallIds();
    d._ballId = account.GetSelectItemId(kBall);
    if (d._ballId.empty()) d._ballId = account.GetDefaultBallId();
    return d;
}

ProfileSnapshot Player::BuildProfileSnapshot() const {
    MatchAccount& account = MatchAccount::Of(world());
    PlayerInfo own = account.GetPlayerInfoData();
    ProfileSnapshot p;
    p.pictureURL = own.pictureURL;
    p.name = own.name;
    p.playfabId = own.playfabId;
    p.score = own.score;
    p.coin = account.GetCoin();
    p.gradeRankNumber = own.gradeRankNumber;
    p.countryCode = own.countryCode;
    // Without a manager the map name stays empty, which the receiver reads in the same way as an
    // all-in match: the map is still open.
    if (NetworkManager* net = NetworkManager::Instance()) {
        // An all-in match names no map: the host picks it for both.
        p.mapName = net->IsAllIn() ? std::string() : net->MatchMapName();
        p.sceneName = net->enterMatchSceneName;
    }
    return p;
}

// ---- networking callbacks ---------------------------------------------------------------

const Engine::Net::MessageTable& Player::Messages() const {
    return kMessages.Table(NetworkBehaviour::Messages());
}

void Player::RegisterSyncVars(Engine::Net::SyncVarList& vars) {
    // Dirty bits 1, 2, 4 and 8, in this order.
    vars.Add(isReady).Add(isRematchReady).Add(isSceneChagnedReady).Add(playerId);
}

void Player::OnStartClient() {
    // The participant joins before the course is loaded and must outlive that scene change.
    // ResetNetwork removes it when a new search begins.
    world().DontDestroyOnLoad(&gameObject());
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    // Registration comes before the test for two participants, so that the one arriving now is
    // counted. The profileSent flag then keeps the host from sending its profile a second time.
    net->RegisterPlayer(this);
    // The host's own profile goes out once the second player has joined.
    if (net->IsServer() && net->IsMultiPlay() && !isLocalPlayer() && net->ConnectPlayerCount() == 2)
        if (Player* own = net->GetOwnerPlayer(); own && !own->profileSent) own->SendProfileInfo();
}

void Player::OnStartLocalPlayer() {
    if (!isClient()) {
        world().log.Warning("[Player] local start without a client");
        return;
    }
    PlayerInfo account = MatchAccount::Of(world()).GetPlayerInfoData();
    // Starting from an empty record clears whatever an earlier game left in fields that are not
    // filled here.
    playerInfo = PlayerInfo{};
    playerInfo.name = account.name;
    playerInfo.picture = account.picture;
    playerInfo.rankSprite = account.rankSprite;
    playerInfo.playfabId = account.playfabId;
    playerInfo.score = account.score;
    playerInfo.gradeRankNumber = account.gradeRankNumber;
    playerInfo.countryCode = account.countryCode;
    // The host sends its own once the other player has joined.
    if (!isServer()) SendProfileInfo();
}

void Player::OnNetworkDestroy() {
    if (NetworkManager* net = NetworkManager::Instance()) net->UnregisterPlayer(this);
}

// ---- course entry ---------------------------------------------------------------------

void Player::OnEnterScene() {
    if (!isClient()) {
        world().log.Warning("[Player] OnEnterScene without a client");
        return;
    }
    // The computer's participant has no device of its own to report for it, so in games without a
    // remote opponent this device reports for each participant. On the host the command ends in
    // SetSpawnGolferToServer.
    if (hasAuthority() || ActsForAll()) CmdClientReadyInGameScene();
}

void Player::SetSpawnGolferToServer() {
    NetworkManager* net = NetworkManager::Instance();
    Engine::Net::NetworkConnection* owner = connectionToClient();
    // connectionToClient is set only on the host, so on any other device the method ends here.
    if (!net || !owner) return;
    // One golfer per participant, however often the peer says it is ready.
    if (myGolfer) {
        world().log.Warning("CmdClientReadyInGameScene refused: the golfer exists already");
        return;
    }
    // A client may enter the course a frame before the host: the golfer waits for
    // the host's course, or it would go with the host's old scene.
    if (!owner->isReady() || !net->IsCourseActive()) {
        // A peer may report ready several times while the course is loading. The flag keeps that
        // to a single waiting routine.
        if (!waitingForClient) {
            waitingForClient = true;
            StartCoroutine(WaitForClientReady());
        }
        return;
    }
    Engine::GameObject* obj = net->CreateGolfer(net->IsTutorial());
    if (!obj) {
        world().log.Error("[Player] No golfer template");
        return;
    }
    net->SpawnWithClientAuthority(obj, *owner);
    Golfer* golfer = obj->GetComponent<Golfer>();
    // Remembering the golfer is what makes the earlier test refuse a second request from the same
    // participant.
    myGolfer = golfer;
    if (golfer) golfer->SetGolferId(playerId);
}

// Looks again after each ClientReadyWaitStep for as long as the connection exists. There is no
// time limit: a slow device gets its golfer late, and the wait ends without one only when the
// connection is gone.
Engine::Routine Player::WaitForClientReady() {
    for (;;) {
        co_await Engine::WaitForSeconds{ClientReadyWaitStep};
        Engine::Net::NetworkConnection* owner = connectionToClient();
        if (!owner) break;
        NetworkManager* net = NetworkManager::Instance();
        if (owner->isReady() && net && net->IsCourseActive()) {
            // Cleared before the retry, so that SetSpawnGolferToServer could start a new wait if
            // the conditions had changed again.
            waitingForClient = false;
            SetSpawnGolferToServer();
            co_return;
        }
    }
    waitingForClient = false;
}

void Player::SetReadyInGameScene(Golfer* golfer) {
    if (!isClient()) {
        world().log.Warning("[Player] SetReadyInGameScene without a client");
        return;
    }
    // A call without a golfer keeps the one already bound.
    if (golfer) myGolfer = golfer;
    if (auto* im = InterfaceManager::Instance()) {
        // Setting the list also releases WaitForSetupBallList, which holds back an item record
        // that arrived before this point.
        ballItemList = im->GetUIComponent<UI::UIBallList>();
        UI::EmoticonBubbles* bubbles = im->GetUIComponent<UI::EmoticonBubbles>();
        emoticon = dynamic_cast<Engine::Component*>(bubbles);
    }
    if (hasAuthority() || ActsForAll()) SetupOwner();
}

void Player::SetupOwner() {
    isRematchReady = false;
    // The list belongs to the person at this device. The computer's participant passes through
    // here as well in a game against it and must not take the list over.
    if (ballItemList && isLocalPlayer()) ballItemList->ownerPlayer = this;
    SendUsedItemData();
}

void Player::SetPlayerId(int id) {
    // playerId is a synchronised variable whose value travels from the host to the clients, so a
    // value set on a client would not reach anybody else.
    if (!isServer()) {
        world().log.Warning("[Player] SetPlayerId on a device that does not host");
        return;
    }
    playerId = id;
}

void Player::DoSyncGameDataRequest() {
    // The request goes through the golfer's swing input, which stores this
    // device's data and then loads the opponent's.
    InputControl* input = myGolfer ? myGolfer->InputEvent() : nullptr;
    if (!input) return;
    if (isServer())
        input->RpcOnSyncDataRequest();
    else
        input->CmdOnSyncDataRequest();
}

// ---- used-item exchange ---------------------------------------------------------------

void Player::SendUsedItemData() {
    UsedItemData data = BuildUsedItemData();
    // This device's own golfer is dressed directly. The record sent below does the same for its
    // counterpart on the other device.
    if (myGolfer)
        myGolfer->SetHasItemInfo(data._avatarId, data._driverId, data._driverLevel,
                                 data._golfTeeId);
    NetworkManager* net = NetworkManager::Instance();
    // In the other kinds of game nobody would answer the record, so the participant is ready at
    // once instead of waiting for an exchange.
    if (!net || !(net->IsMultiPlay() || net->IsAIPlay())) {
        CmdSetReady();
        return;
    }
    // A second call replaces the running routine, so an outdated record is not sent alongside the
    // new one.
    if (itemResend_) StopCoroutine(itemResend_);
    itemResend_ = StartCoroutine(WaitForSendItemId(std::move(data)));
}

// The record is repeated every ItemResendSeconds until all participants are ready. There is no
// separate receipt: the receiver marks itself ready once it has applied the record, so readiness
// on both sides shows that both records arrived. One that came too early is covered by the next.
Engine::Routine Player::WaitForSendItemId(UsedItemData itemData) {
    for (;;) {
        NetworkManager* net = NetworkManager::Instance();
        if (!net || net->IsAllPlayerReady()) co_return;
        if (isServer())
            RpcSendHasItemInfo(itemData);
        else
            CmdSendHasItemInfo(itemData);
        co_await Engine::WaitForSeconds{ItemResendSeconds};
    }
}

void Player::CmdSendHasItemInfoBody(UsedItemData itemInfo) {
    SetupHasItemInfo(itemInfo);
}

void Player::RpcSendHasItemInfoBody(UsedItemData itemInfo) {
    // A remote call also runs on the host's own client. Without this exit the host would take its
    // own items for the opponent's.
    if (HostIgnores()) return;
    SetupHasItemInfo(itemInfo);
}

// Applies the opponent's items to the ball list, the HUD and the golfer, and only then marks this
// device ready. That order matters, because readiness ends the sender's repeats. HUD and golfer
// may be missing, and their parts are then skipped.
void Player::SetupHasItemInfo(const UsedItemData& itemInfo) {
    if (std::optional<std::string> refusal = itemInfo.Refusal(world())) {
        world().log.Warning("[Player] used-item record refused: " + *refusal);
        return;
    }
    if (!ballItemList) {
        // The sender's golfer has not bound here yet; its list screen comes with it.
        if (!ballListWait_) ballListWait_ = StartCoroutine(WaitForSetupBallList(itemInfo));
        return;
    }
    ballItemList->SetupOtherPlayerTemplate(itemInfo._ballItemIds, itemInfo._ballId);
    auto* im = InterfaceManager::InstanceOrNull();
    if (auto* hud = im ? im->GetUIComponent<UI::GameHUD>("gameInfo") : nullptr) {
        hud->SetMyPlayerDriverInfo();
        hud->SetOtherPlayerDriverInfo(itemInfo._driverId, itemInfo._driverLevel);
        if (UI::UIAvatar* avatar = hud->avatarComp.Get())
            avatar->SetOtherAvatar(itemInfo._avatarId);
    }
    if (GameManager* gm = GameManager::Instance())
        if (Golfer* other = gm->GetOtherGolfer())
            other->SetHasItemInfo(itemInfo._avatarId, itemInfo._driverId, itemInfo._driverLevel,
                                  itemInfo._golfTeeId);
    if (NetworkManager* net = NetworkManager::Instance())
        if (Player* own = net->GetOwnerPlayer()) own->CmdSetReady();
}

Engine::Routine Player::WaitForSetupBallList(UsedItemData itemInfo) {
    // Counted in single precision, as both devices wait the same 36 steps.
    for (float waited = 0.f;; waited += BallListWaitStep) {
        if (ballItemList) {
            // The handle is cleared before the record is applied, so it never points to a routine
            // that is about to end. The list is tested before the time limit, so one that appears
            // during the last step is still used.
            ballListWait_ = {};
            SetupHasItemInfo(itemInfo);
            co_return;
        }
        if (!(waited < BallListWaitLimit)) break;
        co_await Engine::WaitForSeconds{BallListWaitStep};
    }
    ballListWait_ = {};
    world().log.Warning("[Player] Find not ball item list UI");
    // Without the list this device can never report itself ready and the opponent would keep
    // sending, so the match is given up.
    if (NetworkManager* net = NetworkManager::Instance()) net->Disconnect();
}

// ---- profile exchange -------------------------------------------------------------------

void Player::SendProfileInfo() {
    // Set before sending and read by the host in OnStartClient, so that the opponent's arrival
    // triggers the host's profile only once.
    profileSent = true;
    ProfileSnapshot profile = BuildProfileSnapshot();
    if (isServer())
        RpcReciveProfileInfo(profile);
    else
        CmdReciveProfileInfo(profile);
}

void Player::CmdReciveProfileInfoBody(ProfileSnapshot profile) {
    ReciveProfileInfo(profile, true);
}

void Player::RpcReciveProfileInfoBody(ProfileSnapshot profile) {
    if (HostIgnores()) return;
    ReciveProfileInfo(profile, false);
}

// With fromClient set this runs on the host, which settles the map: a named map is taken over, and
// an open one is chosen from the client's score and coins. On the client an open map means waiting
// until one is known. Either way the opponent's picture and details are loaded last.
void Player::ReciveProfileInfo(const ProfileSnapshot& profile, bool fromClient) {
    if (std::optional<std::string> refusal = profile.Refusal()) {
        world().log.Warning("[Player] profile record refused: " + *refusal);
        return;
    }
    // Only while pairing: a profile sent in the course would choose the map again.
    NetworkManager* net = NetworkManager::Instance();
    if (net && net->IsCourseActive()) {
        world().log.Warning("CmdReciveProfileInfo refused: the game is in its course");
        return;
    }
    MatchConnection& connection = MatchConnection::Of(world());
    if (fromClient) {
        if (profile.mapName.empty())
            connection.SetupMatchInfo(profile.score, profile.coin);
        else
            connection.SetSyncMatchInfo(profile.sceneName, profile.mapName);
        StartCoroutine(LoadUserPicture(profile));
    } else if (profile.mapName.empty()) {
        StartCoroutine(WaitForSetupMatchTeeName(profile));
    } else {
        StartCoroutine(LoadUserPicture(profile));
    }
}

// The opponent is presented only after the map is known. The wait has no limit of its own, and a
// missing manager counts as a map not yet named.
Engine::Routine Player::WaitForSetupMatchTeeName(ProfileSnapshot profile) {
    for (;;) {
        NetworkManager* net = NetworkManager::Instance();
        if (net && !net->MatchMapName().empty()) break;
        co_await Engine::WaitForSeconds{MatchTeeNameWaitStep};
    }
    co_await LoadUserPicture(std::move(profile));
}

Engine::Routine Player::LoadUserPicture(ProfileSnapshot profile) {
    MatchAccount& account = MatchAccount::Of(world());
    std::string picture = account.GetDefaultProfilePicture(1);
    if (!profile.pictureURL.empty()) {
        struct Pending {
            bool done = false;
            std::string picture;
        };
        // The answer to the picture request may come at once, later, or after this routine was
        // stopped. Shared ownership keeps the record valid for the callback in each case, and the
        // done flag lets an early answer pass the wait immediately.
        auto pending = std::make_shared<Pending>();
        ProfilePictures::Fetch(world(), profile.pictureURL, account.GetDefaultProfilePicture(0),
                               [pending](const std::string& shown) {
                                   pending->picture = shown;
                                   pending->done = true;
                               });
        // A plain pointer in a named wait: the frame keeps `pending` alive.
        Pending* state = pending.get();
        Engine::WaitUntil answered{[state] { return state->done; }};
        co_await std::move(answered);
        picture = pending->picture;
    }
    PlayerInfo info;
    info.picture = picture;
    info.pictureURL = profile.pictureURL;
    info.name = profile.name;
    info.playfabId = profile.playfabId;
    info.score = profile.score;
    info.gradeRankNumber = profile.gradeRankNumber;
    info.countryCode = profile.countryCode;
    // The record is filled completely and then assigned in one step, so nobody reads a name
    // without its picture during the download.
    playerInfo = info;
    MatchConnection::Of(world()).SetConnectedPlayerProfile(info);
}

// ---- ball choice and used-up balls ------------------------------------------------------

void Player::SetBallAbility(const std::string& itemId) {
    // Shows the chosen ball on the list, the controller and the course ball. A missing current
    // ball is treated as a lost game: the player sees a message and returns to the main scene,
    // directly if the message cannot be shown.
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->CurrentBall()) {
        world().log.Warning("[Player] Null current ball");
        MatchScreens& screens = MatchScreens::Of(world());
        std::string text = screens.PopupText("DISCONNECT_YOUR_PLAYER");
        if (text.empty()) text = "DISCONNECT_YOUR_PLAYER";  // a box without text is dropped
        auto back = [] {
            if (GameManager* m = GameManager::Instance()) m->ReturnToMainScene();
        };
        if (!screens.ShowError(text, back)) back();
        return;
    }
    if (ballItemList) ballItemList->SetSelectedCard(itemId);
    std::string imageName = MatchCatalog::Of(world()).GetCatalogCustomData(itemId, "imagename");
    // A ball without an image name still becomes the selected card, but the controller and the
    // ball on the course keep their present look.
    if (imageName.empty()) return;
    if (Golfer* golfer = gm->CurrentGolfer()) {
        if (InputControl* input = golfer->InputEvent())
            if (UI::UIController* controller = input->Controller())
                controller->SetBallItem(ItemImagesData::CourseBallImage(imageName), itemId);
        if (GolfBall* ball = golfer->Ball.Get()) ball->SetItem(itemId);
    }
}

void Player::SetRemoveUseBall(const std::string& deleteItemId) {
    if (!ballItemList) return;
    ballItemList->RemoveOtherUseBall(deleteItemId);
}

// Guards both ball calls from the other device. Unlike in the used-item record, an empty id has no
// exemption here, since these calls must name a ball.
bool Player::IsKnownBall(const std::string& itemId) const {
    if (MatchCatalog::Of(world()).GetCatalogDisplayName(itemId)) return true;
    world().log.Warning("[Player] ball '" + itemId +
                        "' from the other device refused: not in the catalog");
    return false;
}

void Player::CmdSetBallAbilityBody(std::string itemId) {
    if (IsKnownBall(itemId)) SetBallAbility(itemId);
}
void Player::RpcSetBallAbilityBody(std::string itemId) {
    if (HostIgnores()) return;
    // A plain call of the command's body, which sends nothing. The catalog check therefore applies
    // whichever device the choice came from.
    CmdSetBallAbilityBody(std::move(itemId));
}
void Player::CmdSetRemoveUseBallBody(std::string deleteItemId) {
    if (IsKnownBall(deleteItemId)) SetRemoveUseBall(deleteItemId);
}
void Player::RpcSetRemoveUseBallBody(std::string deleteItemId) {
    if (HostIgnores()) return;
    CmdSetRemoveUseBallBody(std::move(deleteItemId));
}

// ---- ball list and emoticons ----------------------------------------------------------

// What this device's screens tell the other device: the host by remote call, a client by
// command.
void Player::SendShowBallList() {
    if (isServer())
        RpcShowBallList();
    else
        CmdShowBallList();
}
void Player::SendHideBallList() {
    if (isServer())
        RpcHideBallList();
    else
        CmdHideBallList();
}
// The other device looks the id up in its own catalog before showing the ball, so an id unknown
// there changes nothing.
void Player::SendBallAbility(const std::string& itemId) {
    if (isServer())
        RpcSetBallAbility(itemId);
    else
        CmdSetBallAbility(itemId);
}
void Player::SendRemoveUseBall(const std::string& itemId) {
    if (isServer())
        RpcSetRemoveUseBall(itemId);
    else
        CmdSetRemoveUseBall(itemId);
}
void Player::SendEmoticon(int index) {
    if (isServer())
        RpcShowEmoticon(index);
    else
        CmdShowEmoticon(index);
}

void Player::CmdShowBallListBody() {
    // The list is bound in SetReadyInGameScene. A call that arrives earlier is dropped and not
    // made up for later.
    if (ballItemList) ballItemList->Show();
}
void Player::RpcShowBallListBody() {
    if (HostIgnores()) return;
    CmdShowBallListBody();
}
void Player::CmdHideBallListBody() {
    if (ballItemList) ballItemList->Hide();
}
void Player::RpcHideBallListBody() {
    if (HostIgnores()) return;
    CmdHideBallListBody();
}

// Returns null until a golfer is bound or while the interface has no bubbles. The lookup is
// repeated on each call until it succeeds, and after that the stored component is used.
UI::EmoticonBubbles* Player::Emoticons() {
    // Known once the golfer has bound here, also when the screen came later.
    if (!emoticon && myGolfer)
        if (auto* im = InterfaceManager::InstanceOrNull())
            emoticon = dynamic_cast<Engine::Component*>(im->GetUIComponent<UI::EmoticonBubbles>());
    return dynamic_cast<UI::EmoticonBubbles*>(emoticon.Get());
}

void Player::CmdShowEmoticonBody(int id) {
    // Negative numbers are refused before the bubbles are looked up, so they never reach
    // ShowEmoticon as an index.
    if (id < 0) {
        world().log.Warning("[Player] emoticon " + std::to_string(id) + " refused");
        return;
    }
    // The sender's emoticon goes into the opponent's bubble here.
    if (UI::EmoticonBubbles* bubbles = Emoticons()) bubbles->ShowEmoticon(id, 1);
}
void Player::RpcShowEmoticonBody(int id) {
    if (HostIgnores()) return;
    CmdShowEmoticonBody(id);
}

// ---- result screen ----------------------------------------------------------------------

void Player::CmdShowRematchUIBody() {
    // A call that arrives when no reward screen exists is dropped. The other result-screen calls
    // below behave in the same way.
    if (UI::UIRewardScreen* reward = RewardScreen()) reward->OnShowRematchUI();
}
void Player::RpcShowRematchUIBody() {
    if (HostIgnores()) return;
    CmdShowRematchUIBody();
}
void Player::CmdShowRematchRequestPopupBody() {
    auto* im = InterfaceManager::InstanceOrNull();
    if (auto* reward = im ? im->GetUIComponent<UI::UIRewardScreen>("reward") : nullptr)
        reward->ReciveRematchRequest();
}
void Player::RpcShowRematchRequestPopupBody() {
    if (HostIgnores()) return;
    CmdShowRematchRequestPopupBody();
}
void Player::CmdOnCoinEmptyBody() {
    if (UI::UIRewardScreen* reward = RewardScreen()) reward->OnHideRematchButton();
}
void Player::RpcOnCoinEmptyBody() {
    if (HostIgnores()) return;
    CmdOnCoinEmptyBody();
}

// There is no HostIgnores test, so the host runs this too and each device stores its own
// opponent's details. The owner is marked ready only from the completion callback, after the
// account update has answered. If the opponent has already left, an empty id and a score of 0 are
// passed.
void Player::RpcSetRematchRequestBody() {
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    Player* other = net->GetOtherPlayer();
    MatchAccount::Of(world()).UpdateOtherPlayerInfo(
        other ? other->PlayFabID() : std::string(), other ? other->Score() : 0, net->MatchMapName(),
        net->IsAllIn(), [] {
            if (NetworkManager* n = NetworkManager::Instance()) n->SetOwnerPlayerReady();
        });
}

// A negative stake is refused outright, while one that is too high is lowered: a stake of 5000
// with 1200 coins held becomes 1200. Each device limits it by its own account.
void Player::CmdSetAllInEntryFeeBody(int coin) {
    if (coin < 0) {
        world().log.Warning("[Player] all-in stake " + std::to_string(coin) + " refused");
        return;
    }
    // Never more than this account holds.
    GameSetting::Instance()->SetEntryFee(std::min(coin, MatchAccount::Of(world()).GetCoin()));
}
void Player::RpcSetAllInEntryFeeBody(int coin) {
    // The host applies the stake to itself as well, so HostIgnores is not asked here.
    CmdSetAllInEntryFeeBody(coin);
}

// ---- match flow -------------------------------------------------------------------------

void Player::RpcSetMatchTeeNameBody(std::string teeName) {
    // An empty name stands for an open map elsewhere in the exchange, so it cannot serve as the
    // final choice and is refused along with malformed names.
    if (teeName.empty() || !ProfileSnapshot::IsMapName(teeName)) {
        world().log.Warning("[Player] match map '" + teeName + "' refused");
        return;
    }
    MatchConnection::Of(world()).SetupMatchInfo(teeName);
}

void Player::RpcStartSceneChangedBody() {
    MatchConnection::Of(world()).ActiveChangedScene();
}

void Player::CmdClientReadyInGameSceneBody() {
    // Runs on the host for the participant that reported. Repeated reports are harmless, as
    // SetSpawnGolferToServer refuses a second golfer and keeps to one waiting routine.
    SetSpawnGolferToServer();
}

void Player::RpcOnTimeOutBody() {
    // A time-out that arrives when no game manager exists, for example outside the course, has no
    // effect.
    if (GameManager* gm = GameManager::Instance()) gm->OnTimeOut();
}

}  // namespace Vantor
