#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetTable.h"
#include "game/tables/item/DriverInfo.h"

namespace ItemSheetTypes {

// The driverInfo worksheet as a generated table; its compiled rows come from
// content/tables/driverInfo.tsv.
class SheetDriverInfo : public SheetTable<DriverInfo> {
public:
    SheetDriverInfo();

    const char* TableName() const override { return "driverInfo"; }
    const char* CacheFile() const override { return "/driverInfo.bytes"; }
    int Position() const override { return 0; }

    // Generated from the data file.
    static std::vector<DriverInfo> CompiledRows();
    static int CompiledRowCount();
    static const std::vector<std::string>& DataLabels();

protected:
    std::vector<DriverInfo> BuildRows() const override { return CompiledRows(); }
    void StartLoader(Engine::GameObject& object, Engine::Routine routine) override;
};

}  // namespace ItemSheetTypes
