#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetTable.h"
#include "game/tables/item/CurrencyInfo.h"

namespace ItemSheetTypes {

// The currencyInfo worksheet as a generated table; its compiled rows come from
// content/tables/currencyInfo.tsv.
class SheetCurrencyInfo : public SheetTable<CurrencyInfo> {
public:
    SheetCurrencyInfo();

    const char* TableName() const override { return "currencyInfo"; }
    const char* CacheFile() const override { return "/currencyInfo.bytes"; }
    int Position() const override { return 4; }

    // Generated from the data file.
    static std::vector<CurrencyInfo> CompiledRows();
    static int CompiledRowCount();
    static const std::vector<std::string>& DataLabels();

protected:
    std::vector<CurrencyInfo> BuildRows() const override { return CompiledRows(); }
    void StartLoader(Engine::GameObject& object, Engine::Routine routine) override;
};

}  // namespace ItemSheetTypes
