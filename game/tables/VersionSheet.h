#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetGroup.h"
#include "game/tables/SheetVersion.h"

// The version document's one table.
// One instance per World, built at its first use: the tables are constructed
// in group order, then their compiled rows are built in the same order.
class VersionSheet {
public:
    static constexpr int TableCount = 1;

    static VersionSheetTypes::SheetVersion& version();

    static void Reload(const std::string& name, float timeout, SheetCallback onCallLoaded);
    static void FileLoad(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded);
    static void FileSave(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded);
    static void SetSpreadsheetId(const std::string& id, const std::vector<std::string>& gId);
    // The tables in group order.
    static std::vector<SheetTableBase*> Tables();

    VersionSheet();
    VersionSheet(const VersionSheet&) = delete;
    VersionSheet& operator=(const VersionSheet&) = delete;

private:
    static VersionSheet& Instance();

    VersionSheetTypes::SheetVersion version_;
};
