/*
 * Plays sign-in on a desktop from results set beforehand, one slot per network. SignIn posts its
 * result to be delivered later, and the profile is stored just before the callback runs, so
 * CurrentProfile already agrees inside it.
 */
#include "services/social/DesktopSocial.h"

namespace Services {

namespace {

const char* Name(Social::Network network) {
    return network == Social::Network::SocialNetwork ? "SocialNetwork" : "GamesService";
}

}  // namespace

std::unique_ptr<Social> Social::MakeDefault(Engine::World& world) {
    return std::make_unique<DesktopSocial>(world);
}

void DesktopSocial::SignIn(Network network, SignInCallback done) {
    requests.Add(std::string("SignIn ") + Name(network));
    const int i = Index(network);
    // Read at the call, so changing the script before the reply arrives affects only later
    // sign-ins.
    const Outcome result = outcome[i];
    const Profile given = result == Outcome::Success ? profile[i] : Profile{};
    replies_.Post([this, i, result, given, done = std::move(done)] {
        // A cancelled or failed attempt leaves an earlier profile in place.
        if (result == Outcome::Success) signedIn_[i] = given;
        if (done) done(result, given);
    });
}

void DesktopSocial::SignOut(Network network) {
    requests.Add(std::string("SignOut ") + Name(network));
    signedIn_[Index(network)].reset();
}

void DesktopSocial::ReportAchievement(const std::string& id, double percent) {
    achievements[id] = percent;
    requests.Add("ReportAchievement " + id);
}

}  // namespace Services
