/*
 * Runs the version check as a chain of callbacks: load the cached version table, set its versions
 * aside, download the current table, then refresh each listed group or load its cache. listUpdates
 * holds the names still at work, and the check ends when OnCompleteCheck finds it empty. The
 * check's own name goes in first and leaves after the version table is saved or its download has
 * failed, so groups that finish early can't end the check.
 */
#include "game/tables/SheetManager.h"

#include <algorithm>

#include "engine/files/DataFolder.h"
#include "game/tables/SheetSettings.h"
#include "game/tables/VersionSheet.h"

using VersionSheetTypes::Version;

namespace {

void AddOnce(std::vector<std::string>& list, const std::string& name) {
    // A repeated name keeps a single entry, so one removal clears it.
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

}  // namespace

SheetManager::SheetManager() {
    if (Engine::World::CurrentOrNull()) timeOut = SheetSettings::Current().versionTimeOut;
}

std::string SheetManager::DataFolder() const {
    return world().dataFolder().Root().string();
}

std::string SheetManager::VersionSheetPath() const {
    return DataFolder() + "/Version.bytes";
}

void SheetManager::RegisterSheet(const std::string& id, GroupReload reload, GroupFile fileSave,
                                 GroupFile fileLoad, GroupSetSpreadsheetId setSpreadsheetId) {
    // An empty operation is skipped, not stored: registering an id again replaces just the
    // operations given and keeps the others.
    if (reload) dicSheetReload[id] = std::move(reload);
    if (fileSave) dicSheetFileSave[id] = std::move(fileSave);
    if (fileLoad) dicSheetFileLoad[id] = std::move(fileLoad);
    if (setSpreadsheetId) dicSheetSetSpreadsheetId[id] = std::move(setSpreadsheetId);
}

SheetCallback SheetManager::Bind(void (SheetManager::*method)(const std::string&, int)) {
    // A download may answer many frames later, so the callback looks the component up on each call
    // instead of holding a bare pointer.
    Engine::Ref<SheetManager> self(this);
    return [self, method](const std::string& name, int result) {
        if (SheetManager* m = self.Get()) (m->*method)(name, result);
    };
}

void SheetManager::Start() {
    SingletonComponent<SheetManager>::Start();
    if (!isInstance) RunUpdate();
}

void SheetManager::RunUpdate() {
    if (!IsUpdate) return;
    listUpdates.clear();
    listReloadFail.clear();
    listFileLoadFail.clear();
    // Each check compares with the cache it reads itself.
    localVersions.reset();
    completed_ = false;
    // The registries stay: groups are registered before the first frame.
    VersionSheet::FileLoad(CheckName, DataFolder(), Bind(&SheetManager::OnCompleteVersionFileLoad));
}

void SheetManager::OnCompleteVersionFileLoad(const std::string& name, int result) {
    // Without a usable cache localVersions stays empty, and every downloaded row then counts as
    // out of date.
    if (result >= SheetResult::Success) {
        // The download replaces the rows of this same table, so ids and versions are copied out
        // before it starts.
        std::vector<Version> cached;
        for (const Version& row : VersionSheet::version().ToArray()) {
            Version v;
            v.id = row.id;
            v.version = row.version;
            cached.push_back(std::move(v));
        }
        localVersions = std::move(cached);
    }
    AddUpdateList(name);
    VersionSheet::Reload(name, timeOut, Bind(&SheetManager::OnCompleteVersionReload));
}

void SheetManager::OnCompleteVersionReload(const std::string& name, int result) {
    // Without the current table no group is touched: the check ends here with its own name in
    // listReloadFail.
    if (result < 0) {
        AddReloadFailList(name);
        OnCompleteCheck(name);
        return;
    }
    // Copy: a registered operation may touch the version table.
    std::vector<Version> rows = VersionSheet::version().ToArray();
    for (const Version& row : rows) {
        bool current = false;
        // A negative version forces a refresh. Otherwise the first cached row with the same id
        // decides: cached 5 against downloaded 5 is current, 5 against 6 is not, and an id missing
        // from the cache counts as out of date.
        if (localVersions && row.version >= 0) {
            for (const Version& local : *localVersions) {
                if (local.id == row.id) {
                    current = local.version >= row.version;
                    break;
                }
            }
        }
        // A cache load may call back at once and take the name off again, so the name has to be on
        // the list first.
        AddUpdateList(row.id);
        if (current) {
            OnSheetsFileLoad(row.id);
            continue;
        }
        auto reload = dicSheetReload.find(row.id);
        if (reload == dicSheetReload.end()) continue;
        world().log.Info("Run " + row.id);
        // The ids go in before the reload, because a table builds its address from them as soon as
        // its reload starts.
        auto set = dicSheetSetSpreadsheetId.find(row.id);
        if (set != dicSheetSetSpreadsheetId.end()) set->second(row.spreadsheetId, row.gId);
        reload->second(row.id, timeOut, Bind(&SheetManager::OnCompleteSheets));
    }
    VersionSheet::FileSave(name, DataFolder(), Bind(&SheetManager::OnCompleteVersionFileSave));
}

void SheetManager::OnCompleteVersionFileSave(const std::string& name, int result) {
    world().log.Info("OnCompleteVersionFileSave " + name + " " + std::to_string(result));
    OnCompleteCheck(name);
}

void SheetManager::OnSheetsFileLoad(const std::string& name) {
    auto load = dicSheetFileLoad.find(name);
    if (load != dicSheetFileLoad.end())
        load->second(name, DataFolder(), Bind(&SheetManager::OnCompleteSheetsFileLoad));
}

void SheetManager::OnCompleteSheets(const std::string& name, int result) {
    // A failed download falls back to the group's cache file; the name stays in listUpdates until
    // that load has called back.
    if (result < 0) {
        AddReloadFailList(name);
        OnSheetsFileLoad(name);
        return;
    }
    auto save = dicSheetFileSave.find(name);
    if (save != dicSheetFileSave.end())
        save->second(name, DataFolder(), Bind(&SheetManager::OnCompleteSheetsFileSave));
}

void SheetManager::OnCompleteSheetsFileLoad(const std::string& name, int result) {
    world().log.Info("OnCompleteSheetsFileLoad " + name + " " + std::to_string(result));
    if (result < 0) AddFileLoadFailList(name);
    OnCompleteCheck(name);
}

void SheetManager::OnCompleteSheetsFileSave(const std::string& name, int result) {
    world().log.Info("OnCompleteSheetsFileSave " + name + " " + std::to_string(result));
    OnCompleteCheck(name);
}

void SheetManager::OnCompleteCheck(const std::string& name) {
    DelUpdateList(name);
    if (listUpdates.empty()) OnCompleteAll();
}

void SheetManager::OnCompleteAll() {
    // Completed means ended, not succeeded: a group in listReloadFail may still have rows from its
    // cache.
    completed_ = true;
    world().log.Info("OnCompleteAll listReloadFail " + std::to_string(listReloadFail.size()) +
                     " listFileLoadFail : " + std::to_string(listFileLoadFail.size()));
}

void SheetManager::AddUpdateList(const std::string& name) {
    AddOnce(listUpdates, name);
}

void SheetManager::DelUpdateList(const std::string& name) {
    listUpdates.erase(std::remove(listUpdates.begin(), listUpdates.end(), name), listUpdates.end());
}

void SheetManager::AddReloadFailList(const std::string& name) {
    AddOnce(listReloadFail, name);
}

void SheetManager::AddFileLoadFailList(const std::string& name) {
    AddOnce(listFileLoadFail, name);
}
