#include "services/ads/DesktopAds.h"

namespace Services {

namespace {

const char* Name(Ads::Kind kind) {
    return kind == Ads::Kind::Rewarded ? "Rewarded" : "Interstitial";
}

}  // namespace

std::unique_ptr<Ads> Ads::MakeDefault(Engine::World& world) {
    return std::make_unique<DesktopAds>(world);
}

void DesktopAds::Load(Kind kind) {
    requests.Add(std::string("Load ") + Name(kind));
    const bool found = fill[Index(kind)];
    replies_.Post([this, kind, found] {
        ready_[Index(kind)] = found;
        Tell(kind, found ? Event::Loaded : Event::FailedToLoad);
    });
}

void DesktopAds::Show(Kind kind, std::function<void(Result)> done) {
    requests.Add(std::string("Show ") + Name(kind));
    const bool ready = ready_[Index(kind)];
    const Result result = ready ? showResult : Result::NotReady;
    // A video plays once: the next one has to be loaded.
    ready_[Index(kind)] = false;
    replies_.Post([this, kind, ready, result, done = std::move(done)] {
        if (ready) Tell(kind, Event::Opened);
        if (ready) Tell(kind, Event::Closed);
        if (done) done(result);
    });
}

void DesktopAds::Tell(Kind kind, Event event) {
    if (listener_) listener_(kind, event);
}

}  // namespace Services
