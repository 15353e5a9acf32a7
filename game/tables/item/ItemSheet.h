#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetGroup.h"
#include "game/tables/item/SheetAvatarInfo.h"
#include "game/tables/item/SheetBallInfo.h"
#include "game/tables/item/SheetCurrencyInfo.h"
#include "game/tables/item/SheetDriverInfo.h"
#include "game/tables/item/SheetGolfTeeInfo.h"

// The item document's tables: drivers, golf tees, caddie avatars, balls and currencies.
// One instance per World, built at its first use: the tables are constructed
// in group order, then their compiled rows are built in the same order.
class ItemSheet {
public:
    static constexpr int TableCount = 5;

    static ItemSheetTypes::SheetDriverInfo& driverInfo();
    static ItemSheetTypes::SheetGolfTeeInfo& golfTeeInfo();
    static ItemSheetTypes::SheetAvatarInfo& avatarInfo();
    static ItemSheetTypes::SheetBallInfo& ballInfo();
    static ItemSheetTypes::SheetCurrencyInfo& currencyInfo();

    static void Reload(const std::string& name, float timeout, SheetCallback onCallLoaded);
    static void FileLoad(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded);
    static void FileSave(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded);
    static void SetSpreadsheetId(const std::string& id, const std::vector<std::string>& gId);
    // The tables in group order.
    static std::vector<SheetTableBase*> Tables();

    ItemSheet();
    ItemSheet(const ItemSheet&) = delete;
    ItemSheet& operator=(const ItemSheet&) = delete;

private:
    static ItemSheet& Instance();

    ItemSheetTypes::SheetDriverInfo driverInfo_;
    ItemSheetTypes::SheetGolfTeeInfo golfTeeInfo_;
    ItemSheetTypes::SheetAvatarInfo avatarInfo_;
    ItemSheetTypes::SheetBallInfo ballInfo_;
    ItemSheetTypes::SheetCurrencyInfo currencyInfo_;
};
