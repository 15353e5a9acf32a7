#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace Engine {

// Base of the cells of a RecycledList. A cell shows the record at `dataIndex`
// while `active`; the list hands it out again for other records, so a fill must
// set everything it shows.
class ListCellView : public Component {
public:
    // Cells of one template share an identifier; empty: the template's name.
    std::string cellIdentifier;
    int cellIndex = -1;
    int dataIndex = -1;
    bool active = false;

    // Called by RefreshActiveCellViews on every shown cell.
    virtual void RefreshCellView() {}
};

}  // namespace Engine
