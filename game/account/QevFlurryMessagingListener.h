#pragma once
#include <string>

#include "services/analytics/Analytics.h"

namespace Engine {
class World;
}

// The analytics service's push messages: each is only logged and left to the service.
class QevFlurryMessagingListener : public Services::Analytics::MessagingListener {
public:
    explicit QevFlurryMessagingListener(Engine::World& world) : world_(world) {}

    bool OnNotificationReceived(const std::string& title) override;
    bool OnNotificationClicked(const std::string& title) override;
    void OnNotificationCancelled(const std::string& title) override;
    void OnTokenRefresh(const std::string& token) override;
    void OnNonAnalyticsNotificationReceived() override;

private:
    Engine::World& world_;
};
