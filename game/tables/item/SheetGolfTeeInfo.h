#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetTable.h"
#include "game/tables/item/GolfTeeInfo.h"

namespace ItemSheetTypes {

// The golfTeeInfo worksheet as a generated table; its compiled rows come from
// content/tables/golfTeeInfo.tsv.
class SheetGolfTeeInfo : public SheetTable<GolfTeeInfo> {
public:
    SheetGolfTeeInfo();

    const char* TableName() const override { return "golfTeeInfo"; }
    const char* CacheFile() const override { return "/golfTeeInfo.bytes"; }
    int Position() const override { return 1; }

    // Generated from the data file.
    static std::vector<GolfTeeInfo> CompiledRows();
    static int CompiledRowCount();
    static const std::vector<std::string>& DataLabels();

protected:
    std::vector<GolfTeeInfo> BuildRows() const override { return CompiledRows(); }
    void StartLoader(Engine::GameObject& object, Engine::Routine routine) override;
};

}  // namespace ItemSheetTypes
