#pragma once
#include <string>

// Why a tapped box gives nothing: the notice popup with the UI text of a key, when the
// key is set and the scene has a notice popup.
struct RewardBoxNotice {
    static void Show(const std::string& textKey);
};
