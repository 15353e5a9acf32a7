/*
 * Answers the plugin calls from public fields that a test or the settings fill in, recording each
 * call before it answers. requestPermission works out its result at once from the scripted
 * refusals, then posts it to the World's dispatcher, where the bridge component is looked up and
 * told. A name granted there leaves the refused set, so a later checkPermission reports it as
 * granted.
 */
#include "game/kez/KezDesktopPlugin.h"

#include "engine/scene/World.h"
#include "game/kez/KezPlugin.h"

namespace Kez {

void KezDesktopPlugin::setPluginDebug(bool debug) {
    calls.push_back(std::string("setPluginDebug(") + (debug ? "true" : "false") + ")");
}

bool KezDesktopPlugin::getInstance() {
    calls.push_back("getInstance()");
    return available;
}

bool KezDesktopPlugin::getPermissionGrant() {
    calls.push_back("getPermissionGrant()");
    return available;
}

bool KezDesktopPlugin::getKezValue() {
    calls.push_back("getKezValue()");
    return available;
}

std::string KezDesktopPlugin::getHashKey() {
    calls.push_back("getHashKey()");
    return hashKey;
}

bool KezDesktopPlugin::checkPermission(const std::string& permissionName) {
    calls.push_back("checkPermission(" + permissionName + ")");
    // A name that was never listed counts as granted.
    return !refused.count(permissionName);
}

bool KezDesktopPlugin::shouldShowRequestPermissionRationale(const std::string& permissionName) {
    calls.push_back("shouldShowRequestPermissionRationale(" + permissionName + ")");
    return rationale.count(permissionName) > 0;
}

void KezDesktopPlugin::requestPermission(const std::string& objectName, const std::string& method,
                                         const std::string& permissionNames) {
    calls.push_back("requestPermission(" + objectName + "," + method + "," + permissionNames + ")");
    std::string answer;
    size_t start = 0;
    // Splits at the commas and skips empty names. With "A,,B" and B in userRefuses, A leaves the
    // refused set and the answer is "B". The last name ends at the text's size, so start then
    // passes it and the loop stops.
    while (start <= permissionNames.size()) {
        size_t comma = permissionNames.find(',', start);
        if (comma == std::string::npos) comma = permissionNames.size();
        const std::string name = permissionNames.substr(start, comma - start);
        if (!name.empty()) {
            if (userRefuses.count(name)) {
                if (!answer.empty()) answer += ",";
                answer += name;
            } else {
                refused.erase(name);
            }
        }
        start = comma + 1;
    }
    Engine::World* world = Engine::World::CurrentOrNull();
    // Grants made above stay in force here; only the answer is dropped.
    if (!world || method != "onRequestPermission") return;
    world->dispatcher.Post([world, objectName, answer] {
        // Looked up by name when the task runs, since the object may have gone after the request
        // was made; the answer is then dropped.
        Engine::GameObject* target = world->Find(objectName);
        if (KezPlugin* bridge = target ? target->GetComponent<KezPlugin>() : nullptr)
            bridge->onRequestPermission(answer);
    });
}

}  // namespace Kez
