/*
 * Gives the driverInfo table its spreadsheet id, gId and labels, and passes load requests to the
 * item document's loader.
 */
#include "game/tables/item/SheetDriverInfo.h"

#include "game/tables/ItemSheet_Loader.h"
#include "game/tables/SheetSettings.h"

namespace ItemSheetTypes {

SheetDriverInfo::SheetDriverInfo() {
    updated = "2019-07-11 07:07:10";
    labels = DataLabels();
    spreadsheetId = SheetSettings::CurrentOrDefault().itemDocumentId;
    gId = "o91wnl6";
    // Sets aside capacity only; no row is added here.
    _rows.reserve(static_cast<size_t>(CompiledRowCount()));
}

void SheetDriverInfo::StartLoader(Engine::GameObject& object, Engine::Routine routine) {
    ItemSheet_Loader::Load(object, Position(), TableName(), std::move(routine));
}

}  // namespace ItemSheetTypes
