/*
 * Moves requests from the main thread through one worker to the HTTP client and back. addRequest
 * queues a record, onAsyncWork takes one per pass, and requestProc sends it, judges the reply and
 * puts the record on the response list, from which DeliverOne calls back. A failure travels beside
 * the record, in a map keyed by request id, and is stored before the record can be delivered.
 * requestLock_ guards the queue, responseLock_ guards the finished list and both error maps, and
 * wakeMutex_ only serves the worker's pause. Nothing is sent until initAsyncThread has been
 * called.
 */
#include "game/kez/KezRequestQueue.h"

#include <cctype>
#include <chrono>
#include <climits>
#include <utility>

#include "engine/scene/World.h"
#include "services/http/HttpClient.h"

namespace Kez {

namespace {

bool StartsWithHttps(const std::string& url) {
    static constexpr char scheme[] = "https://";
    if (url.size() < sizeof(scheme) - 1) return false;
    for (size_t i = 0; i + 1 < sizeof(scheme); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// A rejected certificate or host name is a trust failure; other hand-shake
// troubles are failures of the secure channel.
int TlsStatus(const std::string& text) {
    // A text containing "certificate" gives 9 and other texts give 10; the match is on the wording
    // of the client's error text, so a change of that wording changes the status.
    return text.find("certificate") != std::string::npos ? KezRequestQueue::TrustFailure
                                                         : KezRequestQueue::SecureChannelFailure;
}

}  // namespace

// Keeps references to the World and the client, so both must outlive the queue. The worker is not
// started here.
KezRequestQueue::KezRequestQueue(Engine::World& world, Services::HttpClient& client, Hooks hooks)
    : world_(world), client_(client), hooks_(std::move(hooks)) {
    workerLog_.enabled = false;  // nothing straight to stderr from the worker
    workerLog_.sink = [this](const Engine::LogEntry& e) { WorkerLog(e.level, e.message); };
}

// The worker has to be joined before the members go, since destroying a joinable std::thread ends
// the process.
KezRequestQueue::~KezRequestQueue() {
    Shutdown();
}

void KezRequestQueue::WorkerLog(Engine::LogLevel level, std::string line) {
    // The posted job captures the World and not this queue, because it may run after the queue has
    // been destroyed.
    Engine::World* world = &world_;
    world_.dispatcher.Post(
        [world, level, line = std::move(line)] { world->log.Write(level, line); });
}

int KezRequestQueue::requestId() {
    // Counts up from the last id, so a fresh queue hands out 1 first. After INT_MAX it goes on
    // with 0, which avoids signed overflow and keeps generated ids clear of the -1 that addRequest
    // returns for a refusal.
    requestId_ = requestId_ == INT_MAX ? 0 : requestId_ + 1;
    return requestId_;
}

int KezRequestQueue::addRequest(std::optional<std::string> reqData, ResponseDelegate resDelegate,
                                std::optional<std::map<std::string, std::string>> reqAddInfo) {
    const int id = requestId();
    world_.log.Info("addRequest() id : " + std::to_string(id));
    // The lock spans both the search and the push, so the worker cannot change the deque in
    // between.
    std::lock_guard lock(requestLock_);
    // A match is possible after the counter wraps or setRequestId moves it back. Only records
    // still queued are compared, not the one in flight or the finished ones. A refused request has
    // still used up its id, and its callback is dropped without being called.
    for (const auto& queued : requestInfo_) {
        if (queued.id == id) {
            world_.log.Warning(
                "이전에 요청한 아직 처리중인 아이디입니다. (id : " + std::to_string(id) + ")");
            return -1;
        }
    }
    RequestInfo record(id, std::move(reqData), std::nullopt, std::move(resDelegate));
    record.reqAddInfo = std::move(reqAddInfo);
    requestInfo_.push_back(std::move(record));
    return id;
}

// Takes the oldest record out of the queue, or gives none when it is empty. From here until
// addResponse the record belongs to the worker alone and is in neither list, so the id queries of
// both lists miss it.
std::optional<RequestInfo> KezRequestQueue::getRequestInfo() {
    std::lock_guard lock(requestLock_);
    if (requestInfo_.empty()) return std::nullopt;
    RequestInfo copy = RequestInfo::CopyOf(requestInfo_.front());
    requestInfo_.front().Dispose();
    requestInfo_.pop_front();
    return copy;
}

bool KezRequestQueue::hasRequestData() const {
    std::lock_guard lock(requestLock_);
    return !requestInfo_.empty();
}

bool KezRequestQueue::hasRequestWithId(int id) const {
    std::lock_guard lock(requestLock_);
    for (const auto& r : requestInfo_)
        if (r.id == id) return true;
    return false;
}

// Runs on the worker; the record becomes visible to DeliverOne as soon as the lock is released.
void KezRequestQueue::addResponse(RequestInfo record) {
    std::lock_guard lock(responseLock_);
    responseInfo_.push_back(std::move(record));
}

bool KezRequestQueue::hasResponseData() const {
    std::lock_guard lock(responseLock_);
    return !responseInfo_.empty();
}

bool KezRequestQueue::hasResponseInfoWithId(int id) const {
    std::lock_guard lock(responseLock_);
    for (const auto& r : responseInfo_)
        if (r.id == id) return true;
    return false;
}

size_t KezRequestQueue::errorCount() const {
    // Counts the final error records only; transport records waiting in reqError_ are not
    // included.
    std::lock_guard lock(responseLock_);
    return error_.size();
}

bool KezRequestQueue::DeliverOne() {
    RequestInfo record;
    {
        std::lock_guard lock(responseLock_);
        if (responseInfo_.empty()) return false;
        // CopyOf turns an empty reply text into none, so a callback sees no data rather than an
        // empty string.
        record = RequestInfo::CopyOf(responseInfo_.front());
        responseInfo_.pop_front();
    }
    // The record is a local copy that is already off the list, so a callback that calls DeliverOne
    // again gets the next record and not this one.
    if (record.resDelegate) record.resDelegate(record.id, record.resData);
    return true;
}

void KezRequestQueue::initAsyncThread() {
    // A joinable thread means a worker already exists, which keeps it to one. After a stop has
    // joined it, this starts a new one on whatever is still queued.
    if (asyncThread_.joinable()) return;
    // Both flags are cleared before the thread starts; otherwise a worker restarted after a stop
    // would leave its loop at once.
    isThreadStop_ = false;
    abandon_ = false;
    asyncThread_ = std::thread([this] { onAsyncWork(); });
}

void KezRequestQueue::stopAsyncThread() {
    {
        // The flag changes under the mutex the worker waits with. Without it, the notify could
        // fall between the worker's check of the flag and its sleep, and the stop would last a
        // whole pause longer.
        std::lock_guard lock(wakeMutex_);
        isThreadStop_ = true;
    }
    wake_.notify_all();
    // Waits for the current pass, so a slow exchange holds up the caller until the client answers.
    if (asyncThread_.joinable()) asyncThread_.join();
}

void KezRequestQueue::Shutdown() {
    {
        std::lock_guard lock(wakeMutex_);
        // abandon_ is what makes this differ from stopAsyncThread: the worker polls it while
        // waiting for a reply and then drops the record.
        abandon_ = true;
        isThreadStop_ = true;
    }
    wake_.notify_all();
    // The join comes before the lists are cleared, so the worker can no longer add a response to a
    // list that was just emptied.
    if (asyncThread_.joinable()) asyncThread_.join();
    {
        std::lock_guard lock(requestLock_);
        requestInfo_.clear();
    }
    std::lock_guard lock(responseLock_);
    responseInfo_.clear();
}

void KezRequestQueue::onAsyncWork() {
    while (!isThreadStop_) {
        // At most one request is sent per pass, and the pause follows even when the queue was
        // empty. A new request may therefore wait up to one full pause before it is taken.
        if (std::optional<RequestInfo> record = getRequestInfo()) requestProc(*record);
        // The pause ends early only when the object is being stopped.
        const auto pause =
            std::chrono::milliseconds(static_cast<long long>(requestTermTime_ * 1000.f));
        std::unique_lock lock(wakeMutex_);
        // The predicate is tested before sleeping and after each wake-up, so a stop requested
        // during the request skips the pause and a spurious wake-up does not shorten it.
        wake_.wait_for(lock, pause, [this] { return isThreadStop_.load(); });
    }
}

// Sends one record and blocks the worker until an answer or an abandon. Any HTTP status comes back
// as a Reply; none means no usable exchange, with the cause left in reqError_ for requestProc
// where there is one to report.
std::optional<KezRequestQueue::Reply> KezRequestQueue::getHttpWebResponse(RequestInfo& record) {
    std::string error;
    // The hook runs here and not in addRequest, so a request uses the settings in force when it is
    // sent, not when it was queued.
    std::optional<Outgoing> out = hooks_.getRequest(record, error);
    if (out && !StartsWithHttps(out->url)) {
        // The service is only ever reached over TLS with its certificate checked.
        out.reset();
        error = "request url is not an https address";
    }
    if (!out) {
        workerLog_.Warning("Exception : " + error);
        addRequestError(record.id, getResponseDataToRequestErrorStatusCode(UnknownError, error));
        return std::nullopt;
    }

    Services::HttpRequest request;
    request.method = "POST";
    request.url = std::move(out->url);
    // The body goes out exactly as the hook built it, so the hook must already have form-encoded
    // it.
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = std::move(out->body);
    request.caFile = std::move(out->caFile);
    const int timeoutMs = timeout_;
    // Milliseconds become seconds, 1500 giving 1.5; zero and negative values, the default -1 among
    // them, are passed on as 0.
    request.timeoutSeconds = timeoutMs > 0 ? static_cast<float>(timeoutMs) / 1000.f : 0.f;

    // The client answers on its own thread; waiting here lets a shutdown walk away
    // from a slow exchange (the client cancels it when it is destroyed).
    struct Pending {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Services::HttpResponse> response;
    };
    // Shared with the callback, because after an abandon this function returns while the answer
    // may still come in. A Pending on the stack would then be written to after its end.
    auto pending = std::make_shared<Pending>();
    client_.SendAsync(request, {}, [pending](Services::HttpResponse response) {
        std::lock_guard lock(pending->mutex);
        pending->response = std::move(response);
        pending->done.notify_all();
    });
    Services::HttpResponse response;
    {
        std::unique_lock lock(pending->mutex);
        // Shutdown signals wake_ and not this condition, so abandon_ is looked at every 20 ms. The
        // wait releases the mutex, which lets the callback store the response.
        while (!pending->response) {
            if (abandon_) return std::nullopt;
            pending->done.wait_for(lock, std::chrono::milliseconds(20));
        }
        response = std::move(*pending->response);
    }

    using Services::HttpError;
    // No judgement of the status here: a 404 is a Reply too, and requestProc turns it into an
    // error.
    if (response.error == HttpError::None) return Reply{response.status, std::move(response.body)};
    workerLog_.Warning("Exception : " + response.errorText);
    switch (response.error) {
        case HttpError::Timeout:
        case HttpError::Dropped:
            // No answer while waiting: no transport record, the request just has no response.
            break;
        case HttpError::Resolve:
            addRequestError(record.id, getResponseDataToRequestErrorStatusCode(
                                           NameResolutionFailure, response.errorText));
            break;
        case HttpError::Connect:
            addRequestError(record.id, getResponseDataToRequestErrorStatusCode(ConnectFailure,
                                                                               response.errorText));
            break;
        case HttpError::Tls:
            addRequestError(record.id, getResponseDataToRequestErrorStatusCode(
                                           TlsStatus(response.errorText), response.errorText));
            break;
        case HttpError::TooLarge:
            addRequestError(record.id, getResponseDataToRequestErrorStatusCode(
                                           MessageLengthLimitExceeded, response.errorText));
            break;
        default:
            addRequestError(record.id, getResponseDataToRequestErrorStatusCode(UnknownError,
                                                                               response.errorText));
            break;
    }
    return std::nullopt;
}

// Brings one request to its end. Unless the queue is being shut down, exactly one response is
// added whatever the outcome, so a failed request also reaches its callback, with no data and
// usually an error record under its id.
void KezRequestQueue::requestProc(RequestInfo& record) {
    std::optional<Reply> reply = getHttpWebResponse(record);
    // An abandoned request leaves neither an error nor a response behind.
    if (abandon_) return;
    record.resData.reset();
    if (!reply) {
        // Takes the transport record out and folds it into the final text. A failed name lookup
        // gives "request fail code : 1, msg : " and the client's text; a timeout left no record
        // and gets the "response == null" text.
        std::optional<HttpRequestError> err = getRequestError(record.id);
        std::string text = err ? "request fail code : " + std::to_string(err->reqStatusCode) +
                                     ", msg : " + err->msg
                               : "request error : response == null";
        addError(record.id, getResponseDataToStatusCode(std::move(text)));
    } else if (reply->status != 200) {
        addError(record.id, getResponseDataToStatusCode(reply->status));
    } else if (reply->body.empty()) {
        addError(record.id,
                 getResponseDataToStatusCode(std::string("request error : response length <= 0")));
    } else {
        std::string error;
        record.resData = hooks_.readReply(reply->body, workerLog_, error);
        // A hook that rejects the reply without giving a reason leaves no error record; the
        // callback just gets no data.
        if (!record.resData && !error.empty())
            addError(record.id, getResponseDataToStatusCode(std::move(error)));
    }
    // Comes last, after the error is stored, so a callback calling getError with its id finds the
    // record.
    addResponse(std::move(record));
}

void KezRequestQueue::addError(int id, HttpRequestError record) {
    std::lock_guard lock(responseLock_);
    // Bounds the records nobody collects. The size is tested before the insert, so the map can
    // reach 101 entries; the next call empties it and keeps just the new one. Older errors are
    // then gone even if they were never read.
    if (error_.size() > MaxErrorRecords) error_.clear();
    // A later error for the same id replaces the earlier one.
    error_[id] = std::move(record);
}

// Holds a transport failure between getHttpWebResponse and requestProc, which takes it out again
// in the same pass. It has the same bound as addError.
void KezRequestQueue::addRequestError(int id, HttpRequestError record) {
    std::lock_guard lock(responseLock_);
    if (reqError_.size() > MaxErrorRecords) reqError_.clear();
    reqError_[id] = std::move(record);
}

std::optional<HttpRequestError> KezRequestQueue::getRequestError(int id) {
    std::lock_guard lock(responseLock_);
    auto it = reqError_.find(id);
    if (it == reqError_.end()) return std::nullopt;
    // Moved out and erased under one lock, so each record is handed out once.
    HttpRequestError out = std::move(it->second);
    reqError_.erase(it);
    return out;
}

// The final error of a request, as opposed to the transport record above. It gives none for a
// success, an unknown id, or a record already taken or cleared.
std::optional<HttpRequestError> KezRequestQueue::getError(int requestId) {
    std::lock_guard lock(responseLock_);
    auto it = error_.find(requestId);
    if (it == error_.end()) return std::nullopt;
    HttpRequestError out = std::move(it->second);
    error_.erase(it);
    return out;
}

HttpRequestError KezRequestQueue::getResponseDataToStatusCode(int status) {
    // 404 gives "NotFound"; a number without a name, such as 499, gives "request error code :
    // 499".
    if (status == -1) return {status, "request fail"};
    if (const char* name = StatusName(status)) return {status, name};
    return {status, "request error code : " + std::to_string(status)};
}

HttpRequestError KezRequestQueue::getResponseDataToStatusCode(std::string text) {
    // Failures described by text carry the code 200, even when no reply came at all, so the
    // message and not the code tells what went wrong.
    return {200, std::move(text)};
}

HttpRequestError KezRequestQueue::getResponseDataToRequestErrorStatusCode(int status,
                                                                          std::string msg) {
    return {status, std::move(msg)};
}

// Returns string literals, so the pointer stays valid and must not be freed. Callers have to
// handle null, as unassigned numbers such as 418 have no entry here.
const char* KezRequestQueue::StatusName(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 101:
            return "SwitchingProtocols";
        case 102:
            return "Processing";
        case 103:
            return "EarlyHints";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 203:
            return "NonAuthoritativeInformation";
        case 204:
            return "NoContent";
        case 205:
            return "ResetContent";
        case 206:
            return "PartialContent";
        case 207:
            return "MultiStatus";
        case 208:
            return "AlreadyReported";
        case 226:
            return "IMUsed";
        case 300:
            return "MultipleChoices";
        case 301:
            return "MovedPermanently";
        case 302:
            return "Found";
        case 303:
            return "SeeOther";
        case 304:
            return "NotModified";
        case 305:
            return "UseProxy";
        case 306:
            return "Unused";
        case 307:
            return "TemporaryRedirect";
        case 308:
            return "PermanentRedirect";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 402:
            return "PaymentRequired";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 405:
            return "MethodNotAllowed";
        case 406:
            return "NotAcceptable";
        case 407:
            return "ProxyAuthenticationRequired";
        case 408:
            return "RequestTimeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "LengthRequired";
        case 412:
            return "PreconditionFailed";
        case 413:
            return "RequestEntityTooLarge";
        case 414:
            return "RequestUriTooLong";
        case 415:
            return "UnsupportedMediaType";
        case 416:
            return "RequestedRangeNotSatisfiable";
        case 417:
            return "ExpectationFailed";
        case 421:
            return "MisdirectedRequest";
        case 422:
            return "UnprocessableEntity";
        case 423:
            return "Locked";
        case 424:
            return "FailedDependency";
        case 426:
            return "UpgradeRequired";
        case 428:
            return "PreconditionRequired";
        case 429:
            return "TooManyRequests";
        case 431:
            return "RequestHeaderFieldsTooLarge";
        case 451:
            return "UnavailableForLegalReasons";
        case 500:
            return "InternalServerError";
        case 501:
            return "NotImplemented";
        case 502:
            return "BadGateway";
        case 503:
            return "ServiceUnavailable";
        case 504:
            return "GatewayTimeout";
        case 505:
            return "HttpVersionNotSupported";
        case 506:
            return "VariantAlsoNegotiates";
        case 507:
            return "InsufficientStorage";
        case 508:
            return "LoopDetected";
        case 510:
            return "NotExtended";
        case 511:
            return "NetworkAuthenticationRequired";
        default:
            return nullptr;
    }
}

}  // namespace Kez
