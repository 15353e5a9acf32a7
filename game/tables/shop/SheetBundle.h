#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetTable.h"
#include "game/tables/shop/Bundle.h"

namespace ShopSheetTypes {

// The bundle worksheet as a generated table; its compiled rows come from
// content/tables/bundle.tsv.
class SheetBundle : public SheetTable<Bundle> {
public:
    SheetBundle();

    const char* TableName() const override { return "bundle"; }
    const char* CacheFile() const override { return "/bundle.bytes"; }
    int Position() const override { return 0; }

    // Generated from the data file.
    static std::vector<Bundle> CompiledRows();
    static int CompiledRowCount();
    static const std::vector<std::string>& DataLabels();

protected:
    std::vector<Bundle> BuildRows() const override { return CompiledRows(); }
    void StartLoader(Engine::GameObject& object, Engine::Routine routine) override;
};

}  // namespace ShopSheetTypes
