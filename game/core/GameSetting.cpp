/*
 * Keeps the game's settings and map tables, builds the mode of a match, and answers what the
 * equipped items are worth. Awake loads the tables and settings, then sets the frame rate from
 * them. Maps live in two lists, 1-vs-1 and single-play, and the selected one is a pointer into
 * either list; the tee-name overload of SetMapDetaile sets it, and EntryFee and GetRandomTee read
 * it afterwards. Setting changes stay in memory until SaveSettingInfo writes them. Item queries go
 * on to the catalog and the inventory.
 */
#include "game/core/GameSetting.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <type_traits>

#include "engine/files/DataFolder.h"
#include "engine/files/RecordFile.h"
#include "game/core/ContentRoot.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchInventory.h"
#include "game/core/MatchMode.h"
#include "game/core/SoundManager.h"
#include "services/device/Device.h"

namespace Vantor {

namespace {
// The item categories of the account's catalog.
constexpr int kAvatar = 1;
constexpr int kDriver = 3;
constexpr int kGolfTee = 5;

// Names what the settings file holds that no setting takes: a misspelt key
// or a value of the wrong type leaves that setting at its default.
struct SettingCheck {
    // Both references belong to the caller, so a check must not outlive the parsed file or the
    // log.
    const Engine::JsonValue& file;
    Engine::Log& log;
    // Filled by the visits through operator(), so ReportUnknown has to run after Fields; before
    // it, each member of the file would be named as unknown. The views don't own their text, so
    // the names passed in must outlive the check.
    std::vector<std::string_view> known;
    template <class F>
    void operator()(std::string_view name, F&) {
        // The test below accepts only JSON booleans. A setting of another type stops the build
        // here until the check learns that type.
        static_assert(std::is_same_v<F, bool>, "every setting is a switch");
        known.push_back(name);
        const Engine::JsonValue* v = file.Find(name);
        if (v && !v->IsBool())
            log.Warning(std::string("[GameSetting] ") + GameSetting::SettingFileName + ": '" +
                        std::string(name) + "' must be true or false; the default is kept");
    }
    void ReportUnknown() {
        for (const auto& member : file.Members())
            if (std::find(known.begin(), known.end(), member.first) == known.end())
                log.Warning(std::string("[GameSetting] ") + GameSetting::SettingFileName + ": '" +
                            member.first + "' is no setting; ignored");
    }
};

// Receives the parsed file, so a damaged one never touches the lists in use. The names given to
// the visitor are the keys in the JSON file.
struct MapTables {
    std::vector<::MapDetaile> mapInfoList;
    std::vector<::MapDetaile> singleMapInfoList;
    template <class V>
    void Fields(V& v) {
        v("mapInfoList", mapInfoList);
        v("singleMapInfoList", singleMapInfoList);
    }
};
}  // namespace

// Order matters: SetQulitySetting reads the settings that LoadSettingInfo has just stored. If
// isInstance is already set after the base call, nothing is loaded and the object isn't kept
// across scenes.
void GameSetting::Awake() {
    SingletonComponent::Awake();
    if (isInstance) return;
    world().DontDestroyOnLoad(&gameObject());
    LoadMapTables(ContentRoot::Get(world()) / MapTablesFile);
    LoadSettingInfo();
    // API level 23 still gives 7; 24 gives 6.
    qualityLevel = GetAndroidSDK() <= 23 ? 7 : 6;
    SetQulitySetting();
}

void GameSetting::Start() {
    world().time.vSyncCount = 0;
    Services::Device::Of(world()).SetScreenNeverSleep(true);
}

// ---- settings --------------------------------------------------------------------

void GameSetting::LoadSettingInfo() {
    SettingInfo info;
    // A damaged file is logged by the loader and leaves the defaults; the file
    // itself stays as it is until the next save replaces it.
    if (Engine::LoadRecord(world().dataFolder(), SettingFileName, info, world().log))
        if (std::optional<std::string> text = world().dataFolder().ReadText(SettingFileName))
            if (std::optional<Engine::JsonValue> file = Engine::JsonValue::Parse(*text)) {
                // The file is read a second time, as plain JSON, because the filled record no
                // longer shows which keys were misspelt. This pass only logs and leaves info as it
                // was loaded.
                SettingCheck check{*file, world().log, {}};
                info.Fields(check);
                check.ReportUnknown();
            }
    // Assigned even when loading failed, so calling this again drops changes that were not saved.
    settingInfoData = info;
}

bool GameSetting::SaveSettingInfo() {
    return Engine::SaveRecord(world().dataFolder(), SettingFileName, settingInfoData, world().log);
}

// Takes effect at once through the SoundManager, whose instance must already exist.
void GameSetting::SetSoundSetting(bool value) {
    settingInfoData.isSound = value;
    SingletonComponent<SoundManager>::Instance()->SetUsableSound(value);
}

void GameSetting::SetVibrationSetting(bool value) {
    settingInfoData.isVibation = value;
}

// Stores the choice and applies the matching frame rate at once. The overload without arguments
// applies what is already stored, or decides for a first run.
void GameSetting::SetQulitySetting(bool value) {
    settingInfoData.isQulityMode = value;
    SetFrameSetting();
}

void GameSetting::SetQulitySetting() {
    if (settingInfoData.isFristSetting) {
        // Cleared in memory only: until the options popup saves, every start
        // takes the first-run decision again.
        settingInfoData.isFristSetting = false;
        // Ends in SetQulitySetting(bool), so on a first run the device's platform decides and the
        // loaded isQulityMode is overwritten.
        SetFristFrameSetting();
    } else {
        SetFrameSetting();
    }
}

void GameSetting::SetFristFrameSetting() {
    Services::Device& device = Services::Device::Of(world());
    switch (device.GetPlatform()) {
        case Services::Device::Platform::Android: {
            // The three characters after the first '-' of the system's
            // description ("... API-29 ..."); no number there counts as 0.
            std::string os = device.OperatingSystem();
            int level = 0;
            if (auto dash = os.find('-'); dash != std::string::npos) {
                std::string part = os.substr(dash + 1, 3);
                // Trims the part by hand, since from_chars skips no leading blanks and the end
                // check below allows none behind the number.
                size_t b = 0;
                while (b < part.size() && std::isspace(static_cast<unsigned char>(part[b]))) ++b;
                size_t e = part.size();
                while (e > b && std::isspace(static_cast<unsigned char>(part[e - 1]))) --e;
                int parsed = 0;
                auto [end, ec] = std::from_chars(part.data() + b, part.data() + e, parsed);
                // The whole trimmed part must be a number. "29 " becomes "29" and gives 29, which
                // is enough for 60 frames; "9 /" stops at the blank, before the end, and leaves
                // the level at 0.
                if (ec == std::errc() && end == part.data() + e) level = parsed;
            }
            Engine::Debug::Log(std::to_string(level));
            SetQulitySetting(level >= 29);
            break;
        }
        case Services::Device::Platform::Editor:
        case Services::Device::Platform::IOS:
            SetQulitySetting(true);
            break;
        case Services::Device::Platform::Other:
            SetQulitySetting(false);
            break;
    }
}

void GameSetting::SetFrameSetting() {
    if (settingInfoData.isQulityMode) {
        Engine::Debug::Log("60 FrameRate");
        world().time.targetFrameRate = 60;
    } else {
        Engine::Debug::Log("30 FrameRate");
        world().time.targetFrameRate = 30;
    }
}

int GameSetting::GetAndroidSDK() const {
    return Services::Device::Of(world()).ApiLevel();
}

bool GameSetting::LoadMapTables(const std::filesystem::path& file) {
    Engine::Log& log = world().log;
    std::error_code ec;
    // With the error code this call doesn't throw; a path that can't be examined counts as
    // missing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        log.Warning("No map tables at '" + file.string() + "'; every map answers the defaults");
        return false;
    }
    std::string text;
    {
        std::FILE* f = std::fopen(file.string().c_str(), "rb");
        if (!f) {
            log.Error("Map tables '" + file.string() + "' cannot be read");
            return false;
        }
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    MapTables tables;
    std::string error;
    if (!Engine::Json::FromJsonOverwrite(text, tables, &error)) {
        log.Error("Map tables '" + file.string() + "' are damaged (" + error + "); not used");
        return false;
    }
    // The pointer aims into the lists replaced below and would dangle after the move. Clearing it
    // only here, after a successful parse, means a failed load keeps the old tables and the
    // selection.
    mapDetaile_ = nullptr;  // the old records go
    mapInfoList = std::move(tables.mapInfoList);
    singleMapInfoList = std::move(tables.singleMapInfoList);
    return true;
}

// ---- maps and modes ---------------------------------------------------------------

std::string GameSetting::SetMapDetaile(const std::string& enterTeeName, EGameType type) {
    // Returns the address of the record in the list, not a copy, so the selection sees later
    // edits. Adding to or removing from a list while a record is selected could leave the pointer
    // invalid.
    auto first = [](std::vector<::MapDetaile>& list, const std::string& name) -> ::MapDetaile* {
        for (auto& m : list)
            if (m.mapName == name) return &m;
        return nullptr;
    };
    switch (type) {
        case EGameType::Singleplay:
            mapDetaile_ = first(singleMapInfoList, enterTeeName);
            break;
        case EGameType::Multiplay:
            mapDetaile_ = first(mapInfoList, enterTeeName);
            break;
        // The entered tee name is ignored here; the record must be named "Tutorial" in the
        // single-play list.
        case EGameType::Tutorial:
            mapDetaile_ = first(singleMapInfoList, "Tutorial");
            break;
        default:
            // The last match wins, so a single-play record beats a 1-vs-1 one.
            for (auto* list : {&mapInfoList, &singleMapInfoList})
                for (auto& m : *list)
                    if (m.mapName == enterTeeName) mapDetaile_ = &m;
            break;
    }
    // The three named types overwrite the selection even with null, so a miss goes on to the first
    // 1-vs-1 record. The default branch writes only on a match, so an earlier selection survives a
    // miss and is returned here.
    if (mapDetaile_) return mapDetaile_->mapName;
    if (mapInfoList.empty()) {
        world().log.Error("No 1-vs-1 map records: no map for '" + enterTeeName + "'");
        return {};
    }
    mapDetaile_ = &mapInfoList.front();
    return mapDetaile_->mapName;
}

// Matches the name of the rule's game object against the type's text, so renaming that object
// makes the rule unfindable.
Engine::Component* GameSetting::GetRule(ERuleType type) const {
    std::string name = ToString(type);
    for (const auto& r : ruleList)
        if (r && r->gameObject().name == name) return r.Get();
    return nullptr;
}

Engine::Component* GameSetting::GetMode(EModeType type) const {
    for (const auto& m : modeList)
        if (m.modeType == type) return m.mode.Get();
    return nullptr;
}

Engine::Component* GameSetting::GetMode(const std::string& teeName) const {
    for (const auto& m : modeList)
        if (m.teeName == teeName) return m.mode.Get();
    return nullptr;
}

Engine::Component* GameSetting::CreateGameMode(EModeType modeType, ERuleType ruleType,
                                               const std::string& teeName) {
    Engine::Component* rule = GetRule(ruleType);
    // These three types have one template each, found by type; for other types the tee name picks
    // the template.
    bool byType = modeType == EModeType::Test || modeType == EModeType::Multiplay ||
                  modeType == EModeType::Tutorial;
    Engine::Component* modeTemplate = byType ? GetMode(modeType) : GetMode(teeName);
    if (!modeTemplate) return nullptr;

    // The clone's components come in the template's order.
    const auto& comps = modeTemplate->gameObject().components();
    // Finds the template's position among its object's components, to pick its counterpart in the
    // clone: a template at index 2 is answered by the clone's component 2.
    size_t index = 0;
    while (index < comps.size() && comps[index].get() != modeTemplate) ++index;
    Engine::GameObject* clone = world().Instantiate(modeTemplate->gameObject());
    if (index >= clone->components().size()) {
        world().log.Error("The mode template of '" + teeName + "' cannot be copied");
        world().Destroy(clone);
        return nullptr;
    }
    Engine::Component* mode = clone->components()[index].get();
    // The rule is the listed component itself, not a copy, and is null when no rule matches the
    // type. A mode that is no MatchMode gets none.
    if (auto* matchMode = dynamic_cast<MatchMode*>(mode)) matchMode->SetRule(rule);
    return mode;
}

// An all-in match takes the fee stored here; otherwise the catalog is asked by map name, which is
// empty while no map is selected.
int GameSetting::EntryFee() const {
    if (MatchConnection::Of(world()).IsAllIn()) return entryFee;
    return MatchCatalog::Of(world()).GetEntryFee(mapDetaile_ ? mapDetaile_->mapName
                                                             : std::string());
}

std::string GameSetting::GetRandomTee() {
    if (!mapDetaile_) return {};
    std::string tee = mapDetaile_->GetRandomTee();
    // Only 1-vs-1 records are searched. A hit moves the selection, so the next call draws from the
    // new record; a miss returns an empty name and keeps the selection.
    for (auto& m : mapInfoList)
        if (m.mapName == tee) {
            mapDetaile_ = &m;
            return m.mapName;
        }
    return {};
}

std::optional<::MapDetaile> GameSetting::GetMultiMapDetaile(int index) const {
    // With three records, 0 to 2 are valid; -1 and 3 give nullopt.
    if (index < 0 || static_cast<size_t>(index) >= mapInfoList.size()) return std::nullopt;
    return mapInfoList[static_cast<size_t>(index)].Copy();
}

std::optional<::MapDetaile> GameSetting::GetSingleMapDetaile(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= singleMapInfoList.size()) return std::nullopt;
    return singleMapInfoList[static_cast<size_t>(index)].Copy();
}

