#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetGroup.h"
#include "game/tables/shop/SheetBundle.h"
#include "game/tables/shop/SheetDrop.h"

// The shop document's tables: bundles and drop tables.
// One instance per World, built at its first use: the tables are constructed
// in group order, then their compiled rows are built in the same order.
class ShopSheet {
public:
    static constexpr int TableCount = 2;

    static ShopSheetTypes::SheetBundle& bundle();
    static ShopSheetTypes::SheetDrop& drop();

    static void Reload(const std::string& name, float timeout, SheetCallback onCallLoaded);
    static void FileLoad(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded);
    static void FileSave(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded);
    static void SetSpreadsheetId(const std::string& id, const std::vector<std::string>& gId);
    // The tables in group order.
    static std::vector<SheetTableBase*> Tables();

    ShopSheet();
    ShopSheet(const ShopSheet&) = delete;
    ShopSheet& operator=(const ShopSheet&) = delete;

private:
    static ShopSheet& Instance();

    ShopSheetTypes::SheetBundle bundle_;
    ShopSheetTypes::SheetDrop drop_;
};
