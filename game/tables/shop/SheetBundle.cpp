/*
 * Gives the bundle table its spreadsheet id, gId and labels, and passes load requests to the shop
 * document's loader.
 */
#include "game/tables/shop/SheetBundle.h"

#include "game/tables/SheetSettings.h"
#include "game/tables/ShopSheet_Loader.h"

namespace ShopSheetTypes {

SheetBundle::SheetBundle() {
    updated = "2019-09-25 06:47:05";
    labels = DataLabels();
    spreadsheetId = SheetSettings::CurrentOrDefault().shopDocumentId;
    gId = "oe1c9ae";
    _rows.reserve(static_cast<size_t>(CompiledRowCount()));
}

void SheetBundle::StartLoader(Engine::GameObject& object, Engine::Routine routine) {
    // The loader receives position 0 and the name "bundle".
    ShopSheet_Loader::Load(object, Position(), TableName(), std::move(routine));
}

}  // namespace ShopSheetTypes
