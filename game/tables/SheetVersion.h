#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetTable.h"
#include "game/tables/Version.h"

namespace VersionSheetTypes {

// The version worksheet as a generated table; its compiled rows come from
// content/tables/version.tsv.
class SheetVersion : public SheetTable<Version> {
public:
    SheetVersion();

    const char* TableName() const override { return "version"; }
    const char* CacheFile() const override { return "/version.bytes"; }
    int Position() const override { return 0; }

    // The first row with that id, or null.
    const Version* Item(const std::string& id) const;
    using SheetTable<Version>::Item;
    bool ContainsKey(const std::string& key) const;
    // Rows 0 and 1, whatever their ids.
    const Version& shop() const { return SheetTable<Version>::Item(0); }
    const Version& item() const { return SheetTable<Version>::Item(1); }

    // Generated from the data file.
    static std::vector<Version> CompiledRows();
    static int CompiledRowCount();
    static const std::vector<std::string>& DataLabels();

protected:
    std::vector<Version> BuildRows() const override { return CompiledRows(); }
    void StartLoader(Engine::GameObject& object, Engine::Routine routine) override;
};

}  // namespace VersionSheetTypes
