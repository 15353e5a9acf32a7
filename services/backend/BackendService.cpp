/*
 * Answers the game's requests (sign-in, player data, items, currency, friends, rankings, cloud
 * functions, receipts) on top of one store. A call is first checked on its caller's thread by
 * Admit, then becomes a Job that Submit queues; one waiting caller turns writer and runs the whole
 * queue through RunGroup in one transaction, and each caller then builds replies from its own
 * finished jobs. Handlers refuse by throwing, and RunOne turns that into the job's error after
 * undoing the request's writes. The store, the session and account caches and the random source
 * have no locks of their own, so once the service has started they may be used only by the current
 * writer. Start has to succeed first: until it does, Admit answers each call with the reason the
 * start failed.
 */
#include "services/backend/BackendService.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "services/backend/BackendStore.h"
#include "services/backend/CloudArgs.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "services/backend/LeaderboardFunctions.h"
#include "services/backend/RecordCodec.h"
#include "services/backend/SigningKeys.h"
#include "services/backend/TimeText.h"
#include "services/backend/TitleContent.h"
#include "services/crypto/Crypto.h"

namespace Services {

using nlohmann::json;
// Requests keep their members in the order sent: arguments reach functions
// and the event stream as the caller wrote them.
using Body = nlohmann::ordered_json;

namespace {

// Bounds on what one request may store. The sizes are in bytes, except kMaxDisplayName, which
// counts characters.
constexpr size_t kMaxKeyLength = 128;
constexpr size_t kMaxValueBytes = 64 * 1024;
constexpr size_t kMaxKeysPerUpdate = 64;
constexpr size_t kMaxIdentityLength = 512;
constexpr size_t kMaxDisplayName = 25;
constexpr int kMaxLeaderboardRows = 100;
// The game shows the player with five rows either side.
constexpr int kMaxAroundPlayerRows = 11;

// The store is given its times in this form, whole milliseconds since the epoch, so comparisons
// with stored expiries must convert the clock with it too.
int64_t ToMs(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// Throws instead of returning, so a handler can refuse at any depth and even after some writes:
// RunOne catches the failure and goes back to the request's mark. Code that runs before a job is
// queued, such as Admit, has no such catcher and returns Fail instead.
[[noreturn]] void Refuse(BackendErrorCode code, const std::string& message) {
    throw ServiceFailure{BackendError::Make(code, message)};
}

// The HTTP status is not part of the body; Fail passes it beside this object.
json ErrorBody(const BackendError& e) {
    return json{{"ErrorCode", static_cast<int>(e.code)}, {"Error", e.name}, {"Message", e.message}};
}

// Typed reads of request members: a wrong type is the caller's fault.
std::string Text(const Body& body, const char* key, bool required = true) {
    // A JSON null counts as absent, but an empty string counts as present, so a handler that
    // cannot work with empty text has to test for it itself.
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        if (required) Refuse(BackendErrorCode::InvalidParams, std::string("missing ") + key);
        return {};
    }
    if (!it->is_string())
        Refuse(BackendErrorCode::InvalidParams, std::string(key) + " must be text");
    return it->get<std::string>();
}

// Only a JSON true or false is taken; 1 or "true" is refused, not converted.
bool Flag(const Body& body, const char* key, bool fallback) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_boolean())
        Refuse(BackendErrorCode::InvalidParams, std::string(key) + " must be a flag");
    return it->get<bool>();
}

int Integer(const Body& body, const char* key, int fallback) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_number_integer())
        Refuse(BackendErrorCode::InvalidParams, std::string(key) + " must be an integer");
    // The value is read with 64 bits before the range test, so 3000000000 is refused instead of
    // wrapping to a negative int.
    const int64_t v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX)
        Refuse(BackendErrorCode::InvalidParams, std::string(key) + " out of range");
    return static_cast<int>(v);
}

// Absent and null both give an empty list, which TitleSubset for one reads as a request for
// everything. One entry that is not text refuses the whole request.
std::vector<std::string> TextList(const Body& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return {};
    if (!it->is_array())
        Refuse(BackendErrorCode::InvalidParams, std::string(key) + " must be a list");
    std::vector<std::string> out;
    for (const auto& v : *it) {
        if (!v.is_string())
            Refuse(BackendErrorCode::InvalidParams, std::string(key) + " must hold text");
        out.push_back(v.get<std::string>());
    }
    return out;
}

}  // namespace

// All state behind the public class. Who may touch a member depends on its group: the injected
// failures go by injectMutex, the queue by queueMutex, and the store, caches and random source by
// being the writer.
struct BackendService::Impl {
    BackendServiceSettings settings;
    TitleContent content;
    CloudFunctionRegistry functions;
    BackendStore store;
    std::mt19937_64 random;
    // Held for the whole of Start, so two starts cannot open the store or load the content at the
    // same time.
    std::mutex startMutex;
    // Read by callers without a lock before they queue anything. Start sets it as nearly its last
    // step, when store, content and keys are all in place.
    std::atomic<bool> ready{false};
    std::string startError;
    BackendErrorCode startErrorCode = BackendErrorCode::ServiceUnavailable;
    // A lock apart from the queue's, because Admit takes injected failures on the callers' own
    // threads while a writer may be busy.
    std::mutex injectMutex;
    // Keyed by operation name or cloud function name; the pair holds the error to answer with and
    // how many more times to do so.
    std::unordered_map<std::string, std::pair<BackendErrorCode, int>> injected;


    // Sessions and account states already read, so a request needs no
    // lookups before its own work. Writer thread only.
    struct Session {
        // The map's key is the SHA-256 of the ticket, as in the store, so the cache does not hold
        // tickets themselves.
        std::string accountId;
        int64_t expiresMs = 0;
    };
    // A copy of two flags of the account row. It must be dropped whenever the row may differ:
    // SetAccountState erases one entry, while a failed request or a lost group clears them all.
    struct AccountState {
        bool banned = false;
        bool deleted = false;
    };
    // Applies to both caches. A full cache is emptied whole instead of evicting single entries;
    // the cost is only that later requests read the store again.
    static constexpr size_t kMaxCachedSessions = 100000;
    std::unordered_map<std::string, Session> sessions;
    std::unordered_map<std::string, AccountState> accountStates;

    using Handler = json (Impl::*)(const std::string& accountId, const Body& body);
    // With needsSession false the handler gets an empty account id, which is why the sign-in
    // handlers leave that parameter unnamed.
    struct Operation {
        Handler handler;
        bool needsSession;
    };
    std::unordered_map<std::string, Operation> operations;

    // One writer at a time owns the store, the caches and the random source:
    // the caller that finds no writer at work becomes it. It takes every
    // request queued meanwhile into one transaction, each request inside a
    // savepoint of its own (a failed one drops only its own writes), commits
    // once, and only then answers them; a request queued meanwhile is written
    // by the next writer, one of the callers still waiting.
    struct Job {
        // Null for operator work and for a call that Admit refused; HandleAll relies on the latter
        // to know which replies are already written.
        const Operation* op = nullptr;
        // Body and ticket are borrowed from the caller's stack or vectors. That holds because the
        // caller stays inside Submit until its jobs are done.
        const Body* body = nullptr;
        const std::string* ticket = nullptr;
        std::function<void()> task;  // operator work instead of a request
        json result;
        std::optional<BackendError> error;
        // Set under queueMutex once the group has ended. The writer fills result and error before
        // that, without the lock, so the owner may read them only after seeing this flag.
        bool done = false;
        // The caller's: answered, or called to write the next group. Calls
        // handed over together share one.
        std::condition_variable* wake = nullptr;
    };
    // Guards jobs, writing and every Job's done flag. It is not held while a group is being
    // written, so new requests can queue during a commit.
    std::mutex queueMutex;
    std::vector<Job*> jobs;
    // True from the moment a group is taken until its jobs are marked done; while it is set no
    // other caller may touch the store.
    bool writing = false;

