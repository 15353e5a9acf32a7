/*
 * Gives static access to the current World's VersionSheet and passes group operations to
 * SheetGroup, with Tables() supplying the list they act on. The static methods all go through
 * Instance(), so even SetSpreadsheetId can be the call that first builds the group.
 */
#include "game/tables/VersionSheet.h"

#include "engine/scene/World.h"

VersionSheet::VersionSheet() {
    // Init is separate from construction: a virtual call made in the base constructor would not
    // reach SheetVersion's BuildRows.
    version_.Init();
}

VersionSheet& VersionSheet::Instance() {
    return Engine::World::Current().Statics<VersionSheet>();
}

VersionSheetTypes::SheetVersion& VersionSheet::version() {
    return Instance().version_;
}

std::vector<SheetTableBase*> VersionSheet::Tables() {
    VersionSheet& g = Instance();
    return {&g.version_};
}

void VersionSheet::Reload(const std::string& name, float timeout, SheetCallback onCallLoaded) {
    SheetGroup::Reload(Tables(), name, timeout, std::move(onCallLoaded));
}

void VersionSheet::FileLoad(const std::string& name, const std::string& path,
                            SheetCallback onCallLoaded) {
    SheetGroup::FileLoad(Tables(), name, path, std::move(onCallLoaded));
}

void VersionSheet::FileSave(const std::string& name, const std::string& path,
                            SheetCallback onCallLoaded) {
    SheetGroup::FileSave(Tables(), name, path, std::move(onCallLoaded));
}

void VersionSheet::SetSpreadsheetId(const std::string& id, const std::vector<std::string>& gId) {
    SheetGroup::SetSpreadsheetId(Tables(), id, gId);
}
