/*
 * Prepares the avatar table's metadata and sends its download routines through ItemSheet_Loader.
 */
#include "game/tables/item/SheetAvatarInfo.h"

#include "game/tables/ItemSheet_Loader.h"
#include "game/tables/SheetSettings.h"

namespace ItemSheetTypes {

SheetAvatarInfo::SheetAvatarInfo() {
    updated = "2019-07-11 07:07:11";
    labels = DataLabels();
    spreadsheetId = SheetSettings::CurrentOrDefault().itemDocumentId;
    gId = "ogpnsuv";
    // reserve changes capacity, not size, so the table gains no rows here; the count is generated
    // together with the rows.
    _rows.reserve(static_cast<size_t>(CompiledRowCount()));
}

void SheetAvatarInfo::StartLoader(Engine::GameObject& object, Engine::Routine routine) {
    ItemSheet_Loader::Load(object, Position(), TableName(), std::move(routine));
}

}  // namespace ItemSheetTypes
