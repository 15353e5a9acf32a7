#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Kez {

// The failure of one request, taken by the caller with the request's id.
struct HttpRequestError {
    int reqStatusCode = 0;
    std::string msg;
};

// Called on the main thread with the request id and the reply, or none.
using ResponseDelegate = std::function<void(int id, const std::optional<std::string>& resData)>;

// The record of one request as it moves from the queue to the worker and back.
class RequestInfo {
public:
    int id = -1;
    std::optional<std::string> reqData;
    std::optional<std::string> resData;
    ResponseDelegate resDelegate;
    std::optional<std::map<std::string, std::string>> reqAddInfo;  // made on first use

    RequestInfo() = default;
    RequestInfo(int id, std::optional<std::string> reqData, std::optional<std::string> resData,
                ResponseDelegate resDelegate);
    // The copy taken when a record leaves the queue or the response list: every
    // field copied, an empty text becomes none.
    static RequestInfo CopyOf(const RequestInfo& other);

    // Refuses a key that is already there.
    bool addRequestAddInfo(const std::string& key, const std::string& info);
    void removeRequestAddInfo(const std::string& key);
    std::optional<std::string> getRequestAddInfo(const std::string& key) const;
    void Dispose();
};

}  // namespace Kez
