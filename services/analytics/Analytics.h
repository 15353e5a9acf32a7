#pragma once
#include <map>
#include <memory>
#include <string>

#include "services/common/Registered.h"

namespace Services {

// Where the game reports what players do: analytics events (with the analytics service's
// push messages), attribution (install-source and sales) events and the social network's
// app events. The services' keys are settings of the build and are never logged.
class Analytics : public Registered<Analytics> {
public:
    using Parameters = std::map<std::string, std::string>;
    virtual ~Analytics() = default;

    // The analytics service's push messages, as the game's listener receives them. The two
    // flag answers are true when the game shows the message itself.
    class MessagingListener {
    public:
        virtual ~MessagingListener() = default;
        virtual bool OnNotificationReceived(const std::string& title) = 0;
        virtual bool OnNotificationClicked(const std::string& title) = 0;
        virtual void OnNotificationCancelled(const std::string& title) = 0;
        virtual void OnTokenRefresh(const std::string& token) = 0;
        virtual void OnNonAnalyticsNotificationReceived() = 0;
    };

    // Starts the analytics agent (crash reports, push messages to the listener).
    virtual void Start(const std::string& apiKey, std::shared_ptr<MessagingListener> listener) {
        (void)apiKey, (void)listener;
    }
    virtual std::string AgentVersion() const { return {}; }
    virtual std::string ReleaseVersion() const { return {}; }
    virtual void SetUserId(const std::string& userId) = 0;
    // True when the event was recorded.
    virtual bool LogEvent(const std::string& name, const Parameters& parameters) = 0;
    // A timed event runs from its start to its end.
    virtual bool LogTimedEvent(const std::string& name, const Parameters& parameters) {
        return LogEvent(name, parameters);
    }
    virtual void EndTimedEvent(const std::string& name) { (void)name; }

    // Attribution: connected at start and on every resume; it also counts the sales.
    virtual void ConnectAttribution(const std::string& appKey) { (void)appKey; }
    virtual void TrackAttribution(const std::string& name, const Parameters& parameters) = 0;
    virtual void TrackSale(const std::string& productId, const std::string& currencyCode,
                           int quantity, double unitPrice) {
        TrackAttribution("sale", {{"product", productId},
                                  {"currency", currencyCode},
                                  {"quantity", std::to_string(quantity)},
                                  {"price", std::to_string(unitPrice)}});
    }

    // The social network's app events: the app reports itself activated at start and on
    // every resume.
    virtual void ActivateApp() {}
    virtual void LogAppEvent(const std::string& name, const Parameters& parameters) = 0;
    void LogAppEvent(const std::string& name, const std::string& text) {
        LogAppEvent(name, Parameters{{"Log", text}});
    }

    // A World without analytics of its own records on the desktop stand-in.
    static std::unique_ptr<Analytics> MakeDefault(Engine::World& world);
};

}  // namespace Services