    explicit Impl(BackendServiceSettings s) : settings(std::move(s)) {
        if (!settings.clock) settings.clock = [] { return std::chrono::system_clock::now(); };
        uint64_t seed = settings.randomSeed;
        // Zero asks for a fresh seed, put together from two draws: the first fills the upper 32
        // bits, the second the lower. With a seed other than zero the generator gives the same
        // sequence on each run.
        if (seed == 0) seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
        random.seed(seed);
        RegisterBuiltInCloudFunctions(functions);
        // The names here are what a call's operation must match exactly. The flag says whether
        // RunOne has to resolve the session ticket to an account before the handler runs.
        operations = {
            {"LoginWithCustomId", {&Impl::LoginWithCustomId, false}},
            {"LoginWithDeviceId", {&Impl::LoginWithDeviceId, false}},
            {"LoginWithSocialToken", {&Impl::LoginWithSocialToken, false}},
            {"LoginWithGamesServiceCode", {&Impl::LoginWithGamesServiceCode, false}},
            {"LinkSocialToken", {&Impl::LinkSocialToken, true}},
            {"LinkGamesServiceCode", {&Impl::LinkGamesServiceCode, true}},
            {"UnlinkDeviceId", {&Impl::UnlinkDeviceId, true}},
            {"UpdateDisplayName", {&Impl::UpdateDisplayName, true}},
            {"UpdateAvatarUrl", {&Impl::UpdateAvatarUrl, true}},
            {"GetAccountInfo", {&Impl::GetAccountInfo, true}},
            {"GetTitleData", {&Impl::GetTitleData, true}},
            {"GetUserData", {&Impl::GetUserData, true}},
            {"UpdateUserData", {&Impl::UpdateUserData, true}},
            {"GetUserReadOnlyData", {&Impl::GetUserReadOnlyData, true}},
            {"GetCatalogItems", {&Impl::GetCatalogItems, true}},
            {"GetUserInventory", {&Impl::GetUserInventory, true}},
            {"GetUserVirtualCurrency", {&Impl::GetUserVirtualCurrency, true}},
            {"ConsumeItem", {&Impl::ConsumeItem, true}},
            {"PurchaseItem", {&Impl::PurchaseItem, true}},
            {"GetFriendsList", {&Impl::GetFriendsList, true}},
            {"AddFriend", {&Impl::AddFriend, true}},
            {"RemoveFriend", {&Impl::RemoveFriend, true}},
            {"GetPlayerStatistics", {&Impl::GetPlayerStatistics, true}},
            {"GetLeaderboard", {&Impl::GetLeaderboard, true}},
            {"GetLeaderboardAroundPlayer", {&Impl::GetLeaderboardAroundPlayer, true}},
            {"GetFriendLeaderboard", {&Impl::GetFriendLeaderboard, true}},
            {"GetFriendLeaderboardAroundPlayer", {&Impl::GetFriendLeaderboardAroundPlayer, true}},
            {"ExecuteCloudFunction", {&Impl::ExecuteCloudFunction, true}},
            {"ValidateReceipt", {&Impl::ValidateReceipt, true}},
        };
    }

    // Keys given in the settings win, and only missing ones are filled in. The result is written
    // back to the settings, so a later Start of the same object finds both keys set and returns at
    // once. The why pointer must not be null.
    bool LoadKeys(std::string* why) {
        auto& s = settings;
        if (!s.identityKey.empty() && !s.receiptKey.empty()) return true;
        SigningKeys keys;
        std::string file = s.keyFile;
        // Without a named key file the keys sit beside the data: "golf.db" gets "golf.db.keys". An
        // in-memory store has no such place, so file stays empty and the keys are drawn at random
        // below.
        if (file.empty() && s.dataFile != ":memory:") file = s.dataFile + ".keys";
        if (file.empty() ? !SigningKeys::Random(keys)
                         : !SigningKeys::LoadOrCreate(file, keys, why)) {
            if (why->empty()) *why = "no random source for the signing keys";
            return false;
        }
        // Each key is tested by itself, so a settings object that gives only one of them keeps it
        // and takes the other from the file.
        if (s.identityKey.empty()) s.identityKey = keys.identityKey;
        if (s.receiptKey.empty()) s.receiptKey = keys.receiptKey;
        return true;
    }

    // The title's made-up players, in one transaction; the service runs without them when
    // the data file refuses the write.
    void SeedPlayers() {
        // Called from Start while ready is still false, so it works on the store and the random
        // source directly instead of passing through Submit.
        try {
            store.Begin();
            SeedTitlePlayers(store, content, Now(), random, [this] { return NewPlayerId(); });
            if (!store.Commit()) Log("backend: a commit did not reach the disk");
        } catch (const StoreError& e) {
            // Ends the open transaction with nothing of it kept, so the first request group can
            // begin its own.
            store.Rollback();
            Log(std::string("backend: the made-up players were not added: ") + e.what());
        }
    }

    void Log(const std::string& line) {
        if (settings.log) settings.log(line);
    }

    // Every time used here comes from this clock, so a clock given in the settings moves session
    // expiry, item expiry and stored timestamps together.
    TimePoint Now() const { return settings.clock(); }

    // Hands the store and the random source to the function, so it may be called only from work
    // the writer is running.
    CloudContext Context(const std::string& accountId) {
        return CloudContext(accountId, Now(), store, content, random);
    }

    // Each hit uses up one failure. With a count of 2 the first two calls fail, the entry is
    // erased on the second, and the third call goes through. An entry set with zero or less has no
    // effect.
    bool TakeInjected(const std::string& name, BackendErrorCode& code) {
        std::lock_guard<std::mutex> lock(injectMutex);
        auto it = injected.find(name);
        if (it == injected.end() || it->second.second <= 0) return false;
        code = it->second.first;
        if (--it->second.second == 0) injected.erase(it);
        return true;
    }

    BackendReply Reply(int status, const json& body) {
        return BackendReply{status, DumpJson(body), ""};
    }
    BackendReply Fail(const BackendError& e) { return Reply(e.httpStatus, ErrorBody(e)); }

    // Body and job live in this frame while another caller's thread may be running them; that
    // works because Submit does not return before the job is done.
    BackendReply Handle(const BackendCall& call) {
        Body body;
        Job job;
        if (std::optional<BackendReply> early = Admit(call, body, job)) return std::move(*early);
        std::condition_variable wake;
        std::vector<Job*> mine{&job};
        Submit(mine, wake);
        return Answer(job);
    }

