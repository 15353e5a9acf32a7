#pragma once
#include "engine/scene/Object.h"
#include "game/shop/LeaderBoardCellView.h"
#include "game/shop/LeaderBoardDataPosition.h"

namespace Engine {
class GameObject;
class Text;
class World;
}  // namespace Engine

// The cell of a position row.
class LeaderBoardCellViewPosition
    : public Engine::Cloneable<LeaderBoardCellViewPosition, LeaderBoardCellView> {
public:
    void SetData(int dataIndex, std::shared_ptr<LeaderBoardData> data) override;
    const LeaderBoardDataPosition* Row() const { return _DataPosition.get(); }
    Engine::Text* TextPosition();

    // The template: a thin row with its centred label.
    static LeaderBoardCellViewPosition* MakeTemplate(Engine::World& world,
                                                     Engine::GameObject* parent);
    static constexpr float Height = 90;

private:
    std::shared_ptr<LeaderBoardDataPosition> _DataPosition;
};
