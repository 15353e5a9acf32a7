#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "game/core/UIBase.h"
#include "game/shop/CardAtributte.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class CardCellView;

// The reward screen's result list: the granted cards in rows, revealed one after another.
class CardList : public Vantor::UI::UIBase {
public:
    std::vector<Engine::Ref<CardCellView>> listCellView;
    float activeCardIntervalTime = 0.5f;
    Engine::Ref<Engine::GameObject> openFX;
    int cellIndex = 0;
    int cardCount = 0;

    // The list with two rows of three places under `parent`.
    static CardList* Create(Engine::World& world, Engine::GameObject* parent);

    void Initialize() override;
    void AddCard(const CardAtributte& card);
    void OnDraw();
    void Reset();

    // A grant beyond the two rows of three is laid out as a grid of rows of this many places,
    // in grant order, scaled down to fit the room above the box.
    static constexpr int GridColumns = 4;
    // The longest the reveal of a whole list takes, in seconds.
    static constexpr float LongestReveal = 3;

private:
    Engine::Routine Reveal();
    int LastRow() const { return static_cast<int>(listCellView.size()) - 1; }
    void LayOutGrid();
    void Shrink();
    bool shrunk_ = false;
    Engine::Vector2 home_{};  // where the list stands before any shrinking
    std::vector<CardAtributte> cards_;
    std::vector<Engine::Ref<CardCellView>> pairRows_;  // the two rows while the grid is up
    std::vector<Engine::Ref<CardCellView>> gridRows_;  // made when first needed, kept
};
