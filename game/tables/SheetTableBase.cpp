/*
 * Refreshes a table over HTTP and reads or writes its cache file, leaving the row format to the
 * derived table. Reload checks the ids, makes a temporary scene object and starts DownloadRoutine
 * on it; the routine waits for the answer, passes the body to ParseLoaded, removes the object and
 * calls back. FileLoad and FileSave do all their work in WithFolder before they return. Each path
 * reports its end as a SheetResult code, and the free functions at the end serve the SheetTable
 * template.
 */
#include "game/tables/SheetTableBase.h"

#include <chrono>
#include <memory>

#include "engine/files/DataFolder.h"
#include "engine/json/JsonValue.h"
#include "engine/scene/World.h"
#include "game/tables/SheetCells.h"
#include "game/tables/SheetSettings.h"
#include "game/tables/SheetTable.h"
#include "services/http/HttpClient.h"

const std::vector<std::string>& SheetTableBase::columnNames() {
    return SheetCells::ColumnNames();
}

Engine::Log& SheetTableBase::CurrentLog() {
    return Engine::World::Current().log;
}

bool SheetTableBase::IsSafeId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id) {
        // Plain ASCII ranges rather than isalnum, so the locale has no say. "a-b_1" passes, "a/b"
        // and "a?b" do not.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string SheetTableBase::FeedUrl(std::string* why) const {
    // The ids may come from a downloaded version table: only plain ids go
    // into the address, never a path, query or host part.
    if (!IsSafeId(spreadsheetId) || !IsSafeId(gId)) {
        if (why) *why = "refusing document id '" + spreadsheetId + "' / worksheet id '" + gId + "'";
        return {};
    }
    return SheetSettings::Current().feedHost + "/feeds/cells/" + spreadsheetId + "/" + gId +
           "/public/basic?alt=json-in-script";
}

void SheetTableBase::Reload(const std::string& name, float timeout, SheetCallback onCallLoaded) {
    Engine::World& world = Engine::World::Current();
    std::string why;
    std::string url = FeedUrl(&why);
    if (url.empty()) {
        world.log.Error(std::string(TableName()) + ": " + why);
        // Still asynchronous, like every other end of a refresh.
        world.dispatcher.Post([name, onCallLoaded] {
            // Runs after Reload has returned, hence the copies of the name and the callback.
            if (onCallLoaded) onCallLoaded(name, SheetResult::Error);
        });
        return;
    }
    // Each refresh gets its own object, so two overlapping refreshes of one table both run, and
    // the one that finishes last leaves its rows.
    Engine::GameObject* object = world.CreateGameObject(TableName());
    // A scene change must not cut a refresh short and lose its callback.
    world.DontDestroyOnLoad(object);
    StartLoader(*object, DownloadRoutine(world, object, name, timeout, std::move(onCallLoaded),
                                         std::move(url)));
}

// The strings and the callback are taken by value because the coroutine frame keeps them across
// the wait, when the caller's own are gone. The routine uses the table again after the wait, so
// the table must outlive it.
Engine::Routine SheetTableBase::DownloadRoutine(Engine::World& world, Engine::GameObject* object,
                                                std::string name, float timeout,
                                                SheetCallback onCallLoaded, std::string url) {
    struct Pending {
        bool done = false;
        Services::HttpResponse response;
    };
    // Shared with the completion function: an answer that comes after the deadline still has a
    // place to write to, even though the routine has ended, and is then ignored.
    auto pending = std::make_shared<Pending>();
    SheetSettings& settings = world.Statics<SheetSettings>();

    Services::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeout;
    request.maxResponseBytes = settings.maxFeedBytes;
    request.caFile = settings.caFile;
    Engine::Dispatcher& dispatcher = world.dispatcher;
    // The first function posts the client's completion to the World's dispatcher, so `pending` is
    // filled in the same place where the routine reads it and needs no lock.
    settings.Http().SendAsync(
        request, [&dispatcher](std::function<void()> fn) { dispatcher.Post(std::move(fn)); },
        [pending](Services::HttpResponse r) {
            pending->response = std::move(r);
            pending->done = true;
        });

    // The client enforces the time-out; this bound only guards against an
    // answer that never arrives. Real time, since the request runs in it.
    float wait = (timeout > 0 ? timeout : 30.0f) + settings.answerGraceSeconds;
    // A timeout of 10 with a grace of 2 gives 12 seconds from now; a timeout of 0 or less counts
    // as 30 and gives 32.
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<float>(wait));
    // A plain pointer in a named wait: the frame keeps `pending` alive while
    // the condition can run, and no temporaries with destructors sit inside
    // the co_await expression (GCC 12 mishandles those).
    Pending* state = pending.get();
    Engine::WaitUntil answered{
        [state, deadline] { return state->done || std::chrono::steady_clock::now() >= deadline; }};
    co_await std::move(answered);

    int result = SheetResult::Success;
    const Services::HttpResponse& r = pending->response;
    std::string label = std::string(TableName()) + " refresh: ";
    // Time-outs are picked out before the other errors because they have their own result code.
    // Without an answer the response is still a default one, so `done` is tested first.
    if (!pending->done || r.error == Services::HttpError::Timeout) {
        world.log.Warning(label + "timed out");
        result = SheetResult::TimeOut;
    } else if (r.error != Services::HttpError::None) {
        world.log.Warning(label + "download failed (" + Services::HttpErrorName(r.error) +
                          "): " + r.errorText);
        result = SheetResult::Error;
    } else if (r.status < 200 || r.status >= 300) {
        world.log.Warning(label + "download failed with status " + std::to_string(r.status));
        result = SheetResult::Error;
    } else if (r.body.empty()) {
        world.log.Warning(label + "empty answer");
        result = SheetResult::Error;
    } else {
        std::string error;
        // ParseLoaded replaces the rows only when it succeeds, so nothing has to be undone here.
        if (!ParseLoaded(r.body, &error)) {
            world.log.Warning(label + "feed not usable, rows kept: " + error);
            result = SheetResult::Error;
        }
    }
    // Success and failure both come through here, so the temporary object goes and the callback
    // runs once either way.
    world.Destroy(object);
    if (onCallLoaded) onCallLoaded(name, result);
}

