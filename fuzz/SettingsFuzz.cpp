/*
 * Runs the game settings on arbitrary text, given either as the settings file or as the map
 * tables. The first byte picks the route and the rest is the text. Whatever was loaded is then
 * looked up by name and by index, saved, and stepped for one frame.
 */
#include <string>

#include "engine/files/DataFolder.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/core/EGameType.h"
#include "game/core/GameSetting.h"

namespace GolfFuzz {

void SettingsOne(const uint8_t* data, size_t size) {
    if (size == 0) return;
    FuzzWorld w;
    const bool mapTables = data[0] & 1;
    std::string_view text = AsText(data + 1, size - 1);
    // Written before the first Instance call, so the file is already in place when the settings
    // come up.
    if (!mapTables) w.PutFile(Vantor::GameSetting::SettingFileName, text);
    Vantor::GameSetting* s = SingletonComponent<Vantor::GameSetting>::Instance();
    Require(s != nullptr, "the settings come up");
    if (mapTables) {
        w.PutFile("/maps.json", text);
        s->LoadMapTables(w.world.dataFolder().Path("/maps.json"));
    }
    // Every use of the tables the game makes.
    std::vector<std::string> names = {"Tutorial", ""};
    for (const auto& m : s->MapInfoList()) names.push_back(m.mapName);
    for (const auto& m : s->SingleMapInfoList()) names.push_back(m.mapName);
    for (const std::string& name : names)
        for (EGameType type :
             {EGameType::Singleplay, EGameType::Multiplay, EGameType::Tutorial, EGameType::None}) {
            s->SetMapDetaile(name, type);
            s->GetRandomTee();
            s->RoundTime();
            s->GetUsableWindDirection();
            s->GetMapDetaile(name);
        }
    // Runs from -1 to 2, so a negative index is asked for, and so are indexes past the end of a
    // short list.
    for (int i = -1; i < 3; ++i) {
        s->GetMultiMapDetaile(i);
        s->GetSingleMapDetaile(i);
    }
    s->SaveSettingInfo();
    w.world.Step(0.02f);
}

}  // namespace GolfFuzz
