#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetTable.h"
#include "game/tables/shop/Drop.h"

namespace ShopSheetTypes {

// The drop worksheet as a generated table; its compiled rows come from
// content/tables/drop.tsv.
class SheetDrop : public SheetTable<Drop> {
public:
    SheetDrop();

    const char* TableName() const override { return "drop"; }
    const char* CacheFile() const override { return "/drop.bytes"; }
    int Position() const override { return 1; }

    // Generated from the data file.
    static std::vector<Drop> CompiledRows();
    static int CompiledRowCount();
    static const std::vector<std::string>& DataLabels();

protected:
    std::vector<Drop> BuildRows() const override { return CompiledRows(); }
    void StartLoader(Engine::GameObject& object, Engine::Routine routine) override;
};

}  // namespace ShopSheetTypes
