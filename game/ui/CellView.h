#pragma once
#include <memory>

#include "engine/ui/ListCellView.h"
#include "game/ui/ShopData.h"

namespace Vantor::UI {

// Base of the list cells of the bag, the in-match ball picker and the other recycled
// lists: the record it was last bound to, and the language change it may follow.
class CellView : public Engine::Cloneable<CellView, Engine::ListCellView> {
public:
    std::shared_ptr<ShopData> _data;

    virtual void SetData(int dataIndex, std::shared_ptr<ShopData> data) {
        dataIndex_ = dataIndex;
        _data = std::move(data);
    }
    // The language changed.
    virtual void OnChanged() {}

protected:
    int dataIndex_ = -1;
};

}  // namespace Vantor::UI