int SheetTableBase::WithFolder(const std::string& path, const std::string& name, bool save) {
    Engine::World& world = Engine::World::Current();
    std::unique_ptr<Engine::DataFolder> own;
    Engine::DataFolder* folder = &world.dataFolder();
    // Paths are compared as written, not looked up on disk: "/data" and "/data/" differ. A folder
    // other than the World's gets a DataFolder of its own, which `own` keeps alive until the
    // function returns.
    if (std::filesystem::path(path) != world.dataFolder().Root()) {
        own = std::make_unique<Engine::DataFolder>(path, world.log);
        folder = own.get();
    }
    std::string label = std::string(TableName()) + " cache " + CacheFile() + ": ";
    if (save) {
        if (!folder->WriteText(CacheFile(), CacheText())) {
            world.log.Error(label + "not written");
            return SheetResult::Error;
        }
        return SheetResult::Success;
    }
    // A missing cache is told apart from a damaged one: NoCache is -1, Error is -2. A caller that
    // only tests for a negative result treats them alike.
    if (!folder->Exists(CacheFile())) {
        // A folder or a broken link in its place is no cache either, but it will
        // not go away by itself: say so.
        std::error_code ec;
        std::filesystem::path file = folder->Path(CacheFile());
        // symlink_status looks at the link itself, so a link whose target is gone is still
        // noticed.
        if (!file.empty() && std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            world.log.Error(label + "not a file, no cache used");
        return SheetResult::NoCache;
    }
    std::optional<std::string> text = folder->ReadText(CacheFile());
    // Stands when the text can't be read at all; ReadCache puts its own reason in its place.
    std::string error = "cannot be read";
    if (!text || !ReadCache(*text, &error)) {
        world.log.Error(label + "damaged, rows kept: " + error);
        return SheetResult::Error;
    }
    (void)name;
    return SheetResult::Success;
}

void SheetTableBase::FileLoad(const std::string& name, const std::string& path,
                              SheetCallback onCallLoaded) {
    int result = WithFolder(path, name, false);
    if (onCallLoaded) onCallLoaded(name, result);
}

void SheetTableBase::FileSave(const std::string& name, const std::string& path,
                              SheetCallback onCallLoaded) {
    int result = WithFolder(path, name, true);
    if (onCallLoaded) onCallLoaded(name, result);
}

// The returned pointer leads into `holder`, so the caller must keep `holder` alive and unchanged
// while using it.
const Engine::JsonValue* SheetCacheItems(const std::string& text, Engine::JsonValue& holder,
                                         std::string* error) {
    std::optional<Engine::JsonValue> parsed = Engine::JsonValue::Parse(text, error);
    if (!parsed) return nullptr;
    // Moved before the search, so that the result points into the caller's object and not into the
    // local one.
    holder = std::move(*parsed);
    const Engine::JsonValue* items = holder.IsObject() ? holder.Find("items") : nullptr;
    if (!items || !items->IsArray()) {
        if (error) *error = "no \"items\" array";
        return nullptr;
    }
    return items;
}

int SheetRandomIndex(int length) {
    // An empty table has no position to draw; 0 makes Item return its empty row.
    if (length <= 0) return 0;
    return Engine::World::Current().random.Range(0, length);
}

void SheetRowMismatch(int loaded, int compiled) {
    Engine::World::Current().log.Warning(
        "Row mismatch, loaded data contains " + std::to_string(loaded) +
        " rows wheras the compiled code expects " + std::to_string(compiled) + " rows");
}
