/*
 * Sends a first start into the tutorial, and shows the login popup at once when there is no
 * current world or the tutorial does not start.
 */
#include "game/scenes/FirstStartConnection.h"

#include "engine/scene/World.h"
#include "game/account/LoginManager.h"
#include "game/scenes/ChallengeScenes.h"

void FirstStartConnection::StartTutorial() {
    // The login popup follows the tutorial's return to the main scene.
    std::string why = "no World";
    Engine::World* world = Engine::World::CurrentOrNull();
    if (world && Vantor::ChallengeScenes::StartTutorial(*world, why)) return;
    if (world) world->log.Warning("The tutorial did not start (" + why + "): the sign-in comes at once");
    if (auto* login = LoginManager::InstanceOrNull()) login->ShowLoginPopup();
}
