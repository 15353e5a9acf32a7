/*
 * Passes each call to the shared service and runs done on the calling thread before Send returns.
 */
#include "services/backend/LocalBackendTransport.h"

#include "services/backend/BackendService.h"

namespace Services {

LocalBackendTransport::LocalBackendTransport(std::shared_ptr<BackendService> service)
    : service_(std::move(service)) {}

void LocalBackendTransport::Send(BackendCall call, std::function<void(BackendReply)> done) {
    done(service_->Handle(call));
}

}  // namespace Services