    // Calls that arrived together go into one group, so they share one
    // commit and their caller waits once.
    std::vector<BackendReply> HandleAll(const std::vector<BackendCall>& calls) {
        // All three vectors get their full size here and must not grow afterwards: jobs point into
        // bodies, and the queue points into jobs. The shared index keeps each reply at the place
        // of its call.
        std::vector<BackendReply> replies(calls.size());
        std::vector<Body> bodies(calls.size());
        std::vector<Job> jobs(calls.size());
        std::vector<Job*> mine;
        mine.reserve(calls.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            // A refused call is answered here and does not hold back the others. If the second of
            // three calls names an unknown operation, replies[1] is filled now and jobs 0 and 2
            // are queued together.
            if (std::optional<BackendReply> early = Admit(calls[i], bodies[i], jobs[i]))
                replies[i] = std::move(*early);
            else
                mine.push_back(&jobs[i]);
        }
        if (!mine.empty()) {
            std::condition_variable wake;
            Submit(mine, wake);
        }
        // Jobs without an operation were answered early; writing an Answer over them would turn
        // their refusal into a 200.
        for (size_t i = 0; i < calls.size(); ++i)
            if (jobs[i].op) replies[i] = Answer(jobs[i]);
        return replies;
    }

    // Meant for after Submit has returned. The error is looked at first because FailAll can set
    // one on a job that already holds a result, when the commit is lost.
    BackendReply Answer(const Job& job) {
        return job.error ? Fail(*job.error) : Reply(200, job.result);
    }

    // Checks a call before it is queued: the answer when it is refused at
    // once, otherwise the job is set up over `body` to be queued.
    std::optional<BackendReply> Admit(const BackendCall& call, Body& body, Job& job) {
        // The tests run from cheap to costly, and none of them touches the store, so a refused
        // call needs no transaction.
        if (!ready)
            return Fail(BackendError::Make(startErrorCode, "backend not available: " + startError));
        auto op = operations.find(call.operation);
        if (op == operations.end())
            return Fail(BackendError::Make(BackendErrorCode::UnknownOperation,
                                           "no operation " + CutText(call.operation, 64)));
        // Tested before parsing, so an oversized body costs nothing beyond this comparison.
        if (call.body.size() > settings.maxRequestBytes)
            return Fail(BackendError::Make(BackendErrorCode::RequestTooLarge, "request too large"));
        // An empty body stands for an object without members, so operations that need no arguments
        // can be called without one.
        body = call.body.empty() ? Body::object() : ParseOrderedJson(call.body);
        if (body.is_discarded() || !body.is_object())
            return Fail(BackendError::Make(BackendErrorCode::InvalidParams,
                                           "the request body is not a JSON object or nests too deep"));
        BackendErrorCode injectedCode;
        // Taken only after the call has proved well formed, so a malformed request does not use
        // one up. The session has not been looked at yet: the injected error comes back even for
        // an unknown ticket.
        if (TakeInjected(call.operation, injectedCode))
            return Fail(BackendError::Make(injectedCode, "injected failure of " + call.operation));
        // A cloud function can also be made to fail by its own name. If both names have a failure
        // waiting, the operation's is used first and the function's stays for a later call.
        if (call.operation == "ExecuteCloudFunction") {
            auto fn = body.find("FunctionName");
            if (fn != body.end() && fn->is_string() &&
                TakeInjected(fn->get<std::string>(), injectedCode))
                return Fail(BackendError::Make(injectedCode,
                                               "injected failure of " + fn->get<std::string>()));
        }
        // Set last, when nothing can refuse the call any more, because a job with an operation
        // counts as queued.
        job.op = &op->second;
        job.body = &body;
        job.ticket = &call.sessionTicket;
        return std::nullopt;
    }

    // Queues the jobs and waits until their group is committed, writing the
    // group itself when no one else is. Queued at once, they share a group.
    void Submit(const std::vector<Job*>& mine, std::condition_variable& wake) {
        // Example: A finds no writer and takes group [A]. B and C queue while A commits. A marks
        // itself done, wakes B because it stands first in the queue, and returns; B takes [B, C],
        // then marks C done and wakes it. So no caller writes more than the group that holds its
        // own jobs.
        std::unique_lock<std::mutex> lock(queueMutex);
        for (Job* j : mine) {
            j->wake = &wake;
            jobs.push_back(j);
        }
        std::vector<Job*> group;
        const auto done = [&] {
            return std::all_of(mine.begin(), mine.end(), [](const Job* j) { return j->done; });
        };
        while (!done()) {
            if (writing) {
                // Waiting releases the lock. A wake-up may mean answered, your turn to write, or
                // nothing at all, so the loop tests both conditions afresh.
                wake.wait(lock);
                continue;
            }
            writing = true;
            // The local list is empty at this point, so the swap takes all queued jobs and leaves
            // an empty queue for newcomers. Jobs pushed together under one lock therefore cannot
            // be split between two groups.
            group.swap(jobs);
            // The store work runs unlocked; the writing flag alone keeps other callers out of it
            // meanwhile.
            lock.unlock();
            RunGroup(group);
            lock.lock();
            // Done is set and the owner notified under the lock on purpose. The condition variable
            // lives on the owner's stack, and an owner that could already see its jobs done might
            // return and destroy it before the notify. One notify is enough, as a single thread
            // waits on each.
            for (Job* j : group) {
                j->done = true;
                if (j->wake != &wake) j->wake->notify_one();
            }
            group.clear();
            writing = false;
            // The oldest caller still queued writes the next group.
            if (!jobs.empty()) jobs.front()->wake->notify_one();
        }
    }

    // Runs operator work as the writer, in a group like a request.
    void RunTask(std::function<void()> task) {
        // The task may run on another caller's thread if that one is the writer. This thread waits
        // until it is over, so a task may capture local variables by reference.
        Job job;
        job.task = std::move(task);
        std::condition_variable wake;
        Submit({&job}, wake);
    }

    // Overwrites the outcome of jobs that had succeeded as well, since their writes are gone with
    // the transaction and they must not be answered as done.
    void FailAll(const std::vector<Job*>& group, const BackendError& error) {
        for (Job* j : group) j->error = error;
        // What was read inside the lost transaction may not be true any more.
        sessions.clear();
        accountStates.clear();
    }

    void RunGroup(const std::vector<Job*>& group) {
        try {
            // If no transaction can be opened, no handler has run, and the whole group gets the
            // store's error.
            store.Begin();
        } catch (const StoreError& e) {
            Log(std::string("backend: ") + e.what());
            return FailAll(group, BackendError::Make(e.code, e.what()));
        }
        for (Job* j : group) {
            RunOne(*j);
            // Asked after each job, because a lost transaction also takes the writes of the jobs
            // before it. The remaining jobs are not run: without a transaction their writes would
            // no longer belong to the group.
            if (!store.InTransaction()) {
                // The data file dropped the whole transaction: nothing of the group was kept.
                Log("backend: the data file gave up a transaction");
                return FailAll(group, BackendError::Make(BackendErrorCode::ServiceUnavailable,
                                                         "the data file refused the write"));
            }
        }
        try {
            // Committed is committed: a failed flush is the disk's trouble, told to the log.
            if (!store.Commit()) Log("backend: a commit did not reach the disk");
        } catch (const StoreError& e) {
            // Nothing was committed, so the transaction is ended here to let the next group begin,
            // and all jobs are failed.
            store.Rollback();
            Log(std::string("backend: ") + e.what());
            FailAll(group, BackendError::Make(e.code, e.what()));
        }
    }

