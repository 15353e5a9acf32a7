#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "game/kez/KezRequestInfo.h"

namespace Engine {
class World;
}
namespace Services {
class HttpClient;
}

namespace Kez {

// The machinery both request objects share: the queue, the one worker that
// sends strictly one request per pass with a pause after each, the error
// records by request id, and the list of finished requests that the owner
// delivers on the main thread. The owner supplies how a record becomes an
// HTTP request and how a reply becomes the record's data.
class KezRequestQueue {
public:
    // Transport status numbers the error texts carry.
    enum TransportStatus {
        Success = 0,
        NameResolutionFailure = 1,
        ConnectFailure = 2,
        ReceiveFailure = 3,
        SendFailure = 4,
        PipelineFailure = 5,
        RequestCanceled = 6,
        ProtocolError = 7,
        ConnectionClosed = 8,
        TrustFailure = 9,
        SecureChannelFailure = 10,
        ServerProtocolViolation = 11,
        KeepAliveFailure = 12,
        Pending = 13,
        Timeout = 14,
        ProxyNameResolutionFailure = 15,
        UnknownError = 16,
        MessageLengthLimitExceeded = 17,
        CacheEntryNotFound = 18,
        RequestProhibitedByCachePolicy = 19,
        RequestProhibitedByProxy = 20,
    };

    struct Outgoing {
        std::string url;
        std::string body;
        std::string caFile;  // extra trusted CA; empty: the system store
    };
    struct Hooks {
        // Runs on the worker for every request, from the owner's settings of the
        // moment; may extend record.reqData. None, with a reason, when the request
        // cannot be built.
        std::function<std::optional<Outgoing>(RequestInfo& record, std::string& error)> getRequest;
        // Runs on the worker for a non-empty 200 body. None when the reply is
        // rejected; a non-empty error then becomes the request's error record.
        std::function<std::optional<std::string>(const std::string& body, Engine::Log& workerLog,
                                                 std::string& error)>
            readReply;
    };

    static constexpr size_t MaxErrorRecords = 100;

    // Log lines of the main thread go to the World's log at once; those of the
    // worker are handed to the World's dispatcher and written on the main thread.
    KezRequestQueue(Engine::World& world, Services::HttpClient& client, Hooks hooks);
    // Stops without waiting for the request in flight and drops what is left.
    ~KezRequestQueue();
    KezRequestQueue(const KezRequestQueue&) = delete;
    KezRequestQueue& operator=(const KezRequestQueue&) = delete;

    float requestTermTime() const { return requestTermTime_.load(); }
    void setRequestTermTime(float seconds) { requestTermTime_ = seconds; }
    int timeout() const { return timeout_.load(); }
    void setTimeout(int milliseconds) { timeout_ = milliseconds; }

    // Main thread. Queues a request and returns its id, or -1 when a queued
    // request already has that id.
    int addRequest(std::optional<std::string> reqData, ResponseDelegate resDelegate,
                   std::optional<std::map<std::string, std::string>> reqAddInfo = std::nullopt);
    // The last id handed out; the next request takes the one after it.
    void setRequestId(int value) { requestId_ = value; }
    // Takes the request's error record out; a second call gives none.
    std::optional<HttpRequestError> getError(int requestId);
    // Hands the oldest finished request to its callback (outside the locks, so
    // a callback may post, read errors or even stop the worker). False when
    // nothing was waiting.
    bool DeliverOne();

    bool hasRequestData() const;
    bool hasRequestWithId(int id) const;
    bool hasResponseData() const;
    bool hasResponseInfoWithId(int id) const;
    size_t errorCount() const;

    void initAsyncThread();
    // Ends the worker after its current pass, the request in flight included.
    // Queued and finished requests stay where they are.
    void stopAsyncThread();
    // Ends the worker without waiting for a request in flight and forgets every
    // queued and finished request without calling back (the owner is going away).
    void Shutdown();

    // Error records.
    void addError(int id, HttpRequestError record);
    void addRequestError(int id, HttpRequestError record);
    std::optional<HttpRequestError> getRequestError(int id);
    static HttpRequestError getResponseDataToStatusCode(int status);
    static HttpRequestError getResponseDataToStatusCode(std::string text);
    static HttpRequestError getResponseDataToRequestErrorStatusCode(int status, std::string msg);
    // The status's standard name as one word ("NotFound"), or null.
    static const char* StatusName(int status);

private:
    struct Reply {
        int status = 0;
        std::string body;
    };

    int requestId();
    std::optional<RequestInfo> getRequestInfo();
    void addResponse(RequestInfo record);
    void onAsyncWork();
    void requestProc(RequestInfo& record);
    std::optional<Reply> getHttpWebResponse(RequestInfo& record);
    void WorkerLog(Engine::LogLevel level, std::string line);

    Engine::World& world_;
    Services::HttpClient& client_;
    Hooks hooks_;
    Engine::Log workerLog_;  // forwards to the main thread

    std::atomic<float> requestTermTime_{1.f};
    std::atomic<int> timeout_{-1};
    int requestId_ = 0;  // main thread only

    mutable std::mutex requestLock_;
    std::deque<RequestInfo> requestInfo_;
    mutable std::mutex responseLock_;
    std::deque<RequestInfo> responseInfo_;
    std::map<int, HttpRequestError> reqError_;
    std::map<int, HttpRequestError> error_;

    std::thread asyncThread_;
    std::atomic<bool> isThreadStop_{false};
    std::atomic<bool> abandon_{false};
    std::mutex wakeMutex_;
    std::condition_variable wake_;
};

}  // namespace Kez
