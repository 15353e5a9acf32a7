/*
 * Logs the push-message callbacks of the analytics service to the world's log and takes no other
 * action. The callbacks that return a value answer false, and a token refresh is logged without
 * its token.
 */
#include "game/account/QevFlurryMessagingListener.h"

#include "engine/scene/World.h"

bool QevFlurryMessagingListener::OnNotificationReceived(const std::string& title) {
    world_.log.Info("Flurry Messaging Notification Received: " + title);
    return false;
}

// Answers false like the received callback, so a click starts nothing in the game itself.
bool QevFlurryMessagingListener::OnNotificationClicked(const std::string& title) {
    world_.log.Info("Flurry Messaging Notification Clicked: " + title);
    return false;
}

void QevFlurryMessagingListener::OnNotificationCancelled(const std::string& title) {
    world_.log.Info("Flurry Messaging Notification Cancelled: " + title);
}

void QevFlurryMessagingListener::OnTokenRefresh(const std::string&) {
    // The token is the device's address for messages: not for the log.
    world_.log.Info("Flurry Messaging Token Refresh: ");
}

void QevFlurryMessagingListener::OnNonAnalyticsNotificationReceived() {
    world_.log.Info("Flurry Messaging Non-Flurry Notification.");
}
