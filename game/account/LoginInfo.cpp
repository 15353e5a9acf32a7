/*
 * Converts the login record to and from JSON and picks a language for a device locale; reading
 * gives nothing only when the text is not a JSON object.
 */
#include "game/account/LoginInfo.h"

#include "engine/json/JsonValue.h"

std::string LoginInfo::ToJson() const {
    // Only a bool and two integers are written, so nothing needs escaping.
    return std::string("{\"isFirstLogin\":") + (isFirstLogin ? "true" : "false") +
           ",\"loginType\":" + std::to_string(static_cast<int>(loginType)) +
           ",\"Language\":" + std::to_string(Language) + "}";
}

std::optional<LoginInfo> LoginInfo::FromJson(std::string_view text) {
    auto v = Engine::JsonValue::Parse(text);
    if (!v || !v->IsObject()) return std::nullopt;
    LoginInfo info;
    info.isFirstLogin = v->Get("isFirstLogin").AsBool(true);
    const int type = v->Get("loginType").AsInt(0);
    // Checked before the cast: a number outside 0 to 4, such as 7, becomes None.
    info.loginType = type >= 0 && type <= 4 ? static_cast<ELoginType>(type) : ELoginType::None;
    info.Language = v->Get("Language").AsInt(10);
    return info;
}

// Matches the bare code exactly: "ko" gives Korean, "ko-KR" English.
SystemLanguage LanguageOfLocale(std::string_view lang) {
    if (lang == "ko") return SystemLanguage::Korean;
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "zh") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::English;
}
