/*
 * Prepares the currency table's metadata and sends its download routines through ItemSheet_Loader.
 */
#include "game/tables/item/SheetCurrencyInfo.h"

#include "game/tables/ItemSheet_Loader.h"
#include "game/tables/SheetSettings.h"

namespace ItemSheetTypes {

SheetCurrencyInfo::SheetCurrencyInfo() {
    updated = "2019-07-11 07:07:13";
    // These are the data file's header cells, each a type word and a column name, such as "int
    // id".
    labels = DataLabels();
    spreadsheetId = SheetSettings::CurrentOrDefault().itemDocumentId;
    gId = "obrzfhj";
    _rows.reserve(static_cast<size_t>(CompiledRowCount()));
}

void SheetCurrencyInfo::StartLoader(Engine::GameObject& object, Engine::Routine routine) {
    ItemSheet_Loader::Load(object, Position(), TableName(), std::move(routine));
}

}  // namespace ItemSheetTypes
