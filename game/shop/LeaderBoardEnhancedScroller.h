#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RecycledList.h"
#include "game/shop/LeaderBoardDataBar.h"
#include "services/backend/BackendRecords.h"

class LeaderBoardCellViewBar;
class LeaderBoardCellViewPosition;

// One leaderboard as a scrolling list: the top block, then the block around the player,
// with a position row before the latter when it does not follow on. The delegate of its
// recycled list.
class LeaderBoardEnhancedScroller : public Engine::Component, public Engine::IRecycledListDelegate {
public:
    using Entry = Services::LeaderboardEntry;
    using Type = LeaderBoardDataBar::LeaderBoardType;

    Engine::Ref<Engine::RecycledList> scroller;
    Engine::Ref<LeaderBoardCellViewPosition> positionTemplate;
    Engine::Ref<LeaderBoardCellViewBar> playerTemplate;
    // What a tap on a player row does: data index, row, entry.
    std::function<void(int, const LeaderBoardDataBar&, const Entry&)> selectAction;

    void Awake() override;

    // Appends a block of entries; an empty block changes nothing.
    void AddData(const std::vector<Entry>& refLeaderboard, Type leaderBoardType, bool bClear,
                 bool bAddPosition);
    // The country flags of the cells handed out since the last call, again.
    void UpdateleaderBoardCellView();
    void UpdateCellViewSelected();

    const std::vector<std::shared_ptr<LeaderBoardData>>& Rows() const { return _data; }
    const std::vector<Entry>& Entries() const { return _leaderboardData; }

    int GetNumberOfCells(Engine::RecycledList& list) override;
    float GetCellViewSize(Engine::RecycledList& list, int dataIndex) override;
    Engine::ListCellView* GetCellView(Engine::RecycledList& list, int dataIndex,
                                      int cellIndex) override;

    // A list with its scroll view and cell templates under `parent`, of the given size.
    static LeaderBoardEnhancedScroller* Build(Engine::World& world, Engine::GameObject* parent,
                                              const char* name, Engine::Vector2 at,
                                              Engine::Vector2 size);

private:
    void Reload();
    void OnSelected(LeaderBoardCellViewBar& cell);

    std::vector<std::shared_ptr<LeaderBoardData>> _data;
    std::vector<Entry> _leaderboardData;
    std::vector<Engine::Ref<LeaderBoardCellViewBar>> leaderBoardViewList;
};
