#include "game/net/ProfilePictures.h"

#include "engine/scene/World.h"
#include "services/http/CurlHttpClient.h"

namespace Vantor {

ProfilePictures& ProfilePictures::Of(Engine::World& world) {
    return world.Statics<ProfilePictures>();
}

Services::HttpClient& ProfilePictures::Http() {
    if (!http) http = std::make_shared<Services::CurlHttpClient>();
    return *http;
}

bool ProfilePictures::IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

bool ProfilePictures::IsPicture(const std::string& body) {
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    static const std::string jpeg("\xFF\xD8\xFF", 3);
    return body.rfind(png, 0) == 0 || body.rfind(jpeg, 0) == 0;
}

}  // namespace Vantor
