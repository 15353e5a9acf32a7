/*
 * Gives static access to the shop tables held by the current World's instance. Reload, FileLoad,
 * FileSave and SetSpreadsheetId pass the list from Tables to SheetGroup, so a new table takes part
 * in them only once it is listed there.
 */
#include "game/tables/shop/ShopSheet.h"

#include "engine/scene/World.h"

ShopSheet::ShopSheet() {
    bundle_.Init();
    drop_.Init();
}

ShopSheet& ShopSheet::Instance() {
    return Engine::World::Current().Statics<ShopSheet>();
}

ShopSheetTypes::SheetBundle& ShopSheet::bundle() {
    return Instance().bundle_;
}
ShopSheetTypes::SheetDrop& ShopSheet::drop() {
    return Instance().drop_;
}

std::vector<SheetTableBase*> ShopSheet::Tables() {
    ShopSheet& g = Instance();
    // The order agrees with each table's Position: bundle 0, drop 1. The pointers are borrowed
    // from the instance and must not outlive it.
    return {&g.bundle_, &g.drop_};
}

void ShopSheet::Reload(const std::string& name, float timeout, SheetCallback onCallLoaded) {
    SheetGroup::Reload(Tables(), name, timeout, std::move(onCallLoaded));
}

void ShopSheet::FileLoad(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded) {
    SheetGroup::FileLoad(Tables(), name, path, std::move(onCallLoaded));
}

void ShopSheet::FileSave(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded) {
    SheetGroup::FileSave(Tables(), name, path, std::move(onCallLoaded));
}

void ShopSheet::SetSpreadsheetId(const std::string& id, const std::vector<std::string>& gId) {
    SheetGroup::SetSpreadsheetId(Tables(), id, gId);
}
