#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

// Stores an array as the object {"items":[...]}, the form the record writer
// and reader can hold.
class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> items;
        template <class V>
        void Fields(V& v) {
            v("items", items);
        }
    };

    // An unreadable text gives an empty array.
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        Wrapper<T> wrapper;
        Engine::Json::FromJsonOverwrite(json, wrapper);
        return std::move(wrapper.items);
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper{array};
        return Engine::Json::ToJson(wrapper, prettyPrint);
    }
};
