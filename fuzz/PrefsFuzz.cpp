/*
 * Starts the preferences from a file of arbitrary bytes, reads and sets some keys, saves, and
 * checks that a second instance loads and saves the same.
 */
#include <string>

#include "engine/files/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace GolfFuzz {

void PrefsOne(const uint8_t* data, size_t size) {
    FuzzWorld w;
    Engine::DataFolder& folder = w.world.dataFolder();
    const std::string name(Engine::Preferences::DefaultFileName);
    // The file has to be in place before the first Preferences is created on this folder.
    w.PutFile(name, AsText(data, size));

    std::string saved;
    {
        Engine::Preferences prefs(folder, w.world.log);
        // The results don't matter, since the file may hold anything; the lookups only have to
        // survive it.
        for (const char* key : {"Language", "Volume", "Name", ""}) {
            prefs.GetInt(key);
            prefs.GetFloat(key);
            prefs.GetString(key);
            prefs.HasKey(key);
        }
        prefs.SetInt("FuzzInt", 7);
        // A quarter is exact in binary, so the value can be compared with == after the reload.
        prefs.SetFloat("FuzzFloat", 0.25f);
        prefs.SetString("FuzzText", "x");
        Require(prefs.Save(), "preferences can be saved");
        saved = folder.ReadText(name).value_or("");
    }
    // What was saved loads back and saves the same.
    Engine::Preferences again(folder, w.world.log);
    Require(again.GetInt("FuzzInt") == 7 && again.GetFloat("FuzzFloat") == 0.25f &&
                again.GetString("FuzzText") == "x",
            "saved preferences load back");
    Require(again.Save(), "preferences can be saved again");
    Require(folder.ReadText(name).value_or("") == saved, "saved preferences load back the same");
}

}  // namespace GolfFuzz
