/*
 * Parses the map table from JSON into card rows and answers lookups by map name with a linear scan
 * of mapUIDatas; singleMapUIData is not searched.
 */
#include "game/core/MapDatas.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

std::optional<MapDatas> MapDatas::Load(const std::filesystem::path& file, Engine::Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.Warning("No map table at '" + file.string() + "'; no map cards");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    MapDatas datas;
    std::string error;
    // Parsed into a local, so a failure part-way returns nothing rather than half-filled rows.
    if (!Engine::Json::FromJsonOverwrite(text.str(), datas, &error)) {
        log.Error("Map table '" + file.string() + "' is damaged (" + error + "); no map cards");
        return std::nullopt;
    }
    return datas;
}

// Matches enterTeeName, not the card's name. A result of 0 can mean a free row as well as no
// match.
int MapDatas::GetEntryFee(const std::string& mapName) const {
    for (const MapUIData& row : mapUIDatas)
        if (row.enterTeeName == mapName) return row.entryfee;
    return 0;
}

std::string MapDatas::GetEnterSceneName(const std::string& mapName) const {
    for (const MapUIData& row : mapUIDatas)
        if (row.enterTeeName == mapName) return row.enterSceneName;
    return {};
}
