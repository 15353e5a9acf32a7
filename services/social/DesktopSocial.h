#pragma once
#include <array>
#include <map>
#include <string>

#include "services/common/Replies.h"
#include "services/common/RequestLog.h"
#include "services/social/Social.h"

namespace Services {

// Sign-in of a desktop build: a test scripts how the next sign-in of each network ends and
// which profile it gives.
class DesktopSocial : public Social {
public:
    explicit DesktopSocial(Engine::World& world) : requests(world, "Social"), replies_(world) {}

    std::array<Outcome, 2> outcome{Outcome::Success, Outcome::Success};  // by Network
    std::array<Profile, 2> profile{Profile{"desktop-social", "Player", "", "social-token"},
                                   Profile{"desktop-games", "Player", "", "games-code"}};
    RequestLog requests;

    void SignIn(Network network, SignInCallback done) override;
    void SignOut(Network network) override;
    std::optional<Profile> CurrentProfile(Network network) const override {
        return signedIn_[Index(network)];
    }
    // Kept by id, the games service's copy.
    void ReportAchievement(const std::string& id, double percent) override;
    std::map<std::string, double> achievements;

private:
    static int Index(Network network) { return network == Network::SocialNetwork ? 0 : 1; }

    Replies replies_;
    std::array<std::optional<Profile>, 2> signedIn_;
};

}  // namespace Services
