#pragma once
#include <memory>
#include <string>

#include "services/backend/BackendService.h"
#include "services/backend/HttpBackendTransport.h"
#include "services/backend/IBackendClient.h"

namespace Engine {
class World;
}

// The game's line to the back-end: a client whose replies arrive through the
// World's dispatcher, talking to an embedded service (the default: no server
// needed) or to a golf-server over HTTP. Destroy it before its World.
class BackendConnection {
public:
    static std::unique_ptr<BackendConnection> Embedded(Engine::World& world,
                                                       Services::BackendServiceSettings settings,
                                                       std::string* error = nullptr);
    static std::unique_ptr<BackendConnection> OverHttp(Engine::World& world,
                                                       Services::HttpBackendSettings settings);

    std::shared_ptr<Services::IBackendClient> client;
    std::shared_ptr<Services::BackendService> service;  // embedded only
};
