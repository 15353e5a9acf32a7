#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class KezPlugin;

// Sample: asks for the two Android storage permissions through the plugin
// bridge, explaining first when the platform says the user should be told why,
// and quits when one is refused. Its scene supplies the button "btnRequest".
class kezsample : public Engine::Component {
public:
    std::vector<std::string> _permissionNames{"android.permission.READ_EXTERNAL_STORAGE",
                                              "android.permission.WRITE_EXTERNAL_STORAGE"};

    void Awake() override;
    // The click handler of "btnRequest".
    void requestPermission();

private:
    void initUi();
    std::vector<std::string> checkPermission(const std::vector<std::string>& permissionNames);
    std::vector<std::string> getNeedDescriptionPermission(
        const std::vector<std::string>& requestPermissionNames);
    void showPermissionDescription(const std::vector<std::string>& needPermission);
    void requestPermission(const std::vector<std::string>& requestPermissionNames);
    void onRequestPermissionResult(bool success,
                                   const std::optional<std::vector<std::string>>& failPermission);
    void showGameNotiQuit();

    Engine::Ref<KezPlugin> _kezPlugin;
};
