#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RecycledList.h"
#include "game/shop/MenuCellView.h"

namespace Vantor::UI {

// The mode menu: a horizontal list of mode cards from the account mirror's
// menu rows of its kind. A chosen card is only logged.
class MenuEnhancedScroller : public Engine::Component, public Engine::IRecycledListDelegate {
public:
    enum class eViewType : int32_t { pro = 0, champion = 1 };

    Engine::Ref<Engine::RecycledList> scroller;
    eViewType viewType = eViewType::pro;
    std::vector<MenuData> _data;
    Engine::Ref<MenuCellView> cellViewPrefab;
    std::vector<std::string> ImagesList;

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
