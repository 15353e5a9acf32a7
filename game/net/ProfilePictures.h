#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class World;
}
namespace Services {
class HttpClient;
}

namespace Vantor {

// The downloads of the opponents' profile pictures, per World: a libcurl client
// unless one is given (tests give a scripted one).
struct ProfilePictures {
    // A picture is small; a longer answer is cut off as a failure.
    static constexpr size_t MaxPictureBytes = 1024 * 1024;
    static constexpr float TimeoutSeconds = 10.f;

    std::shared_ptr<Services::HttpClient> http;
    // Extra trust for a private picture host (tests); empty: the system store.
    std::string caFile;

    static ProfilePictures& Of(Engine::World& world);
    Services::HttpClient& Http();

    // Only web addresses are fetched: another scheme is never opened.
    static bool IsWebAddress(const std::string& url);
    // The body is a picture the game can show (PNG or JPEG).
    static bool IsPicture(const std::string& body);
};

}  // namespace Vantor
