#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/EGameType.h"
#include "game/core/EModeType.h"
#include "game/core/ERuleType.h"
#include "game/core/MapDetaile.h"
#include "game/core/ModeDetaile.h"
#include "game/core/SingletonComponent.h"

namespace Vantor {

// The settings of the whole run: the player's local switches in
// "/SettingInfo.bytes", the frame-rate policy, the tables of rules, modes and
// maps, and the current game's map record with defaults when there is none.
// It survives scene loads.
class GameSetting : public SingletonComponent<GameSetting> {
public:
    struct SettingInfo {
        bool isSound = true;
        bool isVibation = true;
        bool isFristSetting = true;
        bool isQulityMode = false;
        template <class V>
        void Fields(V& v) {
            v("isSound", isSound);
            v("isVibation", isVibation);
            v("isFristSetting", isFristSetting);
            v("isQulityMode", isQulityMode);
        }
    };
    static constexpr const char* SettingFileName = "/SettingInfo.bytes";
    // The map tables under the content root.
    static constexpr const char* MapTablesFile = "courses/maps.json";

    // Tables; the rules are scene components named after ERuleType values.
    std::vector<Engine::Ref<Engine::Component>> ruleList;
    std::vector<ModeDetaile> modeList;
    std::vector<::MapDetaile> singleMapInfoList;
    std::vector<::MapDetaile> mapInfoList;
    SettingInfo settingInfoData;
    int entryFee = 0;
    // The engine quality level chosen at start (the renderer reads it).
    int qualityLevel = -1;

    void Awake() override;
    void Start() override;

    // Settings.
    bool IsUsableSound() const { return settingInfoData.isSound; }
    bool IsUsableVibration() const { return settingInfoData.isVibation; }
    bool IsUsableQulity() const { return settingInfoData.isQulityMode; }
    void SetSoundSetting(bool value);
    void SetVibrationSetting(bool value);
    void SetQulitySetting(bool value);
    // Replaces the settings file; the options popup calls it when it closes.
    bool SaveSettingInfo();
    // A missing or damaged file gives the defaults; nothing is written.
    void LoadSettingInfo();
    void SetQulitySetting();
    void SetFristFrameSetting();
    void SetFrameSetting();
    int GetAndroidSDK() const;

    // Map tables from a file of {"mapInfoList":[...],"singleMapInfoList":[...]};
    // false (tables unchanged) when it is missing or damaged.
    bool LoadMapTables(const std::filesystem::path& file);

    // Map and mode configuration.
    std::string SetMapDetaile(const std::string& enterTeeName, EGameType type);
    Engine::Component* CreateGameMode(EModeType modeType, ERuleType ruleType,
                                      const std::string& teeName);
    Engine::Component* GetRule(ERuleType type) const;
    Engine::Component* GetMode(EModeType type) const;
    Engine::Component* GetMode(const std::string& teeName) const;

    // The current map record: a record of the tables themselves, or none.
    ::MapDetaile* MapDetaile() const { return mapDetaile_; }
    void SetMapDetaileRecord(::MapDetaile* record) { mapDetaile_ = record; }
    const ModeDetaile* GetModeDetaile() const { return modeDetaile_ ? &*modeDetaile_ : nullptr; }
    void SetModeDetaile(const ModeDetaile& detaile) { modeDetaile_ = detaile; }
    std::vector<::MapDetaile>& MapInfoList() { return mapInfoList; }
    std::vector<::MapDetaile>& SingleMapInfoList() { return singleMapInfoList; }

    // The current map's values, or the defaults without one.
    bool IsUsableItem() const { return mapDetaile_ ? mapDetaile_->IsUsableItem : true; }
    float RoundTime() const { return mapDetaile_ ? mapDetaile_->turnTime : 60.f; }
    float ArrowSpeed() const { return mapDetaile_ ? mapDetaile_->arrowSpeed : 3.f; }
    int MinWindPower() const { return mapDetaile_ ? mapDetaile_->minWindPower : 1; }
    int MaxWindPower() const { return mapDetaile_ ? mapDetaile_->maxWindPower : 1; }
    bool IsRandomGolfTee() const { return mapDetaile_ ? mapDetaile_->isRandomTee : false; }
    float GetDriverDistance() const { return mapDetaile_ ? mapDetaile_->driverDistance : 406.f; }
    // The current map's record itself; none without a current map.
    UsableWindDirection* GetUsableWindDirection() const {
        return mapDetaile_ ? &mapDetaile_->usableWindDirect : nullptr;
    }

    // The stake of an "All In" game, else the current map's entry fee.
    int EntryFee() const;
    void SetEntryFee(int value) { entryFee = value; }

    std::string GetRandomTee();
    std::optional<::MapDetaile> GetMultiMapDetaile(int index) const;
    std::optional<::MapDetaile> GetSingleMapDetaile(int index) const;
    std::optional<::MapDetaile> GetMapDetaile(const std::string& mapName) const;
    void SetMapDetaile(const ::MapDetaile& detaile);

    // Equipped items: the item id, empty when nothing is equipped.
    std::string GetAvatarInfo() const;
    std::string GetDriverInfo() const;
    std::string GetGolfTeeInfo() const;
    float GetAvatarStatValue(const std::string& statkey) const;
    float GetDriverStatValue(const std::string& statkey) const;
    float GetGolfTeeStatValue(const std::string& statKey) const;
    float GetDriverStateDistanceValue() const;

    bool IsLogined() const;
    // Closes the app.
    static void ApplicationQuit();

private:
    float StatOf(const std::string& itemId, const std::string& key) const;
    ::MapDetaile* mapDetaile_ = nullptr;
    std::optional<ModeDetaile> modeDetaile_;
};

}  // namespace Vantor