    void RunOne(Job& j) {
        using Mark = BackendStore::Mark;
        try {
            // The mark comes before the session check and the handler, so whatever either writes
            // can be undone without touching the other jobs of the group.
            store.SetMark(Mark::Request);
            if (j.task) {
                j.task();
            } else {
                std::string accountId;
                // Run inside the group and not in Admit, because the session and account caches
                // belong to the writer.
                if (j.op->needsSession) accountId = CheckSession(*j.ticket);
                j.result = (this->*(j.op->handler))(accountId, *j.body);
            }
            store.ReleaseMark(Mark::Request);
            return;
        } catch (const ServiceFailure& f) {
            // An ordinary refusal, such as a wrong price or a missing item. It goes to the caller
            // and is not logged, unlike the two cases below.
            j.error = f.error;
        } catch (const StoreError& e) {
            Log(std::string("backend: ") + e.what());
            j.error = BackendError::Make(e.code, e.what());
        } catch (const std::exception& e) {
            // The cause stays in the server's log; the caller learns only that it failed.
            Log(std::string("backend: a request failed: ") + e.what());
            j.error = BackendError::Make(BackendErrorCode::InternalError, "internal error");
        }
        // Reached only from the catch blocks, since success returns above. It takes back
        // everything the request wrote before it failed.
        store.UndoToMark(Mark::Request);
        // A refused request may have changed an account's state read into the cache.
        accountStates.clear();
    }

    // ---- sessions and accounts ----

    std::string CheckSession(const std::string& ticket) {
        if (ticket.empty()) Refuse(BackendErrorCode::NotAuthenticated, "no session");
        // The store knows sessions by this hash, so the ticket is hashed before either the cache
        // or the store is asked.
        const std::string hash = Crypto::Sha256Hex(ticket);
        auto it = sessions.find(hash);
        if (it == sessions.end()) {
            auto row = store.FindSession(hash);
            if (!row) Refuse(BackendErrorCode::NotAuthenticated, "session unknown or expired");
            // The cache is emptied before the new entry goes in, so the iterator taken on the next
            // line stays valid.
            if (sessions.size() >= kMaxCachedSessions) sessions.clear();
            it = sessions.emplace(hash, Session{row->first, row->second}).first;
        }
        // Tested on each request and not just when the row is read, because a cached session can
        // run out while it is in the cache. A session whose expiry equals the present millisecond
        // has ended.
        if (it->second.expiresMs <= ToMs(Now())) {
            sessions.erase(it);
            Refuse(BackendErrorCode::NotAuthenticated, "session unknown or expired");
        }
        const std::string account = it->second.accountId;
        // The flags are looked up by account and not by session, so a ban reaches all of a
        // player's sessions at once.
        auto state = accountStates.find(account);
        if (state == accountStates.end()) {
            auto row = store.FindAccount(account);
            if (!row) Refuse(BackendErrorCode::NotAuthenticated, "account gone");
            if (accountStates.size() >= kMaxCachedSessions) accountStates.clear();
            state = accountStates.emplace(account, AccountState{row->banned, row->deleted}).first;
        }
        // Deleted is tested before banned, so an account with both flags is reported as gone.
        if (state->second.deleted) Refuse(BackendErrorCode::NotAuthenticated, "account gone");
        if (state->second.banned) Refuse(BackendErrorCode::AccountBanned, "account banned");
        return account;
    }

    // The 32 bytes become 64 hex digits. They come from the crypto library and not from the member
    // random, whose sequence can be repeated by anyone who has its seed.
    std::string NewTicket() {
        std::array<uint8_t, 32> bytes{};
        if (!Crypto::RandomBytes(bytes))
            Refuse(BackendErrorCode::InternalError, "no random source for session tickets");
        return Crypto::Hex(bytes);
    }

