#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/MapUIData.h"

namespace Engine {
class Log;
}

// The map card rows of the map table ("courses/maps.json" under the content
// root): the 1-vs-1 cards (quick match and "All In" among them) and the
// challenge cards. The settings read the same file's map records.
struct MapDatas {
    std::vector<MapUIData> mapUIDatas;
    std::vector<MapUIData> singleMapUIData;

    // The rows of a map table; nothing (and a log line) when it is missing or damaged.
    static std::optional<MapDatas> Load(const std::filesystem::path& file, Engine::Log& log);

    // The entry fee of the first 1-vs-1 row that plays the map; 0 when none does.
    int GetEntryFee(const std::string& mapName) const;
    // The scene of the first 1-vs-1 row that plays the map; empty when none does.
    std::string GetEnterSceneName(const std::string& mapName) const;

    template <class V>
    void Fields(V& v) {
        v("mapUIDatas", mapUIDatas);
        v("singleMapUIData", singleMapUIData);
    }
};
