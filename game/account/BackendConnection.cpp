/*
 * Builds the back-end client either over a service run in the same process or over HTTP. Both ways
 * give it the same poster, so replies run from the World's dispatcher. Embedded also keeps the
 * service in the connection; OverHttp leaves it null.
 */
#include "game/account/BackendConnection.h"

#include "engine/scene/World.h"
#include "services/backend/BackendClient.h"
#include "services/backend/LocalBackendTransport.h"

namespace {
Services::MainThreadPoster PosterOf(Engine::World& world) {
    // The World is captured by reference, so it must outlive the client that holds this poster.
    return [&world](std::function<void()> fn) { world.dispatcher.Post(std::move(fn)); };
}
}  // namespace

std::unique_ptr<BackendConnection> BackendConnection::Embedded(
    Engine::World& world, Services::BackendServiceSettings settings, std::string* error) {
    auto c = std::make_unique<BackendConnection>();
    c->service = std::make_shared<Services::BackendService>(std::move(settings));
    // A service that does not start still answers, with its error object.
    c->service->Start(error);
    c->client = std::make_shared<Services::BackendClient>(
        std::make_shared<Services::LocalBackendTransport>(c->service), PosterOf(world));
    return c;
}

std::unique_ptr<BackendConnection> BackendConnection::OverHttp(
    Engine::World& world, Services::HttpBackendSettings settings) {
    auto c = std::make_unique<BackendConnection>();
    c->client = std::make_shared<Services::BackendClient>(
        std::make_shared<Services::HttpBackendTransport>(std::move(settings)), PosterOf(world));
    return c;
}