    // The number is written as 16 upper-case hex digits with leading zeros, so 255 gives
    // 00000000000000FF; the buffer's 17th char holds the closing zero. An id already in the store
    // is drawn again.
    std::string NewPlayerId() {
        for (;;) {
            char buf[17];
            std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(random()));
            if (!store.FindAccount(buf)) return buf;
        }
    }

    AccountInfo MakeAccountInfo(const AccountRow& row) {
        AccountInfo info;
        info.playerId = row.id;
        info.titleDisplayName = row.displayName;
        info.avatarUrl = row.avatarUrl;
        info.created = TimePoint(std::chrono::milliseconds(row.createdMs));
        // These kind names must match those that Login and Link store identities under; a kind not
        // listed here sets no flag.
        for (const auto& kind : store.IdentityKindsOf(row.id)) {
            if (kind == "device") info.hasDeviceId = true;
            if (kind == "custom") info.hasCustomId = true;
            if (kind == "social") info.hasSocialIdentity = true;
            if (kind == "games") info.hasGamesServiceIdentity = true;
        }
        return info;
    }

    // Social and games-service tokens are "<user>.<signature>"; the user id
    // is what the account is known by, the signature proves the stand-in made it.
    std::string VerifiedIdentity(const std::string& kind, const std::string& token) {
        // Split at the last dot, because a user id may contain dots while the hex signature has
        // none: "ann.b.<signature>" gives the user "ann.b".
        const auto dot = token.rfind('.');
        if (token.empty() || token.size() > kMaxIdentityLength || dot == std::string::npos ||
            dot == 0)
            Refuse(BackendErrorCode::InvalidParams, "malformed " + kind + " token");
        const std::string user = token.substr(0, dot);
        // The kind is part of the signed text, so a signature made for a social token does not
        // verify as a games-service one even for the same user id.
        if (!Crypto::SameText(token.substr(dot + 1), Crypto::HmacSha256Hex(settings.identityKey, kind + ":" + user)))
            Refuse(BackendErrorCode::InvalidParams, "the " + kind + " token does not verify");
        return user;
    }

    // Shared by all four sign-ins. The identity must already be verified where its kind calls for
    // that; here it is only looked up, and an account is made for it when the caller asked for
    // one.
    json Login(const std::string& kind, const std::string& identity, const Body& body) {
        if (identity.empty() || identity.size() > kMaxIdentityLength)
            Refuse(BackendErrorCode::InvalidParams, "bad " + kind + " identity");
        const bool create = Flag(body, "CreateAccount", false);
        LoginInfoRequest info;
        if (auto it = body.find("InfoRequest"); it != body.end() && it->is_object()) {
            try {
                // The copy into a plain json is needed because the request was parsed as
                // ordered_json. An InfoRequest that is absent or not an object leaves every extra
                // off; one with members of a wrong type is refused.
                info = json(*it).get<LoginInfoRequest>();
            } catch (const nlohmann::json::exception&) {
                Refuse(BackendErrorCode::InvalidParams, "malformed InfoRequest");
            }
        }

        LoginResult result;
        auto accountId = store.FindIdentity(kind, identity);
        if (!accountId) {
            // Without CreateAccount an unknown identity is an error, which lets a client find out
            // whether an account exists without making one.
            if (!create) Refuse(BackendErrorCode::AccountNotFound, "no account for this " + kind);
            AccountRow row;
            row.id = NewPlayerId();
            row.createdMs = ToMs(Now());
            // Account, identity and starting balances are written under the request's mark, so a
            // refusal further down leaves no half-made account.
            store.InsertAccount(row);
            store.InsertIdentity(kind, identity, row.id);
            for (const auto& [code, amount] : content.InitialBalances())
                store.SetBalance(row.id, code, amount);
            accountId = row.id;
            result.newlyCreated = true;
        }
        // New and existing accounts are read back the same way, so the checks and the reply below
        // need no separate path for a first sign-in.
        auto row = store.FindAccount(*accountId);
        if (!row) Refuse(BackendErrorCode::AccountNotFound, "account missing");
        if (row->deleted) Refuse(BackendErrorCode::AccountDeleted, "account deleted");
        if (row->banned) Refuse(BackendErrorCode::AccountBanned, "account banned");

        result.playerId = row->id;
        result.sessionTicket = NewTicket();
        // The store gets only the hash, and the ticket itself goes out once in the reply. The
        // lifetime is turned into milliseconds: 3600 seconds add 3600000. The cache is not filled
        // here; CheckSession does that on first use.
        store.InsertSession(Crypto::Sha256Hex(result.sessionTicket), row->id,
                            ToMs(Now()) + settings.sessionLifetimeSeconds * 1000);
        if (info.titleData) result.titleData = TitleSubset(info.titleDataKeys);
        if (info.playerProfile)
            result.playerProfile = PlayerProfile{row->id, row->displayName, row->avatarUrl,
                                                 static_cast<uint32_t>(row->purchaseCents)};
        if (info.accountInfo) result.accountInfo = MakeAccountInfo(*row);
        return result;
    }

    // The sign-ins differ only in where the identity comes from: custom and device ids are taken
    // as sent, while social and games-service tokens must pass VerifiedIdentity first.
    json LoginWithCustomId(const std::string&, const Body& b) {
        return Login("custom", Text(b, "CustomId"), b);
    }
    json LoginWithDeviceId(const std::string&, const Body& b) {
        return Login("device", Text(b, "DeviceId"), b);
    }
    json LoginWithSocialToken(const std::string&, const Body& b) {
        return Login("social", VerifiedIdentity("social", Text(b, "AccessToken")), b);
    }
    json LoginWithGamesServiceCode(const std::string&, const Body& b) {
        return Login("games", VerifiedIdentity("games", Text(b, "ServerAuthCode")), b);
    }

    // Ownership is tested before the one-identity-per-kind rule, so linking the same identity
    // again succeeds without a write. A player linked to "u1" who sends "u1" gets an empty object;
    // one who sends an unclaimed "u2" is refused.
    json Link(const std::string& accountId, const std::string& kind, const std::string& identity) {
        if (auto owner = store.FindIdentity(kind, identity)) {
            if (*owner == accountId) return json::object();
            Refuse(BackendErrorCode::LinkedAccountAlreadyClaimed,
                   "this " + kind + " identity belongs to another account");
        }
        for (const auto& k : store.IdentityKindsOf(accountId))
            if (k == kind)
                Refuse(BackendErrorCode::AccountAlreadyLinked,
                       "the account already has another " + kind + " identity");
        store.InsertIdentity(kind, identity, accountId);
        return json::object();
    }

    json LinkSocialToken(const std::string& a, const Body& b) {
        return Link(a, "social", VerifiedIdentity("social", Text(b, "AccessToken")));
    }
    json LinkGamesServiceCode(const std::string& a, const Body& b) {
        return Link(a, "games", VerifiedIdentity("games", Text(b, "ServerAuthCode")));
    }
    json UnlinkDeviceId(const std::string& a, const Body& b) {
        // The account goes along with the device id, so a device linked to someone else is
        // reported just like one that is unknown.
        if (!store.DeleteIdentity("device", Text(b, "DeviceId"), a))
            Refuse(BackendErrorCode::AccountNotFound,
                   "this device id is not linked to the account");
        return json::object();
    }

    json UpdateDisplayName(const std::string& a, const Body& b) {
        std::string name = Text(b, "DisplayName");
        // Length in characters, not bytes: names come in five languages.
        size_t chars = 0;
        // Counts the bytes that begin a UTF-8 character: continuation bytes have the bit form
        // 10xxxxxx and add nothing. "Zoë" is four bytes but three characters.
        for (unsigned char c : name) chars += (c & 0xC0) != 0x80;
        if (chars == 0 || chars > kMaxDisplayName)
            Refuse(BackendErrorCode::InvalidParams, "display name must have 1 to 25 characters");
        store.SetDisplayName(a, name);
        return json{{"DisplayName", name}};
    }

    json UpdateAvatarUrl(const std::string& a, const Body& b) {
        std::string url = Text(b, "AvatarUrl");
        if (url.size() > 2048) Refuse(BackendErrorCode::InvalidParams, "avatar url too long");
        if (!url.empty() && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
            Refuse(BackendErrorCode::InvalidParams, "avatar url must be a web address");
        store.SetAvatarUrl(a, url);
        return json::object();
    }

    json GetAccountInfo(const std::string& a, const Body&) {
        return MakeAccountInfo(*store.FindAccount(a));
    }

    // ---- title and player data ----

    std::map<std::string, std::string> TitleSubset(const std::vector<std::string>& keys) {
        // No keys means all of the title data. A key the title does not have is left out of the
        // reply without an error.
        const auto& all = content.TitleData();
        if (keys.empty()) return all;
        std::map<std::string, std::string> out;
        for (const auto& k : keys)
            if (auto it = all.find(k); it != all.end()) out[k] = it->second;
        return out;
    }

    json GetTitleData(const std::string&, const Body& b) {
        return json{{"Data", TitleSubset(TextList(b, "Keys"))}};
    }

    json ReadData(const std::string& a, const Body& b, bool readOnly) {
        // Naming one's own id is the same as naming none, so such a caller still sees private
        // records.
        std::string target = Text(b, "PlayerId", false);
        const bool own = target.empty() || target == a;
        if (own) target = a;
        auto row = store.FindAccount(target);
        // A deleted player is reported like one who never existed.
        if (!row || row->deleted) Refuse(BackendErrorCode::AccountNotFound, "no such player");
        UserDataResult r;
        // Another player's records show only when public.
        r.data = store.GetData(target, readOnly, TextList(b, "Keys"), !own);
        r.dataVersion = row->dataVersion;
        return r;
    }

    json GetUserData(const std::string& a, const Body& b) { return ReadData(a, b, false); }
    json GetUserReadOnlyData(const std::string& a, const Body& b) { return ReadData(a, b, true); }

    // Keys are checked and written in one pass, so a bad key can turn up after earlier ones were
    // stored. That is allowed because the refusal makes RunOne undo the whole update.
    json UpdateUserData(const std::string& a, const Body& b) {
        auto data = b.find("Data");
        if (data == b.end() || !data->is_object())
            Refuse(BackendErrorCode::InvalidParams, "Data must be an object of text");
        if (data->size() > kMaxKeysPerUpdate)
            Refuse(BackendErrorCode::InvalidParams, "too many keys");
        DataPermission perm = DataPermission::Private;
        // One permission holds for all values of the update; when it is left out they are written
        // as Private.
        const std::string p = Text(b, "Permission", false);
        if (p == "Public")
            perm = DataPermission::Public;
        else if (!p.empty() && p != "Private")
            Refuse(BackendErrorCode::InvalidParams, "Permission must be Public or Private");
        // Read once, so all records of one update carry the same time.
        const int64_t now = ToMs(Now());
        for (auto& [key, value] : data->items()) {
            if (key.empty() || key.size() > kMaxKeyLength)
                Refuse(BackendErrorCode::InvalidParams, "bad key");
            if (CloudArgs::ServerKeptUserKey(key))
                Refuse(BackendErrorCode::InvalidParams, key + " is kept by the server");
            // A null value asks for deletion. This has to come before the text test, which would
            // refuse it.
            if (value.is_null()) {
                store.DeleteData(a, false, key);
                continue;
            }
            if (!value.is_string()) Refuse(BackendErrorCode::InvalidParams, "values must be text");
            const std::string& v = value.get_ref<const std::string&>();
            if (v.size() > kMaxValueBytes)
                Refuse(BackendErrorCode::InvalidParams, "value too large");
            store.SetData(a, false, key, v, perm, now);
        }
        // The version goes up once per update however many keys it held, also when Data was empty.
        return json{{"DataVersion", store.BumpDataVersion(a)}};
    }

    // ---- catalog and inventory ----

    json GetCatalogItems(const std::string&, const Body& b) {
        // An unknown catalog version gives a null pointer here and an empty list in the reply, not
        // an error.
        const auto* list = content.Catalog(Text(b, "CatalogVersion", false));
        return json{{"Catalog", list ? *list : std::vector<CatalogItem>{}}};
    }

    // Reading also tidies up: expired instances are deleted on the way, so even a plain inventory
    // request may write to the store. An instance whose expiration equals the present moment
    // counts as expired.
    std::vector<ItemInstance> LiveInventory(const std::string& a) {
        std::vector<ItemInstance> out;
        const TimePoint now = Now();
        for (auto& inst : store.Inventory(a)) {
            if (inst.expiration && *inst.expiration <= now) {
                store.DeleteInstance(a, inst.itemInstanceId);
                continue;
            }
            out.push_back(std::move(inst));
        }
        return out;
    }

    json GetUserInventory(const std::string& a, const Body&) {
        return InventoryResult{LiveInventory(a), store.Balances(a)};
    }

    json GetUserVirtualCurrency(const std::string& a, const Body&) {
        return json{{"VirtualCurrency", store.Balances(a)}};
    }

    json ConsumeItem(const std::string& a, const Body& b) {
        const std::string id = Text(b, "ItemInstanceId");
        const int count = Integer(b, "ConsumeCount", 1);
        if (count < 1) Refuse(BackendErrorCode::InvalidParams, "ConsumeCount must be at least 1");
        auto inst = store.FindInstance(a, id);
        if (!inst) Refuse(BackendErrorCode::ItemNotOwned, "no such item instance");
        // An item without a use count is not one that gets used up, so it is refused the same way
        // as one with too few uses.
        if (!inst->remainingUses || *inst->remainingUses < count)
            Refuse(BackendErrorCode::NoRemainingUses, "not enough uses left");
        // With 3 uses left, consuming 2 stores the instance with 1, while consuming 3 deletes it
        // and replies 0. The test above keeps the number from going below zero.
        inst->remainingUses = *inst->remainingUses - count;
        if (*inst->remainingUses <= 0)
            store.DeleteInstance(a, id);
        else
            store.PutInstance(a, *inst);
        return ConsumeItemResult{id, *inst->remainingUses};
    }

    json PurchaseItem(const std::string& a, const Body& b) {
        const std::string itemId = Text(b, "ItemId");
        const std::string code = Text(b, "VirtualCurrency");
        // A missing price becomes -1, which no catalog price can equal, so leaving it out is
        // refused as a mismatch.
        const int shown = Integer(b, "Price", -1);
        const std::string version = Text(b, "CatalogVersion", false);
        const CatalogItem* item = content.FindItem(version, itemId);
        if (!item) Refuse(BackendErrorCode::ItemNotFound, "no catalog item " + itemId);
        auto price = item->virtualCurrencyPrices.find(code);
        if (price == item->virtualCurrencyPrices.end())
            Refuse(BackendErrorCode::InvalidParams, itemId + " is not sold for " + code);
        // The charge is the catalog's price; a different shown price means the
        // device's catalog is stale, and the player must not pay what they did not see.
        if (shown != static_cast<int64_t>(price->second))
            Refuse(BackendErrorCode::PriceMismatch, "the price of " + itemId + " has changed");
        CloudContext ctx = Context(a);
        // The charge comes before the grant, and both fall under the same request mark, so neither
        // is kept without the other.
        ctx.AddCurrency(code, -static_cast<int>(price->second));
        // The grant names the version found on the item itself, since the request may have left
        // CatalogVersion out.
        GrantResult g = ctx.GrantItems({itemId}, item->catalogVersion);
        return PurchaseItemResult{g.items, g.balances};
    }

    // ---- friends and statistics ----

    std::optional<AccountRow> LivePlayer(const std::string& id) {
        // Only deletion hides a player here; a banned one still shows up among friends and in
        // rankings.
        auto row = store.FindAccount(id);
        if (!row || row->deleted) return std::nullopt;
        return row;
    }

    json GetFriendsList(const std::string& a, const Body& b) {
        const bool social = Flag(b, "IncludeSocialFriends", false);
        std::vector<FriendInfo> out;
        // Social friends are left out unless asked for. A friend whose account was deleted is
        // skipped, but the link in the store is not removed.
        for (const auto& [id, viaSocial] : store.Friends(a)) {
            if (viaSocial && !social) continue;
            if (auto row = LivePlayer(id))
                out.push_back({id, row->displayName, row->avatarUrl, viaSocial});
        }
        return json{{"Friends", out}};
    }

    json AddFriend(const std::string& a, const Body& b) {
        const std::string id = Text(b, "FriendPlayerId");
        if (id == a) Refuse(BackendErrorCode::InvalidParams, "a player cannot befriend themself");
        if (!LivePlayer(id)) Refuse(BackendErrorCode::AccountNotFound, "no such player");
        // Only the link from this player to the other is written; the other player's own list is
        // not touched.
        store.InsertFriend(a, id, false);
        return json::object();
    }

    json RemoveFriend(const std::string& a, const Body& b) {
        if (!store.DeleteFriend(a, Text(b, "FriendPlayerId")))
            Refuse(BackendErrorCode::AccountNotFound, "not a friend");
        return json::object();
    }

    json GetPlayerStatistics(const std::string& a, const Body& b) {
        return json{{"Statistics", store.Statistics(a, TextList(b, "StatisticNames"))}};
    }

    std::vector<LeaderboardEntry> Ranking(const std::string& stat,
                                          const std::vector<std::string>* only) {
        // Builds the full ranking before any window is cut, with an account read and a data read
        // for each row kept. The order is that of the store.
        std::vector<LeaderboardEntry> out;
        for (const auto& [id, value] : store.StatisticRanking(stat)) {
            // A null list means everyone; otherwise only the ids in it are ranked.
            if (only && std::find(only->begin(), only->end(), id) == only->end()) continue;
            auto row = LivePlayer(id);
            if (!row) continue;
            // The board shows each player's flag: the country the server kept for them.
            auto country = store.GetData(id, false, {"CountryCode"}, true);
            auto code = country.find("CountryCode");
            // The position is the number of rows kept so far, so skipped players leave no gap: if
            // the store ranks P, Q, R and Q is deleted, R gets position 1. In a friends' ranking
            // it is therefore the place among friends.
            out.push_back({id, row->displayName, row->avatarUrl, value,
                           static_cast<int>(out.size()),
                           code == country.end() ? std::string() : code->second.value});
        }
        return out;
    }

    static std::vector<LeaderboardEntry> Window(const std::vector<LeaderboardEntry>& all, int start,
                                                int count) {
        // Both values come from the request and may be negative or huge. A count of -5 becomes 0
        // and one of 500 becomes 100.
        count = std::clamp(count, 0, kMaxLeaderboardRows);
        start = std::max(0, start);
        std::vector<LeaderboardEntry> out;
        // A window past the end is cut short: with 98 rows, start 95 and count 10 give rows 95 to
        // 97. The size is tested first, so a start near the largest int ends the loop before start
        // + count is worked out.
        for (int i = start; i < static_cast<int>(all.size()) && i < start + count; ++i)
            out.push_back(all[i]);
        return out;
    }

    json GetLeaderboard(const std::string&, const Body& b) {
        auto all = Ranking(Text(b, "StatisticName"), nullptr);
        return json{{"Leaderboard", Window(all, Integer(b, "StartPosition", 0),
                                           Integer(b, "MaxResultsCount", 10))}};
    }

    json AroundPlayer(const std::string& a, const Body& b, const std::vector<std::string>* only) {
        auto all = Ranking(Text(b, "StatisticName"), only);
        // Clamped before the window is placed, because half of this count decides where it begins.
        const int count = std::clamp(Integer(b, "MaxResultsCount", 10), 0, kMaxAroundPlayerRows);
        // A player without a row in the ranking keeps 0 and so is shown the top of the board.
        int mine = 0;
        for (const auto& e : all)
            if (e.playerId == a) mine = e.position;
        // With 11 rows and the player at position 20 the window starts at 15 and ends at 25. At
        // position 2 the start would be -3, which Window raises to 0, giving rows 0 to 10. The
        // default of 10 rows shows five above the player and four below.
        return json{{"Leaderboard", Window(all, mine - count / 2, count)}};
    }

    json GetLeaderboardAroundPlayer(const std::string& a, const Body& b) {
        return AroundPlayer(a, b, nullptr);
    }

    std::vector<std::string> FriendsAndSelf(const std::string& a) {
        // The player is part of the list, otherwise their own score would be missing from the
        // friends' board. Social friends are counted in as well.
        std::vector<std::string> ids{a};
        for (const auto& f : store.Friends(a)) ids.push_back(f.first);
        return ids;
    }

    json GetFriendLeaderboard(const std::string& a, const Body& b) {
        const auto ids = FriendsAndSelf(a);
        auto all = Ranking(Text(b, "StatisticName"), &ids);
        return json{{"Leaderboard", Window(all, Integer(b, "StartPosition", 0),
                                           Integer(b, "MaxResultsCount", 10))}};
    }

    json GetFriendLeaderboardAroundPlayer(const std::string& a, const Body& b) {
        const auto ids = FriendsAndSelf(a);
        return AroundPlayer(a, b, &ids);
    }

    // ---- cloud functions and receipts ----

    json ExecuteCloudFunction(const std::string& a, const Body& b) {
        const std::string name = Text(b, "FunctionName");
        const CloudFunction* fn = functions.Find(name);
        if (!fn)
            Refuse(BackendErrorCode::FunctionNotFound, "no cloud function " + CutText(name, 64));
        // The arguments stay in the order sent for the event record. The function itself gets a
        // plain json copy, whose members are sorted by name.
        Body args = Body::object();
        if (auto it = b.find("FunctionParameter"); it != b.end() && !it->is_null()) {
            if (!it->is_object())
                Refuse(BackendErrorCode::InvalidParams, "FunctionParameter must be an object");
            args = *it;
        }
        // Unset flag: the service's default, which records nothing.
        const bool event = Flag(b, "GenerateEvent", false);
        CloudFunctionResult result;
        result.functionName = name;
        using Mark = BackendStore::Mark;
        // A second mark inside the request's own, so a failing script can lose its writes while
        // the request goes on and is still committed.
        store.SetMark(Mark::Function);
        try {
            CloudContext ctx = Context(a);
            result.functionResult = DumpJson((*fn)(ctx, json(args)));
            store.ReleaseMark(Mark::Function);
        } catch (const ScriptFailure& f) {
            // The script's writes are dropped, the request itself succeeds.
            store.UndoToMark(Mark::Function);
            result.functionResult = "{}";
            result.error = ScriptError{f.error, f.message, "at " + name};
        } catch (const nlohmann::json::exception& e) {
            // A function that reads an argument of the wrong type ends up here and counts as a
            // script error, with status 200 and the error in the reply. A ServiceFailure or
            // StoreError is not caught: it goes on to RunOne and fails the whole request.
            store.UndoToMark(Mark::Function);
            result.functionResult = "{}";
            result.error = ScriptError{"JavascriptException", e.what(), "at " + name};
        }
        // Stands after the function's mark is settled, so the event is kept even when the script
        // failed and its writes were undone.
        if (event) store.InsertEvent(a, name, DumpJson(args), ToMs(Now()));
        return result;
    }

    json ValidateReceipt(const std::string& a, const Body& b) {
        const std::string platform = Text(b, "Platform");
        const std::string receipt = Text(b, "Receipt");
        const std::string signature = Text(b, "Signature");
        if (platform != "google" && platform != "apple")
            Refuse(BackendErrorCode::InvalidParams, "unknown store platform");
        // The signature covers the exact bytes of the receipt text, so it is verified before
        // parsing; the same JSON with one more space would not match.
        if (!Crypto::SameText(signature, Crypto::HmacSha256Hex(settings.receiptKey, receipt)))
            Refuse(BackendErrorCode::ReceiptInvalid, "the receipt signature does not verify");
        Body r = ParseOrderedJson(receipt);
        // Text that does not parse is not an object either, so this one test covers both cases.
        if (!r.is_object()) Refuse(BackendErrorCode::ReceiptInvalid, "the receipt is not readable");
        const std::string orderId = Text(r, "orderId");
        const std::string productId = Text(r, "productId");
        if (orderId.empty()) Refuse(BackendErrorCode::ReceiptInvalid, "the receipt has no order");
        const std::string version = Text(b, "CatalogVersion", false);
        // The custom-data member that holds an item's product id differs by store. Both stores are
        // searched by it first; the second search below is for Google alone.
        const std::string storeKey = platform == "google" ? "inapp_g" : "inapp_a";
        // Google Play knows a pack by its store product id; the item sold there is the one of
        // that product that carries a Google Play id.
        const CatalogItem* item = content.FindItemByCustomData(version, storeKey, productId);
        if (!item && platform == "google")
            for (const CatalogItem* candidate :
                 content.FindItemsByCustomData(version, "productid", productId))
                if (!TitleContent::CustomText(*candidate, storeKey).empty()) {
                    item = candidate;
                    break;
                }
        if (!item) Refuse(BackendErrorCode::ItemNotFound, "no catalog item sells " + productId);
        // The pack's purchase cap is counted here, not trusted to the player's own data.
        const std::string storeProduct = TitleContent::CustomText(*item, "productid");
        // Missing or non-numeric text gives 0, which means no cap.
        const int cap = std::atoi(TitleContent::CustomText(*item, "BPC").c_str());
        // A redeemed receipt says so first, so the store's copy of it can be let go.
        if (!store.InsertReceipt(orderId, a, ToMs(Now())))
            Refuse(BackendErrorCode::ReceiptAlreadyUsed, "this order was already redeemed");
        // A refusal here also undoes the receipt row just inserted, so the order does not stay
        // marked as redeemed. With a cap of 2, counts 0 and 1 pass and the third purchase is
        // refused.
        if (cap > 0 && store.PurchaseCount(a, storeProduct) >= cap)
            Refuse(BackendErrorCode::PurchaseLimitReached, storeProduct + " was bought up to its cap");
        // Counted before the grant but under the same request mark, so count, receipt and items
        // are kept or dropped together.
        if (!storeProduct.empty()) store.AddPurchase(a, storeProduct);
        CloudContext ctx = Context(a);
        GrantResult g = ctx.GrantItems({item->itemId}, item->catalogVersion);
        return ReceiptValidationResult{orderId, g.items, g.balances};
    }
};

