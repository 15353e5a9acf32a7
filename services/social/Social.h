#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/common/Registered.h"

namespace Services {

// Sign-in with the social network and with the platform's games service, and the
// signed-in player's profile. The token is what the back-end's sign-in takes (the social
// network's access token, the games service's server code). Results arrive on the main
// thread, never inside the call.
class Social : public Registered<Social> {
public:
    enum class Network { SocialNetwork, GamesService };
    enum class Outcome { Success, Cancelled, Failed };
    struct Profile {
        std::string id;
        std::string name;
        std::string pictureUrl;
        std::string token;  // a secret: never logged
    };
    using SignInCallback = std::function<void(Outcome, const Profile&)>;
    virtual ~Social() = default;

    virtual void SignIn(Network network, SignInCallback done) = 0;
    virtual void SignOut(Network network) = 0;
    // The signed-in player's profile; none when signed out.
    virtual std::optional<Profile> CurrentProfile(Network network) const = 0;
    // The games service's own copy of an achievement's progress, by its games-service id.
    virtual void ReportAchievement(const std::string& id, double percent) { (void)id, (void)percent; }

    // A World without sign-in of its own uses the desktop stand-in.
    static std::unique_ptr<Social> MakeDefault(Engine::World& world);
};

}  // namespace Services
