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

private:
    Engine::Routine Reveal();
    int LastRow() const { return static_cast<int>(listCellView.size()) - 1; }
    bool shrunk_ = false;
};
