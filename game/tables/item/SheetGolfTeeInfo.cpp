/*
 * Gives the golfTeeInfo table its spreadsheet id, gId and labels, and passes load requests to the
 * item document's loader.
 */
#include "game/tables/item/SheetGolfTeeInfo.h"

#include "game/tables/ItemSheet_Loader.h"
#include "game/tables/SheetSettings.h"

namespace ItemSheetTypes {

SheetGolfTeeInfo::SheetGolfTeeInfo() {
    updated = "2019-07-11 07:07:11";
    labels = DataLabels();
    // Taken from the settings in force when the table is constructed.
    spreadsheetId = SheetSettings::CurrentOrDefault().itemDocumentId;
    gId = "ok2g1kg";
    _rows.reserve(static_cast<size_t>(CompiledRowCount()));
}

void SheetGolfTeeInfo::StartLoader(Engine::GameObject& object, Engine::Routine routine) {
    ItemSheet_Loader::Load(object, Position(), TableName(), std::move(routine));
}

}  // namespace ItemSheetTypes
