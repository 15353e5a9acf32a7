/*
 * Holds the rows of a leaderboard and serves them to a recycled list as its delegate. AddData
 * turns entries into player rows, puts a position row before a block further down the ranking, and
 * reloads the list, which asks back for the row count, heights and filled cells. _data and
 * _leaderboardData must grow and clear together, since a tap uses one index for both. A portrait
 * that arrives later changes its row and has the active cells refreshed.
 */
#include "game/shop/LeaderBoardEnhancedScroller.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/account/LoginManager.h"
#include "game/account/PlayerData.h"
#include "game/net/ProfilePictures.h"
#include "game/shop/LeaderBoardCellViewBar.h"
#include "game/shop/LeaderBoardCellViewPosition.h"
#include "game/shop/LeaderBoardDataPosition.h"

// Clears both lists, so rows added before Awake runs are lost.
void LeaderBoardEnhancedScroller::Awake() {
    if (scroller) scroller->SetDelegate(this);
    _data.clear();
    _leaderboardData.clear();
}

// Appends a page of entries, or replaces the rows when bClear is set. An empty page returns before
// the clear, so the old rows stay even then.
void LeaderBoardEnhancedScroller::AddData(const std::vector<Entry>& refLeaderboard,
                                          Type leaderBoardType, bool bClear, bool bAddPosition) {
    if (refLeaderboard.empty()) return;
    if (bClear) {
        _data.clear();
        _leaderboardData.clear();
    }
    // The rank on the last row, or nothing when the list is empty or ends with a position row; the
    // rank checks below are then passed over.
    const auto lastRank = [&]() -> std::optional<int> {
        if (_data.empty()) return std::nullopt;
        auto* bar = dynamic_cast<LeaderBoardDataBar*>(_data.back().get());
        if (!bar) return std::nullopt;
        return bar->number;
    };
    if (bAddPosition) {
        const Entry& first = refLeaderboard.front();
        // Positions count from 0 and ranks from 1. With rank 100 last and a block starting at
        // position 1229, 100 < 1230 holds and the row reads "1,230 POSITION".
        if (auto last = lastRank(); last && *last < first.position + 1) {
            auto row = std::make_shared<LeaderBoardDataPosition>();
            row->position = Engine::Format("{0:#,###} POSITION", first.position + 1);
            _data.push_back(row);
            _leaderboardData.push_back(first);  // listed now: it gets no row of its own
        }
    }
    PlayerData* player = PlayerData::InstanceOrNull();
    const std::string me = player ? player->PlayfabID() : std::string();
    for (const Entry& e : refLeaderboard) {
        // Pages can overlap, so a player already listed gets no second row, whatever rank the new
        // entry gives.
        const bool listed = std::any_of(_leaderboardData.begin(), _leaderboardData.end(),
                                        [&](const Entry& l) { return l.playerId == e.playerId; });
        if (listed) continue;
        // Keeps ranks rising when a block overlaps the rows above: with rank 100 last, position 95
        // (rank 96) is skipped and position 100 (rank 101) is added.
        if (bAddPosition)
            if (auto last = lastRank(); last && *last >= e.position + 1) continue;
        auto row = std::make_shared<LeaderBoardDataBar>();
        row->number = e.position + 1;
        row->playfabId = e.playerId;
        if (!e.countryCode.empty()) {
            row->country = e.countryCode;
        } else if (const LoginManager* login = LoginManager::InstanceOrNull()) {
            row->country = login->GetRegionCode();
        }
        // Without a known own id no row counts as the player's, not even an entry whose id is
        // empty too.
        row->me = !me.empty() && e.playerId == me;
        // Every grade row shows the rank badge of its score.
        row->type = leaderBoardType == Type::distance ? Type::distance : Type::rookie;
        row->username = e.displayName;
        row->score = std::to_string(e.statValue);
        // The default picture until the player's own has been downloaded.
        if (player && !player->defualtProfilePictures.empty())
            row->portrait = player->defualtProfilePictures[0];
        if (!e.avatarUrl.empty()) {
            Engine::Ref<LeaderBoardEnhancedScroller> self(this);
            // The download may end after the row was cleared. The weak pointer does not keep the
            // row alive, and the callback stops if it is gone or already has this picture.
            std::weak_ptr<LeaderBoardDataBar> shown = row;
            Vantor::ProfilePictures::Fetch(world(), e.avatarUrl, row->portrait,
                                           [self, shown](const std::string& picture) {
                                               auto r = shown.lock();
                                               if (!r || r->portrait == picture) return;
                                               r->portrait = picture;
                                               if (self && self->scroller)
                                                   self->scroller->RefreshActiveCellViews();
                                           });
        }
        _data.push_back(row);
        _leaderboardData.push_back(e);
    }
    Reload();
}

void LeaderBoardEnhancedScroller::Reload() {
    if (scroller) scroller->ReloadData(0);
}

