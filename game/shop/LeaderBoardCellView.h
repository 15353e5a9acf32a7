#pragma once
#include <memory>

#include "engine/ui/ListCellView.h"
#include "game/shop/LeaderBoardData.h"

// Base of the cells of a leaderboard list: keeps the row it shows.
class LeaderBoardCellView : public Engine::ListCellView {
public:
    virtual void SetData(int dataIndex, std::shared_ptr<LeaderBoardData> data) {
        (void)dataIndex;
        _data = std::move(data);
    }
    const std::shared_ptr<LeaderBoardData>& Data() const { return _data; }

protected:
    std::shared_ptr<LeaderBoardData> _data;
};
