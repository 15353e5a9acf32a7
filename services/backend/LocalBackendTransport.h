#pragma once
#include <memory>

#include "services/backend/IBackendTransport.h"

namespace Services {

class BackendService;

// The embedded path: calls go straight to a service in this process. The
// answer is ready when Send returns; the client still delivers it later,
// through the main-thread poster.
class LocalBackendTransport : public IBackendTransport {
public:
    explicit LocalBackendTransport(std::shared_ptr<BackendService> service);
    void Send(BackendCall call, std::function<void(BackendReply)> done) override;

private:
    std::shared_ptr<BackendService> service_;
};

}  // namespace Services
