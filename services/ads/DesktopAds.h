#pragma once
#include <array>

#include "services/ads/Ads.h"
#include "services/common/Replies.h"
#include "services/common/RequestLog.h"

namespace Services {

// Ads of a desktop build: no video plays. A test scripts whether a load finds a video
// (`fill`) and how the next shown video ends (`showResult`).
class DesktopAds : public Ads {
public:
    explicit DesktopAds(Engine::World& world) : requests(world, "Ads"), replies_(world) {}

    std::array<bool, 2> fill{true, true};  // by Kind
    Result showResult = Result::Completed;
    RequestLog requests;

    void Load(Kind kind) override;
    bool IsReady(Kind kind) const override { return ready_[Index(kind)]; }
    void Show(Kind kind, std::function<void(Result)> done) override;
    void SetListener(Listener listener) override { listener_ = std::move(listener); }

private:
    static int Index(Kind kind) { return kind == Kind::Rewarded ? 0 : 1; }
    void Tell(Kind kind, Event event);

    Replies replies_;
    std::array<bool, 2> ready_{};
    Listener listener_;
};

}  // namespace Services
