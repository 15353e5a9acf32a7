#pragma once
#include <functional>
#include <string>

namespace Services {

// One request as it travels: the operation name, the caller's session ticket
// (empty before sign-in) and the JSON body.
struct BackendCall {
    std::string operation;
    std::string sessionTicket;
    std::string body;
};

// The service's answer. httpStatus 0 means no answer reached the caller.
struct BackendReply {
    int httpStatus = 0;
    std::string body;
    std::string transportError;  // why nothing came back, when httpStatus is 0
};

// Carries calls to a BackendService: in-process or over HTTP. done may run on
// any thread; the client moves it to the main thread.
class IBackendTransport {
public:
    virtual ~IBackendTransport() = default;
    virtual void Send(BackendCall call, std::function<void(BackendReply)> done) = 0;
};

}  // namespace Services
