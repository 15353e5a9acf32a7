/*
 * Resolves a picture address to the name the interface draws: the address itself or the caller's
 * fallback. Fetch answers at once for an unusable address or one whose outcome is already
 * recorded; otherwise it queues the caller, and the first in the queue sends the request. The
 * reply comes back through the World's dispatcher, is checked and handed to RuntimePictures, and
 * the outcome is then recorded and given to the whole queue.
 */
#include "game/net/ProfilePictures.h"

#include "engine/scene/World.h"
#include "engine/ui/RuntimePictures.h"
#include "services/http/HttpRequest.h"
#include "services/http/HttpResponse.h"
#include "services/http/CurlHttpClient.h"

namespace Vantor {

ProfilePictures& ProfilePictures::Of(Engine::World& world) {
    return world.Statics<ProfilePictures>();
}

Services::HttpClient& ProfilePictures::Http() {
    if (!http) http = std::make_shared<Services::CurlHttpClient>();
    return *http;
}

void ProfilePictures::Fetch(Engine::World& world, const std::string& url,
                            const std::string& fallback,
                            std::function<void(const std::string& picture)> done) {
    auto answer = [url, fallback, done = std::move(done)](bool ok) {
        if (done) done(ok ? url : fallback);
    };
    if (!IsWebAddress(url)) {
        if (!url.empty()) world.log.Warning("profile picture is no web address; the default is shown");
        return answer(false);
    }
    ProfilePictures& pictures = Of(world);
    if (auto it = pictures.loaded.find(url); it != pictures.loaded.end()) return answer(it->second);
    auto& queue = pictures.waiting[url];
    queue.push_back(std::move(answer));
    if (queue.size() > 1) return;  // already on its way
    Services::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = TimeoutSeconds;
    request.maxResponseBytes = MaxPictureBytes;
    request.caFile = pictures.caFile;
    // The reply handlers hold the World and its dispatcher without owning them, so both must
    // outlive the request.
    Engine::World* w = &world;
    Engine::Dispatcher& dispatcher = world.dispatcher;
    pictures.Http().SendAsync(
        request, [&dispatcher](std::function<void()> fn) { dispatcher.Post(std::move(fn)); },
        [w, url](Services::HttpResponse r) {
            auto finish = [w, url](bool ok) {
                ProfilePictures& p = Of(*w);
                p.loaded[url] = ok;
                // The outcome is recorded and the queue taken out of the map before the callbacks
                // run: one that calls Fetch again for this address is answered from `loaded` and
                // cannot disturb the loop.
                auto callbacks = std::move(p.waiting[url]);
                p.waiting.erase(url);
                for (auto& cb : callbacks) cb(ok);
            };
            if (!r.Ok() || !IsPicture(r.body)) {
                w->log.Error("profile picture not loaded: " +
                             (r.errorText.empty() ? "status " + std::to_string(r.status)
                                                  : r.errorText));
                return finish(false);
            }
            // Named by its address, the picture is drawn wherever an image shows that name.
            Engine::RuntimePictures::Of(*w).Load(*w, url, std::move(r.body), MinPictureSide,
                                                 std::move(finish));
        });
}

bool ProfilePictures::IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

bool ProfilePictures::IsPicture(const std::string& body) {
    // Only the leading bytes are compared, so a damaged picture can pass here and is left to the
    // decoder.
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    static const std::string jpeg("\xFF\xD8\xFF", 3);
    return body.rfind(png, 0) == 0 || body.rfind(jpeg, 0) == 0;
}

}  // namespace Vantor
