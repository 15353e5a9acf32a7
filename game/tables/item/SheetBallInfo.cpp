/*
 * Prepares the ball table's metadata and sends its download routines through ItemSheet_Loader.
 */
#include "game/tables/item/SheetBallInfo.h"

#include "game/tables/ItemSheet_Loader.h"
#include "game/tables/SheetSettings.h"

namespace ItemSheetTypes {

SheetBallInfo::SheetBallInfo() {
    updated = "2019-07-11 07:07:12";
    labels = DataLabels();
    // The document id is read once, at construction; this line does not pick up a later change to
    // the settings.
    spreadsheetId = SheetSettings::CurrentOrDefault().itemDocumentId;
    gId = "o6wje92";
    _rows.reserve(static_cast<size_t>(CompiledRowCount()));
}

void SheetBallInfo::StartLoader(Engine::GameObject& object, Engine::Routine routine) {
    ItemSheet_Loader::Load(object, Position(), TableName(), std::move(routine));
}

}  // namespace ItemSheetTypes