BackendService::BackendService(BackendServiceSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

// Defaulted here and not in the header, because unique_ptr can destroy an Impl only where its full
// type is known.
BackendService::~BackendService() = default;

bool BackendService::Start(std::string* error) {
    std::lock_guard<std::mutex> lock(impl_->startMutex);
    // Cleared first, so calls arriving while content and store are being replaced are refused at
    // the door.
    impl_->ready = false;
    std::string why;
    // The seed is read while the data file opens and the crypto library sets itself up:
    // none touches the others, and the seed takes longest.
    std::string contentWhy;
    bool contentRead = false;
    // Exceptions are turned into a text here because one that leaves a thread's function ends the
    // process. The two variables it sets may be read only after the join.
    auto readSeed = [&] {
        try {
            contentRead = impl_->content.Load(impl_->settings.contentFolder, &contentWhy);
        } catch (const std::exception& e) {
            contentRead = false;
            contentWhy = std::string("the seed does not read: ") + e.what();
        }
    };
    std::thread reader;
    try {
        reader = std::thread(readSeed);
    } catch (const std::system_error&) {
        readSeed();  // no thread to spare: one after the other
    }
    std::string storeWhy;
    bool storeOpen = false;
    try {
        storeOpen = impl_->store.Open(impl_->settings.dataFile, &storeWhy);
        // The crypto library sets itself up on its first use (its configuration, its
        // generators, its digests): here, while the seed is read, not in the first sign-in.
        std::array<uint8_t, 16> unused{};
        Crypto::RandomBytes(unused);
        Crypto::Sha256(std::string_view{});
    } catch (...) {
        // Destroying a thread that was not joined ends the process, so the reader must be waited
        // for before the exception goes on.
        if (reader.joinable()) reader.join();
        throw;
    }
    if (reader.joinable()) reader.join();
    if (!contentRead) {
        // The store is closed again when another part failed, so a failed start does not leave the
        // data file open.
        if (storeOpen) impl_->store.Close();
        why = contentWhy;
        impl_->startErrorCode = BackendErrorCode::ServiceUnavailable;
    } else if (!storeOpen) {
        why = storeWhy;
        impl_->startErrorCode = BackendErrorCode::DataStoreDamaged;
    } else if (!impl_->LoadKeys(&why)) {
        impl_->store.Close();
        impl_->startErrorCode = BackendErrorCode::ServiceUnavailable;
    } else {
        // Needs the content, the open store and the random source, and must come before ready is
        // set, as it writes outside the queue.
        impl_->SeedPlayers();
        impl_->ready = true;
        impl_->startError.clear();
        return true;
    }
    impl_->startError = why;
    impl_->Log("backend: " + why);
    if (error) *error = why;
    return false;
}

bool BackendService::IsReady() const {
    return impl_->ready;
}
// Empty after a successful start. It is a reference to the live text, which the next failed start
// replaces.
const std::string& BackendService::StartError() const {
    return impl_->startError;
}

namespace {
// A fixed text in the shape of ErrorBody, so an answer can be given without building JSON after
// something has already thrown.
BackendReply InternalError() {
    return BackendReply{500, R"({"ErrorCode":1500,"Error":"InternalError","Message":"internal error"})",
                        ""};
}
}  // namespace

BackendReply BackendService::Handle(const BackendCall& call) {
    try {
        // Refusals and failures inside a handler have become replies by this point; what is caught
        // below was thrown around the transaction, for example while parsing or while writing out
        // the reply.
        return impl_->Handle(call);
    } catch (...) {
        // Nothing reaches the transport but an answer.
        impl_->Log("backend: a request failed outside its transaction");
        return InternalError();
    }
}

std::vector<BackendReply> BackendService::HandleAll(const std::vector<BackendCall>& calls) {
    try {
        return impl_->HandleAll(calls);
    } catch (...) {
        impl_->Log("backend: a request failed outside its transaction");
        // One reply per call, so the caller can still match them by index even though the group as
        // a whole failed.
        return std::vector<BackendReply>(calls.size(), InternalError());
    }
}

void BackendService::InjectFailure(const std::string& name, BackendErrorCode code, int times) {
    std::lock_guard<std::mutex> lock(impl_->injectMutex);
    // Replaces what was set for this name before; counts do not add up.
    impl_->injected[name] = {code, times};
}

void BackendService::ClearInjectedFailures() {
    std::lock_guard<std::mutex> lock(impl_->injectMutex);
    impl_->injected.clear();
}

bool BackendService::SetAccountState(const std::string& playerId, bool banned, bool deleted) {
    if (!impl_->ready) return false;
    bool changed = false;
    // The flags are changed as the writer, because both the store and the cache touched here
    // belong to it.
    impl_->RunTask([&] {
        changed = impl_->store.SetAccountFlags(playerId, banned, deleted);
        // Without this a signed-in player would keep the old flags for as long as they stay
        // cached; now the next CheckSession reads the row again.
        impl_->accountStates.erase(playerId);
    });
    return changed;
}

// The object the handlers themselves read, not a copy.
TitleContent& BackendService::Content() {
    return impl_->content;
}
CloudFunctionRegistry& BackendService::Functions() {
    return impl_->functions;
}

std::vector<std::string> BackendService::EventArguments(const std::string& playerId) {
    std::vector<std::string> out;
    // Goes through the queue like a request, so it sees the events of all groups committed before
    // it. RunTask returns only after the list has been filled.
    if (impl_->ready) impl_->RunTask([&] { out = impl_->store.EventBodies(playerId); });
    return out;
}

int64_t BackendService::EventCount(const std::string& playerId) {
    int64_t n = 0;
    if (impl_->ready) impl_->RunTask([&] { n = impl_->store.EventCount(playerId); });
    return n;
}

std::string BackendService::MakeIdentityToken(const std::string& kind,
                                              const std::string& userId) const {
    // Must build the same text that VerifiedIdentity checks: for kind "social" and user "ann" the
    // signature covers "social:ann" and the token reads "ann.<signature>".
    return userId + "." + Crypto::HmacSha256Hex(impl_->settings.identityKey, kind + ":" + userId);
}

std::string BackendService::SignReceipt(const std::string& receipt) const {
    // ValidateReceipt verifies against the same key and the same bytes, so the receipt has to be
    // sent exactly as it was signed here.
    return Crypto::HmacSha256Hex(impl_->settings.receiptKey, receipt);
}

}  // namespace Services
