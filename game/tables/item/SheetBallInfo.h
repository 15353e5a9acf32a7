#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetTable.h"
#include "game/tables/item/BallInfo.h"

namespace ItemSheetTypes {

// The ballInfo worksheet as a generated table; its compiled rows come from
// content/tables/ballInfo.tsv.
class SheetBallInfo : public SheetTable<BallInfo> {
public:
    SheetBallInfo();

    const char* TableName() const override { return "ballInfo"; }
    const char* CacheFile() const override { return "/ballInfo.bytes"; }
    int Position() const override { return 3; }

    // Generated from the data file.
    static std::vector<BallInfo> CompiledRows();
    static int CompiledRowCount();
    static const std::vector<std::string>& DataLabels();

protected:
    std::vector<BallInfo> BuildRows() const override { return CompiledRows(); }
    void StartLoader(Engine::GameObject& object, Engine::Routine routine) override;
};

}  // namespace ItemSheetTypes
