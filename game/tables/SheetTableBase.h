#pragma once
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/tables/SheetResult.h"

namespace Engine {
class DataFolder;
class GameObject;
class Log;
class World;
}  // namespace Engine

// What every generated table has apart from its rows: its identity in the
// spreadsheet document, the refresh from the cell feed and the cache file.
class SheetTableBase {
public:
    virtual ~SheetTableBase() = default;

    std::string updated;              // when the table was generated
    std::vector<std::string> labels;  // "int id", "eNum grade", ...
    std::string spreadsheetId;        // document id
    std::string gId;                  // worksheet id

    static const std::vector<std::string>& columnNames();

    // Refreshes the rows from the cell feed. The callback comes once, on the
    // main thread, after the request has ended (or at the latest `timeout`
    // plus the grace of SheetSettings). A failed refresh leaves the rows as
    // they were.
    void Reload(const std::string& name, float timeout, SheetCallback onCallLoaded);
    // Replace the rows with / write them to the cache file in folder `path`;
    // both call back before they return.
    void FileLoad(const std::string& name, const std::string& path, SheetCallback onCallLoaded);
    void FileSave(const std::string& name, const std::string& path, SheetCallback onCallLoaded);

    // The feed's address; empty (with `why`) when an id could carry more than
    // an id into the URL.
    std::string FeedUrl(std::string* why = nullptr) const;
    // Ids of letters, digits, "_" and "-" only, 1 to 128 characters.
    static bool IsSafeId(const std::string& id);

    // The table's name (its group field) and cache file name ("/driverInfo.bytes").
    virtual const char* TableName() const = 0;
    virtual const char* CacheFile() const = 0;
    virtual int Position() const = 0;

    // Feed text to rows: true and the rows replaced, or false with the reason
    // and the rows untouched.
    virtual bool ParseLoaded(const std::string& text, std::string* error) = 0;

protected:
    // Puts the group's loader component on the object and starts the routine.
    virtual void StartLoader(Engine::GameObject& object, Engine::Routine routine) = 0;
    virtual std::string CacheText() const = 0;
    virtual bool ReadCache(const std::string& text, std::string* error) = 0;

    static Engine::Log& CurrentLog();

private:
    Engine::Routine DownloadRoutine(Engine::World& world, Engine::GameObject* object,
                                    std::string name, float timeout, SheetCallback onCallLoaded,
                                    std::string url);
    int WithFolder(const std::string& path, const std::string& name, bool save);
};
