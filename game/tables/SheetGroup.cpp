/*
 * Runs one operation over a list of tables and reports to the caller once, when the last table has
 * answered. Completion makes the callback that all the tables of a run are given; it gathers their
 * answers and passes on the group's name with the lowest result. With an empty list no table
 * answers, so the caller's callback does not run.
 */
#include "game/tables/SheetGroup.h"

#include <algorithm>
#include <memory>

#include "engine/scene/World.h"
#include "game/tables/SheetTableBase.h"

SheetCallback SheetGroup::Completion(std::string name, int tables, SheetCallback onCallLoaded) {
    struct Record {
        std::string name;
        SheetCallback onCallLoaded;
        int tables = 0;
        int countLoaded = 0;
        int allResult = SheetResult::Success;
    };
    // Shared, because the callback is copied and may run after this method returns; all its copies
    // must add to the same count.
    auto record = std::make_shared<Record>();
    record->name = std::move(name);
    record->onCallLoaded = std::move(onCallLoaded);
    record->tables = tables;
    return [record](const std::string&, int result) {
        ++record->countLoaded;
        // Starting from Success and keeping the minimum, one table that answers lower decides the
        // result of the whole group.
        record->allResult = std::min(record->allResult, result);
        // The equality lets the report go out once. It relies on each table answering exactly
        // once, as answers are counted without looking at which table sent them.
        if (record->countLoaded == record->tables && record->onCallLoaded)
            record->onCallLoaded(record->name, record->allResult);
    };
}

void SheetGroup::Reload(const std::vector<SheetTableBase*>& tables, const std::string& name,
                        float timeout, SheetCallback onCallLoaded) {
    SheetCallback each = Completion(name, static_cast<int>(tables.size()), std::move(onCallLoaded));
    for (SheetTableBase* t : tables) t->Reload(name, timeout, each);
}

void SheetGroup::FileLoad(const std::vector<SheetTableBase*>& tables, const std::string& name,
                          const std::string& path, SheetCallback onCallLoaded) {
    SheetCallback each = Completion(name, static_cast<int>(tables.size()), std::move(onCallLoaded));
    for (SheetTableBase* t : tables) t->FileLoad(name, path, each);
}

void SheetGroup::FileSave(const std::vector<SheetTableBase*>& tables, const std::string& name,
                          const std::string& path, SheetCallback onCallLoaded) {
    SheetCallback each = Completion(name, static_cast<int>(tables.size()), std::move(onCallLoaded));
    for (SheetTableBase* t : tables) t->FileSave(name, path, each);
}

void SheetGroup::SetSpreadsheetId(const std::vector<SheetTableBase*>& tables, const std::string& id,
                                  const std::vector<std::string>& gId) {
    if (gId.size() < tables.size()) {
        Engine::World::Current().log.Warning("SetSpreadsheetId: " + std::to_string(gId.size()) +
                                             " worksheet ids for " + std::to_string(tables.size()) +
                                             " tables; the others keep theirs");
    }
    for (size_t k = 0; k < tables.size(); ++k) {
        tables[k]->spreadsheetId = id;
        // Worksheet ids are matched by position. With three tables and two ids, the third gets the
        // new spreadsheet id but keeps its old worksheet id.
        if (k < gId.size()) tables[k]->gId = gId[k];
    }
}
