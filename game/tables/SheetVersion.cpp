/*
 * Sets up the version table's metadata and capacity, hands its download routines to
 * VersionSheet_Loader, and finds rows by their string id. The constructor itself adds no rows.
 */
#include "game/tables/SheetVersion.h"

#include "game/tables/SheetSettings.h"
#include "game/tables/VersionSheet_Loader.h"

namespace VersionSheetTypes {

SheetVersion::SheetVersion() {
    updated = "2018-11-12 10:32:17";
    labels = DataLabels();
    spreadsheetId = SheetSettings::CurrentOrDefault().versionDocumentId;
    gId = "od6";
    _rows.reserve(static_cast<size_t>(CompiledRowCount()));
}

void SheetVersion::StartLoader(Engine::GameObject& object, Engine::Routine routine) {
    VersionSheet_Loader::Load(object, Position(), TableName(), std::move(routine));
}

// Scans in row order for an exact match. The pointer aims into _rows, so replacing or growing the
// rows can leave it dangling.
const Version* SheetVersion::Item(const std::string& id) const {
    for (const Version& v : _rows)
        if (v.id == id) return &v;
    return nullptr;
}

bool SheetVersion::ContainsKey(const std::string& key) const {
    return Item(key) != nullptr;
}

}  // namespace VersionSheetTypes
