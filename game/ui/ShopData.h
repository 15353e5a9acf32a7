#pragma once
#include <functional>

namespace Vantor::UI {

// Base of the records a list cell is bound to. It carries the selection of a row: the
// selected place (-1 for none), whether one is selected, and whom to tell.
class ShopData {
public:
    using SelectedChangedDelegate = std::function<void(int index, bool val)>;
    SelectedChangedDelegate selectedChanged;
    bool _selected = false;
    int _index = -1;

    virtual ~ShopData() = default;
    void Selected(int index, bool val) {
        _index = val ? index : -1;
        _selected = val;
        if (selectedChanged) selectedChanged(index, val);
    }
};

}  // namespace Vantor::UI
