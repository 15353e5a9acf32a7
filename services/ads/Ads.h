#pragma once
#include <functional>
#include <memory>
#include <string>

#include "services/common/Registered.h"

namespace Services {

// Video ads: a rewarded video (the player earns something by watching to the end) and an
// interstitial between games. A video is loaded, reported ready, shown once, then loaded
// again. Results and events arrive on the main thread, never inside the call.
class Ads : public Registered<Ads> {
public:
    enum class Kind { Rewarded, Interstitial };
    // How a shown video ended: watched to the end (a rewarded video earns its reward),
    // closed early, failed to play, or there was none to show.
    enum class Result { Completed, Skipped, Failed, NotReady };
    // A shown video reports Opened, then Rewarded (a rewarded video watched to the end
    // only) and Closed; one that cannot play reports ShowFailed instead.
    enum class Event { Loaded, FailedToLoad, Opened, Closed, Rewarded, ShowFailed };
    using Listener = std::function<void(Kind, Event)>;
    virtual ~Ads() = default;

    // The ad service's application key; a setting of the build, never logged.
    virtual void Start(const std::string& appKey) { (void)appKey; }
    virtual void Load(Kind kind) = 0;
    virtual bool IsReady(Kind kind) const = 0;
    virtual void Show(Kind kind, std::function<void(Result)> done) = 0;
    // Receives every load and show event; one listener, replaced by the next.
    virtual void SetListener(Listener listener) = 0;

    // A World without ads of its own shows the desktop stand-in's.
    static std::unique_ptr<Ads> MakeDefault(Engine::World& world);
};

}  // namespace Services
