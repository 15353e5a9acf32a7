/*
 * Binds the five item tables into one group per World. Accessors and group operations start from
 * Instance(), which asks for the current World on each call, and the operations then pass Tables()
 * to SheetGroup. The members are already constructed when the constructor body fills them through
 * Init.
 */
#include "game/tables/item/ItemSheet.h"

#include "engine/scene/World.h"

ItemSheet::ItemSheet() {
    driverInfo_.Init();
    golfTeeInfo_.Init();
    avatarInfo_.Init();
    ballInfo_.Init();
    currencyInfo_.Init();
}

ItemSheet& ItemSheet::Instance() {
    // A reference obtained through an accessor belongs to the World that was current then, so
    // fetch it again after a change of World.
    return Engine::World::Current().Statics<ItemSheet>();
}

ItemSheetTypes::SheetDriverInfo& ItemSheet::driverInfo() {
    return Instance().driverInfo_;
}
ItemSheetTypes::SheetGolfTeeInfo& ItemSheet::golfTeeInfo() {
    return Instance().golfTeeInfo_;
}
ItemSheetTypes::SheetAvatarInfo& ItemSheet::avatarInfo() {
    return Instance().avatarInfo_;
}
ItemSheetTypes::SheetBallInfo& ItemSheet::ballInfo() {
    return Instance().ballInfo_;
}
ItemSheetTypes::SheetCurrencyInfo& ItemSheet::currencyInfo() {
    return Instance().currencyInfo_;
}

std::vector<SheetTableBase*> ItemSheet::Tables() {
    ItemSheet& g = Instance();
    // The list order agrees with Position(): avatars are at 2, balls at 3 and currencies at 4. The
    // pointers are borrowed from the group, so callers must not delete them.
    return {&g.driverInfo_, &g.golfTeeInfo_, &g.avatarInfo_, &g.ballInfo_, &g.currencyInfo_};
}

void ItemSheet::Reload(const std::string& name, float timeout, SheetCallback onCallLoaded) {
    SheetGroup::Reload(Tables(), name, timeout, std::move(onCallLoaded));
}

void ItemSheet::FileLoad(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded) {
    SheetGroup::FileLoad(Tables(), name, path, std::move(onCallLoaded));
}

void ItemSheet::FileSave(const std::string& name, const std::string& path,
                         SheetCallback onCallLoaded) {
    SheetGroup::FileSave(Tables(), name, path, std::move(onCallLoaded));
}

void ItemSheet::SetSpreadsheetId(const std::string& id, const std::vector<std::string>& gId) {
    SheetGroup::SetSpreadsheetId(Tables(), id, gId);
}
