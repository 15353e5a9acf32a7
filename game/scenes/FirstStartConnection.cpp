#include "game/scenes/FirstStartConnection.h"

#include "game/account/LoginManager.h"

void FirstStartConnection::StartTutorial() {
    if (auto* login = LoginManager::InstanceOrNull()) login->ShowLoginPopup();
}
