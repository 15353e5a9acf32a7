/*
 * Forwards key text and permission calls to a platform plugin, or answers them itself where the
 * plugin offers nothing. instance() finds or creates the World's component and runs init, which
 * stores what the plugin could supply as flags that the later calls branch on. A permission
 * request parks its callback in the component, and onRequestPermission takes it out and calls it,
 * whether the answer came from the plugin or from the dispatcher.
 */
#include "game/kez/KezPlugin.h"

#include "engine/scene/World.h"
#include "game/kez/KezDesktopPlugin.h"
#include "game/kez/KezSettings.h"

namespace {
struct KezPluginStatics {
    Engine::Ref<KezPlugin> instance;
};
}  // namespace

KezPlugin& KezPlugin::instance() {
    Engine::World& world = Engine::World::Current();
    auto& statics = world.Statics<KezPluginStatics>();
    if (KezPlugin* existing = statics.instance.Get()) return *existing;
    KezPlugin* found = world.FindObjectOfType<KezPlugin>();
    if (!found) {
        // The plugin answers the object by name, so the name must stay "KezPlugin".
        Engine::GameObject* container = world.CreateGameObject("KezPlugin");
        world.DontDestroyOnLoad(container);
        found = container->AddComponent<KezPlugin>();
    }
    statics.instance = found;
    found->init();
    return *found;
}

Kez::KezPluginPlatform& KezPlugin::platform() {
    if (!platform_) {
        Kez::KezSettings& settings = Kez::KezSettings::Of(world());
        // A plugin already in the settings wins. Otherwise a desktop one is made and stored there
        // too, so other users of these settings share the same object.
        if (!settings.plugin)
            settings.plugin = std::make_shared<Kez::KezDesktopPlugin>(settings.pluginKey);
        platform_ = settings.plugin;
    }
    return *platform_;
}

void KezPlugin::init() {
    if (pluginObj) return;
    pluginObj = platform().getInstance();
    // Without an instance the other two objects are not asked for; both flags stay false and the
    // default answers apply.
    if (!pluginObj) return;
    androidPermissionGrant = platform_->getPermissionGrant();
    androidKezValue = platform_->getKezValue();
}

void KezPlugin::setPluginDebug(bool debug) {
    if (pluginObj) return;
    platform().setPluginDebug(debug);
}

std::string KezPlugin::getKezValue() {
    return androidKezValue ? platform().getHashKey() : std::string();
}

bool KezPlugin::checkPermission(const std::string& permissionName) {
    return androidPermissionGrant ? platform().checkPermission(permissionName) : true;
}

bool KezPlugin::shouldShowRequestPermissionRationale(const std::string& permissionName) {
    return androidPermissionGrant &&
           platform().shouldShowRequestPermissionRationale(permissionName);
}

void KezPlugin::requestPermission(const std::string& permissionNames,
                                  RequestPermissionResult resultDelegate) {
    // Stored before the plugin is asked, so that even an answer given during the call would find
    // it.
    _requestResultDelegate = std::move(resultDelegate);
    if (androidPermissionGrant) {
        platform().requestPermission(gameObject().name, "onRequestPermission", permissionNames);
        return;
    }
    // Nothing to ask without the plugin: answer "granted" on a later frame, like the plugin would.
    Engine::Ref<KezPlugin> self(this);
    // The reference is tested again when the task runs, as the component may be gone by then. The
    // null answer takes the granted branch.
    world().dispatcher.Post([self] {
        if (self) self->onRequestPermission(std::nullopt);
    });
}

void KezPlugin::onRequestPermission(const std::optional<std::string>& result) {
    // The callback is moved out and the member cleared before the call, so a callback can start a
    // new request without losing its delegate. A second answer to the same request finds nothing
    // and is ignored.
    RequestPermissionResult pending = std::move(_requestResultDelegate);
    _requestResultDelegate = nullptr;
    if (!pending) return;
    if (result && !result->empty()) {
        std::vector<std::string> refused;
        size_t start = 0;
        // "A,B" gives A from the range 0 to 1, then B from position 2 to the end, where no comma
        // is found and the loop stops.
        while (true) {
            const size_t comma = result->find(',', start);
            refused.push_back(result->substr(
                start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        pending(false, refused);
    } else {
        pending(true, std::nullopt);
    }
}
