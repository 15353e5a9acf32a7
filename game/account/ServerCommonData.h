#pragma once
#include <optional>
#include <string_view>

// The title-data entry "CommonData": switches the server hands every client.
struct ServerCommonData {
    bool canFacebookLogined = false;
    bool isBannedCheck = false;
    float matchSearchIntervalTime = 0.f;
    int aiMatchCount = 0;

    // Nothing when the text is not a JSON object.
    static std::optional<ServerCommonData> Parse(std::string_view json);
};
