#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/account/ELoginType.h"
#include "game/texts/SystemLanguage.h"

// The saved login record "/LoginInfo.bytes".
struct LoginInfo {
    bool isFirstLogin = true;
    ELoginType loginType = ELoginType::None;
    int Language = 10;  // English; the language in use is the preference "Language"

    // {"isFirstLogin":..,"loginType":..,"Language":..} in this order.
    std::string ToJson() const;
    // Nothing when the text is not such a record.
    static std::optional<LoginInfo> FromJson(std::string_view text);
};

// The language of a first start: the device locale's ("ko"), English when the game has
// no texts of its own for it.
SystemLanguage LanguageOfLocale(std::string_view localeLanguage);
