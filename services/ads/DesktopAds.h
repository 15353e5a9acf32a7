#pragma once
#include <array>
#include <string>

#include "services/ads/Ads.h"
#include "services/common/Replies.h"
#include "services/common/RequestLog.h"

namespace Services {

// Ads of a desktop build: nothing is drawn, but a shown video takes its time on the World's
// clock. A test scripts whether a load finds a video (`fill`), how the next shown video ends
// (`showResult`) and how long it plays (`showSeconds`; a skipped one is closed after
// `skipSeconds`).
class DesktopAds : public Ads {
public:
    explicit DesktopAds(Engine::World& world) : requests(world, "Ads"), replies_(world) {}

    std::array<bool, 2> fill{true, true};  // by Kind
    Result showResult = Result::Completed;
    double showSeconds = 0;
    double skipSeconds = 0;
    bool started = false;
    RequestLog requests;

    void Start(const std::string& appKey) override;
    void Load(Kind kind) override;
    bool IsReady(Kind kind) const override { return ready_[Index(kind)]; }
    void Show(Kind kind, std::function<void(Result)> done) override;
    void SetListener(Listener listener) override { listener_ = std::move(listener); }
    // A video is on screen.
    bool IsShowing() const { return showing_; }

private:
    static int Index(Kind kind) { return kind == Kind::Rewarded ? 0 : 1; }
    void Tell(Kind kind, Event event);

    Replies replies_;
    std::array<bool, 2> ready_{};
    bool showing_ = false;
    Listener listener_;
};

}  // namespace Services
