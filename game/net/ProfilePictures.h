#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // A smaller picture would show blurred: the default is shown instead.
    static constexpr int MinPictureSide = 64;

    std::shared_ptr<Services::HttpClient> http;
    // Extra trust for a private picture host (tests); empty: the system store.
    std::string caFile;

    static ProfilePictures& Of(Engine::World& world);

    // By address: whether the download gave a picture, once answered; and who waits.
    std::map<std::string, bool> loaded;
    std::map<std::string, std::vector<std::function<void(bool)>>> waiting;
    Services::HttpClient& Http();

    // The picture to show for `url`, on the World's thread: the address itself once its
    // picture is downloaded and decoded (it is drawn under that name), `fallback` when it
    // is no web address, the download fails or the answer is no picture the game can decode
    // of at least MinPictureSide on each side. One download per address and World: later
    // asks get the first answer.
    static void Fetch(Engine::World& world, const std::string& url, const std::string& fallback,
                      std::function<void(const std::string& picture)> done);

    // Only web addresses are fetched: another scheme is never opened.
    static bool IsWebAddress(const std::string& url);
    // The body is a picture the game can show (PNG or JPEG).
    static bool IsPicture(const std::string& body);
};

}  // namespace Vantor
