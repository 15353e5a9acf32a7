#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/UIBase.h"
#include "game/shop/LeaderBoardEnhancedScroller.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Toggle;
class World;
}  // namespace Engine

namespace Vantor::UI {

class ProfilePopup;

// The leaderboard tab: the grade board, the two record boards (longest drive, add-up
// total) and the friends board, each the top of a back-end leaderboard followed by the
// entries around the player; a chosen row opens that player's profile.
class UILeaderboard : public UIBase {
public:
    using Entry = Services::LeaderboardEntry;
    enum class Board { Grade, Best, Total, Friend };
    static constexpr int AroundPlayerCount = 11;

    std::vector<Engine::Ref<Engine::Button>> buttonGrades, buttonRecords, buttonFriends;
    Engine::Ref<Engine::Toggle> toggleLongHit, toggleAddUp;
    Engine::Ref<Engine::GameObject> gradePanel, recordPanel, friendsPanel;
    Engine::Ref<Engine::GameObject> longHitList, addUpList, linkPrompt, friendsView;
    Engine::Ref<Engine::Image> rankImage;
    Engine::Ref<LeaderBoardEnhancedScroller> leaderBoardEnhancedScrollerGrade,
        leaderBoardEnhancedScrollerBest, leaderBoardEnhancedScrollerTotal,
        leaderBoardEnhancedScrollerFriend;
    Engine::Ref<ProfilePopup> profilePopup;
    // The two reply slots, shared by the boards; none while a read is out.
    std::optional<std::vector<Entry>> LeaderboardTop, LeaderboardAroundPlayer;
    bool isLongHit = false, isAddUp = false;
    std::optional<Entry> selectFriend;
    std::string selectedFirendPlayFabId;

    void Start() override;

    void OnClickGrade();
    void OnClickRecord();
    void OnClickBest(bool change);
    void OnClickTotal(bool change);
    void OnClickFriend();
    void GetLeaderboardGrade() { ReadTop(Board::Grade); }
    void GetLeaderboardAroundPlayerGrade() { ReadAround(Board::Grade); }
    void UpdateGradeRankImage();
    void UpdateList();
    void FriendSelect(int iselect, const LeaderBoardDataBar& data, const Entry& entry);
    void OnCompleteFriendSelect(const Services::UserDataResult& reply);

    // The keys of another player's user data that the profile reads.
    static const std::vector<std::string>& ProfileKeys();
    // The tab (id "leaderboard") and its profile popup under `parent`.
    static UILeaderboard* Build(Engine::World& world, Engine::GameObject* parent);

private:
    void ForgetSlots();
    void ReadTop(Board board);
    void ReadAround(Board board);
    void Read(Board board, bool top);
    void OnReply(Board board, int generation, bool top, const std::vector<Entry>& entries);
    void Fill(Board board);
    LeaderBoardEnhancedScroller* ListOf(Board board) const;
    void ShowPanel(Engine::GameObject* panel);

    // Replies of a read the player has since replaced are dropped.
    int generation_ = 0;
    bool listenersAdded_ = false;
};

}  // namespace Vantor::UI
