#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/SingletonComponent.h"
#include "game/tables/SheetResult.h"
#include "game/tables/Version.h"

// The table version check: before its first frame it loads the version table
// cached by the previous run, downloads the current one, compares each group's
// version with the cached one (refreshing a risen group, loading the cache of
// a current one, through the registered group operations) and stores the
// downloaded table as "/version.bytes".
class SheetManager : public SingletonComponent<SheetManager> {
public:
    using GroupReload = std::function<void(const std::string&, float, SheetCallback)>;
    using GroupFile = std::function<void(const std::string&, const std::string&, SheetCallback)>;
    using GroupSetSpreadsheetId =
        std::function<void(const std::string&, const std::vector<std::string>&)>;

    // The name of the check itself in the log lines and table callbacks.
    static constexpr const char* CheckName = "Verion";

    SheetManager();

    // The data folder followed by "/Version.bytes"; not the cache file.
    std::string VersionSheetPath() const;

    // Adds a table group under a version row id. Any operation may be empty.
    void RegisterSheet(const std::string& id, GroupReload reload, GroupFile fileSave,
                       GroupFile fileLoad, GroupSetSpreadsheetId setSpreadsheetId);

    void RunUpdate();

    // Read-outs for tests and diagnostics.
    const std::vector<std::string>& UpdateList() const { return listUpdates; }
    const std::vector<std::string>& ReloadFailList() const { return listReloadFail; }
    const std::vector<std::string>& FileLoadFailList() const { return listFileLoadFail; }
    const std::optional<std::vector<VersionSheetTypes::Version>>& LocalVersions() const {
        return localVersions;
    }
    bool Completed() const { return completed_; }

    void Start() override;

private:
    void OnCompleteVersionFileLoad(const std::string& name, int result);
    void OnCompleteVersionReload(const std::string& name, int result);
    void OnCompleteVersionFileSave(const std::string& name, int result);
    void OnCompleteSheets(const std::string& name, int result);
    void OnCompleteSheetsFileLoad(const std::string& name, int result);
    void OnCompleteSheetsFileSave(const std::string& name, int result);
    void OnSheetsFileLoad(const std::string& name);
    void OnCompleteCheck(const std::string& name);
    void OnCompleteAll();
    void AddUpdateList(const std::string& name);
    void DelUpdateList(const std::string& name);
    void AddReloadFailList(const std::string& name);
    void AddFileLoadFailList(const std::string& name);

    // Binds a member callback to this component; it does nothing once the
    // component is gone.
    SheetCallback Bind(void (SheetManager::*method)(const std::string&, int));
    std::string DataFolder() const;

    bool IsUpdate = true;
    float timeOut = 10.0f;
    std::optional<std::vector<VersionSheetTypes::Version>> localVersions;
    std::map<std::string, GroupReload> dicSheetReload;
    std::map<std::string, GroupFile> dicSheetFileSave;
    std::map<std::string, GroupFile> dicSheetFileLoad;
    std::map<std::string, GroupSetSpreadsheetId> dicSheetSetSpreadsheetId;
    std::vector<std::string> listUpdates;
    std::vector<std::string> listReloadFail;
    std::vector<std::string> listFileLoadFail;
    bool completed_ = false;
};
