// Friends as the back-end knows them, and the friend-match invitation: the inviter names
// the friend and hosts the relay match; the invited player polls for it, checks that the
// inviter still waits, and joins.
#include <algorithm>

#include "game/account/AccountConnection.h"
#include "game/account/AccountScreens.h"
#include "game/account/PlayerData.h"

namespace {

constexpr float kFriendMatchPollSeconds = 10.f;

}  // namespace

// Does nothing without a back-end. The friends arrive later through the first callback, so the
// list is not yet filled when this returns.
void PlayerData::GetFriendList() {
    if (!backend) return;
    // The reply can come after this object is gone, so the callbacks hold a Ref and test it before
    // they touch a member.
    Engine::Ref<PlayerData> self(this);
    backend->GetFriendsList(
        true,
        [self](const std::vector<Services::FriendInfo>& friends) {
            PlayerData* p = self.Get();
            if (!p) return;
            // Appended as they come; a second load lists them again, which IsFriend allows.
            for (const auto& f : friends) p->friendPlayFabIdList.push_back(f.friendPlayerId);
        },
        [self](const Services::BackendError& e) {
            if (PlayerData* p = self.Get()) p->ReportAndRetry(e, [p] { p->GetFriendList(); });
        });
}

// An empty id is refused before the search, so it never matches, not even an empty entry in the
// list.
bool PlayerData::IsFriend(const std::string& playFabId) const {
    if (playFabId.empty()) return false;
    return std::find(friendPlayFabIdList.begin(), friendPlayFabIdList.end(), playFabId) !=
           friendPlayFabIdList.end();
}

// The invitation is packed as id, dash, name, the shape that GetFriendMatchedInfo takes apart: id
// "A1" and name "Kim" give "A1-Kim". Hosting starts in the callback, after the reply to the
// request.
void PlayerData::DoFriendMatchRequest(const std::string& friendId) {
    const std::string data = PlayfabID() + "-" + playerInfoData.name;
    Engine::World* w = &world();
    SetUpdateFriendMatchInfo(friendId, data, [w] { AccountConnection::Of(*w).StartFriendMatch(); });
}

void PlayerData::SetUpdateFriendMatchInfo(const std::string& friendId, const std::string& data,
                                          std::function<void()> resultCallback) {
    CloudRequest r = Request("SetFriendMatchedRequest", "SetFriendMatchedRequest", std::nullopt);
    r.arguments->Set("FriendId", friendId);
    r.arguments->Set("MatchData", data);
    // A refused invitation still hosts: the friend may join from the list later.
    r.onResult = [resultCallback](const CloudResult&) {
        if (resultCallback) resultCallback();
    };
    SendCloudFunction(std::move(r));
}

// The stored coroutine handle doubles as the running flag, so a second start is ignored and two
// polls never run side by side.
void PlayerData::StartUpdateFriendMatched() {
    if (onUpdateSharedGroupData) return;
    onUpdateSharedGroupData = StartCoroutine(UpdateFriendMatched());
}

Engine::Routine PlayerData::UpdateFriendMatched() {
    for (;;) {
        // The wait comes before the request, so the first poll goes out ten seconds after the
        // start. The loop has no exit of its own; StopUpdateSharedGroupData ends it.
        co_await Engine::WaitForSeconds{kFriendMatchPollSeconds};
        GetFriendMatchedInfo();
    }
}

void PlayerData::StopUpdateSharedGroupData() {
    if (!onUpdateSharedGroupData) return;
    StopCoroutine(*onUpdateSharedGroupData);
    // Without the reset the handle would still count as running and StartUpdateFriendMatched would
    // refuse to poll again.
    onUpdateSharedGroupData.reset();
}

void PlayerData::GetFriendMatchedInfo() {
    CloudRequest r = Request("GetFriendMatchedInfo", "GetFriendMatchedInfo", std::nullopt);
    r.arguments.reset();
    Engine::Ref<PlayerData> self(this);
    r.onResult = [self](const CloudResult& reply) {
        PlayerData* p = self.Get();
        if (!p) return;
        // A refused poll carries no invitation; the next one asks again.
        if (reply.error) {
            p->world().log.Error("GetFriendMatchedInfo : " + reply.error->stackTrace);
            return;
        }
        const std::string text = ReplyReader::FromText(reply.functionResult).Text("result");
        // No text, or the word "empty", means nobody has invited this player.
        if (text.empty() || text == "empty") return;
        const size_t dash = text.find('-');
        // Not "{id}-{name}": nothing names an inviter to join.
        if (dash == std::string::npos || dash == 0) {
            p->world().log.Warning("GetFriendMatchedInfo : unreadable invitation");
            return;
        }
        // Kept in a member because the popup is answered later, and OnJoinFriendMatch reads the
        // inviter from here.
        p->matchedFriendId = text.substr(0, dash);
        // The name ends at a second dash if there is one. For "A1-Kim-7" the dashes are at 2 and
        // 6, so 6 - 2 - 1 = 3 characters give "Kim"; for "A1-Kim" the name runs to the end.
        const size_t nameEnd = text.find('-', dash + 1);
        const std::string name = text.substr(
            dash + 1, nameEnd == std::string::npos ? std::string::npos : nameEnd - dash - 1);
        // The popup is offered only while the network is idle, so an invitation does not interrupt
        // a connection in use.
        if (!AccountConnection::Of(p->world()).IsNetworkIdle()) return;
        Engine::Ref<PlayerData> again(p);
        AccountScreens::Of(p->world()).ShowFriendMatchPopup(name, [again] {
            if (PlayerData* q = again.Get()) q->OnJoinFriendMatch();
        });
    };
    SendCloudFunction(std::move(r));
}

void PlayerData::OnJoinFriendMatch() {
    Engine::Ref<PlayerData> self(this);
    GetFriendState(matchedFriendId, [self](const std::string& state) {
        if (PlayerData* p = self.Get()) p->OnJoinMatchFriend(state);
    });
}

// The callback sits in a member, so a new call replaces one still waiting. On an error or a reply
// without "state" it is not called at all.
void PlayerData::GetFriendState(const std::string& playfabID,
                                std::function<void(const std::string&)> resultCallback) {
    onPlayerStateResult = std::move(resultCallback);
    CloudRequest r = Request("GetFriendState", "GetPlayerState", std::nullopt);
    r.arguments->Set("PlayFabId", playfabID);
    Engine::Ref<PlayerData> self(this);
    r.onResult = [self](const CloudResult& reply) {
        PlayerData* p = self.Get();
        if (!p) return;
        if (reply.error) {
            p->world().log.Error(reply.error->stackTrace);
            return;
        }
        ReplyReader reader = ReplyReader::FromText(reply.functionResult);
        if (!reader.Has("state")) return;
        if (p->onPlayerStateResult) p->onPlayerStateResult(reader.Text("state"));
    };
    SendCloudFunction(std::move(r));
}

void PlayerData::OnJoinMatchFriend(const std::string& state) {
    // The reply's state is compared by name, and two states allow a join. Any other shows the
    // notice and leaves the poll running.
    if (state == ToString(EPlayerState::Idle) || state == ToString(EPlayerState::WaitMatch)) {
        // Polling stops before the join, and the inviter's id is cleared only after it has been
        // handed on.
        StopUpdateSharedGroupData();
        AccountConnection::Of(world()).OnJoinedFriendMatch(matchedFriendId);
        matchedFriendId.clear();
        return;
    }
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::NoticePopup notice;
    notice.message = screens.PopupText("DISCONNECT_PLAYER");
    notice.showRefuse = false;
    notice.animate = true;
    screens.ShowNoticePopup(notice);
}
