/*
 * Simulates video ads: each load and show is noted in requests, then answered through replies_, so
 * the listener and the done callback run later than the call. A load's reply sets the ready flag
 * of its kind, a show uses that flag up, and showing_ keeps two videos from overlapping.
 */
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

void DesktopAds::Start(const std::string&) {
    // The key is configuration, not something to write down.
    started = true;
    requests.Add("Start");
}

void DesktopAds::Load(Kind kind) {
    requests.Add(std::string("Load ") + Name(kind));
    // Read at the call, so changing fill afterwards does not alter a load already under way.
    const bool found = fill[Index(kind)];
    replies_.Post([this, kind, found] {
        ready_[Index(kind)] = found;
        Tell(kind, found ? Event::Loaded : Event::FailedToLoad);
    });
}

void DesktopAds::Show(Kind kind, std::function<void(Result)> done) {
    requests.Add(std::string("Show ") + Name(kind));
    // While another video is showing the answer is NotReady, and this kind's loaded video stays
    // ready.
    const bool ready = ready_[Index(kind)] && !showing_;
    const Result result = ready ? showResult : Result::NotReady;
    // A video plays once: the next one has to be loaded.
    if (ready) ready_[Index(kind)] = false;
    if (result == Result::NotReady || result == Result::Failed) {
        replies_.Post([this, kind, result, done = std::move(done)] {
            if (result == Result::Failed) Tell(kind, Event::ShowFailed);
            if (done) done(result);
        });
        return;
    }
    showing_ = true;
    replies_.Post([this, kind] { Tell(kind, Event::Opened); });
    const double seconds = result == Result::Skipped ? skipSeconds : showSeconds;
    replies_.PostAfter(seconds, [this, kind, result, done = std::move(done)] {
        // Cleared before the listener and done run, so either may show the next video at once.
        showing_ = false;
        if (result == Result::Completed && kind == Kind::Rewarded) Tell(kind, Event::Rewarded);
        Tell(kind, Event::Closed);
        if (done) done(result);
    });
}

void DesktopAds::Tell(Kind kind, Event event) {
    if (listener_) listener_(kind, event);
}

}  // namespace Services
