#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RecycledList.h"
#include "game/account/ItemDefine.h"
#include "game/shop/RowShopData.h"

namespace Services {
struct ItemInstance;
}
namespace Vantor::UI {
class CellView;
class ShopData;
class UIMyBag;
}  // namespace Vantor::UI
class CellViewEnd;
class CellViewRow;
class CellViewTitle;

// The bag list: drivers, balls, caddies and golf tees, each section a title row, rows of up
// to four held items and an end row, on recycled cells. A tap on an item hands it to the
// bag screen, which opens its popup.
class ShopEnhancedScroller : public Engine::Component, public Engine::IRecycledListDelegate {
public:
    using ECategory = ItemDefine::ECategory;

    Engine::Ref<Engine::RecycledList> scroller;
    std::vector<std::shared_ptr<Vantor::UI::ShopData>> _data;
    Engine::Ref<CellViewTitle> titleCellViewPrefab;
    Engine::Ref<CellViewRow> rowAvatarCellViewPrefab;
    Engine::Ref<CellViewRow> rowBallCellViewPrefab;
    Engine::Ref<CellViewRow> rowDriverCellViewPrefab;
    Engine::Ref<CellViewRow> rowGolfTeeCellViewPrefab;
    Engine::Ref<CellViewRow> rowTimeCellViewPrefab;
    Engine::Ref<CellViewEnd> endCellViewPrefab;
    Engine::Ref<Vantor::UI::UIMyBag> uIMyBag;
    // Lists the items of live time bundles with the held ones.
    bool isMergeTimeBalls = false;
    int selectShopID = -1;

    void Start() override;

    void LoadData() { LoadDataBag(); }
    void LoadDataBag();
    void LoadDataBag(ECategory eLoadCategory, const std::string& strTitle);
    void UpdateCellViewSelected();
    // Jumps to the section whose title key is `category` ("DRIVERS", "BALLS", "CADDIES",
    // "GOLF TEE"); builds the list first when there is none. False when no section has it.
    bool GotoIndex(const std::string& category);

    int GetNumberOfCells(Engine::RecycledList& list) override;
    float GetCellViewSize(Engine::RecycledList& list, int dataIndex) override;
    Engine::ListCellView* GetCellView(Engine::RecycledList& list, int dataIndex,
                                      int cellIndex) override;
    void CellViewSelected(int index, CellViewRow* cellView, ECategory eCategory,
                          const RowShopDataGroup& rowShopDataGroup);

private:
    void Attach();
    const Services::ItemInstance* ItemAt(ECategory category, int position) const;
    bool loaded_ = false;
};