std::optional<::MapDetaile> GameSetting::GetMapDetaile(const std::string& mapName) const {
    // The 1-vs-1 list comes first here, so for a name in both lists its record is returned, unlike
    // the default branch of the selection, where the single-play one wins.
    for (const auto* list : {&mapInfoList, &singleMapInfoList})
        for (const auto& m : *list)
            if (m.mapName == mapName) return m.Copy();
    return std::nullopt;
}

void GameSetting::SetMapDetaile(const ::MapDetaile& detaile) {
    for (auto* list : {&mapInfoList, &singleMapInfoList})
        for (auto& m : *list)
            if (m.mapName == detaile.mapName) {
                m = detaile;
                // Leaves only the inner loop, so the first match in each list is replaced. The
                // record is overwritten in place, which keeps a selection pointing at it valid; an
                // unknown name changes nothing.
                break;
            }
}

// ---- equipped items ---------------------------------------------------------------

std::string GameSetting::GetAvatarInfo() const {
    return MatchCatalog::Of(world()).GetSelectCatalogItem(kAvatar);
}
std::string GameSetting::GetDriverInfo() const {
    return MatchCatalog::Of(world()).GetSelectCatalogItem(kDriver);
}
std::string GameSetting::GetGolfTeeInfo() const {
    return MatchCatalog::Of(world()).GetSelectCatalogItem(kGolfTee);
}

// With nothing equipped the stat is 0 and the catalog isn't asked.
float GameSetting::StatOf(const std::string& itemId, const std::string& key) const {
    if (itemId.empty()) return 0;
    return MatchCatalog::Of(world()).GetCatalogCustomDataFloat(itemId, key);
}

float GameSetting::GetAvatarStatValue(const std::string& statkey) const {
    return StatOf(GetAvatarInfo(), statkey);
}
float GameSetting::GetDriverStatValue(const std::string& statkey) const {
    return StatOf(GetDriverInfo(), statkey);
}
float GameSetting::GetGolfTeeStatValue(const std::string& statKey) const {
    return StatOf(GetGolfTeeInfo(), statKey);
}

// Unlike the stats above, this comes from the inventory, by the driver's upgrade level, and is 0
// without a driver.
float GameSetting::GetDriverStateDistanceValue() const {
    std::string driver = GetDriverInfo();
    if (driver.empty()) return 0;
    return MatchInventory::Of(world()).GetItemUpgradeLevelDistance(driver);
}

bool GameSetting::IsLogined() const {
    return MatchCatalog::Of(world()).IsLogined();
}

void GameSetting::ApplicationQuit() {
    Engine::World::Current().Quit();
}

}  // namespace Vantor