// Refreshes the flags of the cells handed out since the last call, then forgets them. Position
// rows leave empty references in the list, hence the test, and a recycled cell may be in it more
// than once.
void LeaderBoardEnhancedScroller::UpdateleaderBoardCellView() {
    for (auto& cell : leaderBoardViewList)
        if (cell) cell->RefreshCountryCode();
    leaderBoardViewList.clear();
}

// Only rows that are selected change, so only their selectedChanged is raised.
void LeaderBoardEnhancedScroller::UpdateCellViewSelected() {
    for (auto& row : _data)
        if (row->Selected()) row->SetSelected(false);
}

int LeaderBoardEnhancedScroller::GetNumberOfCells(Engine::RecycledList&) {
    return static_cast<int>(_data.size());
}

// Must pick the kind of row the same way as GetCellView, or a cell would get the other kind's
// height. An index out of range counts as a player row.
float LeaderBoardEnhancedScroller::GetCellViewSize(Engine::RecycledList&, int dataIndex) {
    const bool position = dataIndex >= 0 && static_cast<size_t>(dataIndex) < _data.size() &&
                          dynamic_cast<LeaderBoardDataPosition*>(_data[dataIndex].get());
    return position ? LeaderBoardCellViewPosition::Height : LeaderBoardCellViewBar::Height;
}

Engine::ListCellView* LeaderBoardEnhancedScroller::GetCellView(Engine::RecycledList& list,
                                                               int dataIndex, int) {
    // at() throws on a bad index. AddData pushes only position and player rows, so what is not a
    // position row is cast to a player row unchecked; a third kind would need its own branch
    // before that cast.
    const auto& row = _data.at(static_cast<size_t>(dataIndex));
    if (auto* position = dynamic_cast<LeaderBoardDataPosition*>(row.get())) {
        auto* cell = static_cast<LeaderBoardCellViewPosition*>(list.GetCellView(*positionTemplate));
        cell->gameObject().name = "[Position] " + position->position;
        cell->SetData(dataIndex, row);
        leaderBoardViewList.emplace_back();
        return cell;
    }
    auto* cell = static_cast<LeaderBoardCellViewBar*>(list.GetCellView(*playerTemplate));
    auto* bar = static_cast<LeaderBoardDataBar*>(row.get());
    cell->gameObject().name = "[UserName]" + bar->username;
    Engine::Ref<LeaderBoardEnhancedScroller> self(this);
    // Assigned, not added, so a recycled cell still holds one handler after many fills.
    cell->selected = [self](LeaderBoardCellViewBar& c) {
        if (self) self->OnSelected(c);
    };
    cell->SetData(dataIndex, row);
    leaderBoardViewList.emplace_back(cell);
    return cell;
}

// The list may have been cleared or shortened since the cell was filled, so the cell's index is
// checked against the present rows.
void LeaderBoardEnhancedScroller::OnSelected(LeaderBoardCellViewBar& cell) {
    const int i = cell.dataIndex;
    if (i < 0 || static_cast<size_t>(i) >= _data.size()) return;
    auto* bar = dynamic_cast<LeaderBoardDataBar*>(_data[static_cast<size_t>(i)].get());
    if (selectAction && bar) selectAction(i, *bar, _leaderboardData[static_cast<size_t>(i)]);
    world().log.Info("OnSelected " + std::to_string(i) + " " + (bar ? bar->username : ""));
}

LeaderBoardEnhancedScroller* LeaderBoardEnhancedScroller::Build(Engine::World& world,
                                                                Engine::GameObject* parent,
                                                                const char* name,
                                                                Engine::Vector2 at,
                                                                Engine::Vector2 size) {
    Engine::GameObject* view = Engine::CreateUiObject(world, name, parent);
    auto* rt = view->GetComponent<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    view->AddComponent<Engine::Image>()->color = {0, 0, 0, 0.25f};
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    Engine::GameObject* content = Engine::CreateUiObject(world, "Content", view);
    scroll->content = content->GetComponent<Engine::RectTransform>();
    auto* list = view->AddComponent<Engine::RecycledList>();
    list->spacing = 0;
    Engine::GameObject* templates = Engine::CreateUiObject(world, "Templates", view);
    // The inactive parent keeps the two templates themselves from showing; the list is given them
    // only as patterns for its cells.
    templates->SetActive(false);
    auto* board = view->AddComponent<LeaderBoardEnhancedScroller>();
    board->scroller = list;
    board->positionTemplate = LeaderBoardCellViewPosition::MakeTemplate(world, templates);
    board->playerTemplate = LeaderBoardCellViewBar::MakeTemplate(world, templates);
    // Comes last because GetCellView uses both templates without a null check. It is needed here
    // as well as in Awake, which skips it if it runs while scroller is still unset.
    list->SetDelegate(board);
    return board;
}
