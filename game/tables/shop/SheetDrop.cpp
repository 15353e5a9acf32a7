/*
 * Gives the drop table its spreadsheet id, gId and labels, and passes load requests to the shop
 * document's loader.
 */
#include "game/tables/shop/SheetDrop.h"

#include "game/tables/SheetSettings.h"
#include "game/tables/ShopSheet_Loader.h"

namespace ShopSheetTypes {

SheetDrop::SheetDrop() {
    updated = "2019-09-25 06:47:07";
    labels = DataLabels();
    spreadsheetId = SheetSettings::CurrentOrDefault().shopDocumentId;
    gId = "o4qygk2";
    // Reserves room for the compiled rows without adding them.
    _rows.reserve(static_cast<size_t>(CompiledRowCount()));
}

void SheetDrop::StartLoader(Engine::GameObject& object, Engine::Routine routine) {
    ShopSheet_Loader::Load(object, Position(), TableName(), std::move(routine));
}

}  // namespace ShopSheetTypes
