#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RecycledList.h"
#include "game/shop/MenuCellView.h"

namespace Vantor::UI {

// The mode menu: a horizontal list of mode cards from the account mirror's
// menu rows of its kind. A chosen card is logged and its run mode handed to
// whoever placed the menu.
class MenuEnhancedScroller : public Engine::Component, public Engine::IRecycledListDelegate {
public:
    enum class eViewType : int32_t { pro = 0, champion = 1 };

    Engine::Ref<Engine::RecycledList> scroller;
    eViewType viewType = eViewType::pro;
    std::vector<MenuData> _data;
    Engine::Ref<MenuCellView> cellViewPrefab;
    std::vector<std::string> ImagesList;
    // What a chosen card's run mode does.
    std::function<void(const MenuData&)> onRunMode;

    // The menu `size` big at `at` under `parent`, its cards `cellSize` each.
    static MenuEnhancedScroller* Build(Engine::World& world, Engine::GameObject* parent,
                                       Engine::Vector2 at, Engine::Vector2 size,
                                       Engine::Vector2 cellSize);

    void Start() override;
    void LoadData();

    int GetNumberOfCells(Engine::RecycledList& list) override;
    float GetCellViewSize(Engine::RecycledList& list, int dataIndex) override;
    Engine::ListCellView* GetCellView(Engine::RecycledList& list, int dataIndex,
                                      int cellIndex) override;

private:
    void CellViewSelected(const MenuData& data);
    bool loaded_ = false;
};

}  // namespace Vantor::UI
