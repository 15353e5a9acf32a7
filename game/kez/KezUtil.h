#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace Kez {

// JSON, hash and device helpers of the in-house library. Stateless: the
// writer runs on request workers as well as on the main thread.
class KezUtil {
public:
    static KezUtil& instance();

    // Writes a record (its declared fields, in order) as compact JSON; none -> "".
    template <class T>
    std::optional<std::string> jsonStrToJsonObj(const T* objJson) const {
        if (!objJson) return std::string();
        return Engine::Json::ToJson(*objJson);
    }
    // A dictionary (a JSON object value) with its entries in their order.
    std::optional<std::string> jsonStrToJsonObj(const Engine::JsonValue* objJson) const;

    // Reads JSON text into a new record. Trailing U+0000 characters (the
    // cipher's zero padding) are ignored. None, and a log line, when the text is
    // not a JSON object.
    template <class T>
    std::optional<T> jsonObjToJsonStr(std::string_view jsonData) const {
        std::string error;
        auto out = Engine::Json::FromJson<T>(TrimPadding(jsonData), &error);
        if (!out) LogReadFailure(error);
        return out;
    }

    std::string getDeviceUniqueId() const;
    int32_t getHash(std::string_view org) const;

private:
    KezUtil() = default;
    static std::string_view TrimPadding(std::string_view text);
    static void LogReadFailure(const std::string& error);
};

}  // namespace Kez
