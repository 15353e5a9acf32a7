#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/shop/LeaderBoardCellView.h"
#include "game/shop/LeaderBoardDataBar.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

// The cell of a player row: rank number and top-three badge, picture, name, rank badge or
// distance, flag, and the own row's background. Its parts are found by name, so a copy of
// the template shows its own.
class LeaderBoardCellViewBar
    : public Engine::Cloneable<LeaderBoardCellViewBar, LeaderBoardCellView> {
public:
    Engine::Color colorMe{0.95f, 0.78f, 0.25f, 1};
    Engine::Color colorAnother{0.16f, 0.2f, 0.28f, 1};
    // Raised when the row is tapped; set by the list.
    std::function<void(LeaderBoardCellViewBar&)> selected;
    std::string countryCode;  // the code last applied

    void SetData(int dataIndex, std::shared_ptr<LeaderBoardData> data) override;
    // The row's picture again (its download may have ended since the fill).
    void RefreshCellView() override;
    void RefreshCountryCode();
    void OnSelected();
    void OnDestroy() override;
    const LeaderBoardDataBar* Row() const { return _DataBar.get(); }

    // Parts by name: "Number", "Portrait", "Name", "Rank", "Distance"/"DistanceText",
    // "Score", "Flag" and the badges "Rank1".."Rank3".
    Engine::Text* Label(const char* name) const;
    Engine::Image* Picture(const char* name) const;
    Engine::GameObject* Part(const char* name) const;

    static LeaderBoardCellViewBar* MakeTemplate(Engine::World& world, Engine::GameObject* parent);
    static constexpr float Height = 150;
    static constexpr int RankBadges = 3;

private:
    std::shared_ptr<LeaderBoardDataBar> _DataBar;
    bool wired_ = false;
};
