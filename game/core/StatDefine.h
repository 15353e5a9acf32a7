/*
 * Pairs each stat key with a display format whose name adds _VALUE to the key's name. UIController
 * reads the concentration stat from the catalog through its key here.
 */
#pragma once

// Item stat keys of the catalog custom data and their display formats.
struct StatDefine {
    // The text must match the field name in the catalog data exactly, or the lookup misses the
    // stat.
    static constexpr const char* STAT_WIND = "WIND";
    static constexpr const char* STAT_DISTANCE = "DISTANCE";
    static constexpr const char* STAT_CONCENTRATION = "CONCENTRATION";
    static constexpr const char* STAT_COINBONUS = "COINBONUS";
    static constexpr const char* STAT_TIME = "TIME";
    static constexpr const char* STAT_BACKSPIN = "BACKSPIN";
    static constexpr const char* STAT_BUNKERIGNORE = "BUNKERIGNORE";

    // {0} marks the place of the stat's number; time is shown in seconds, the others in percent.
    static constexpr const char* STAT_WIND_VALUE = "{0} %";
    static constexpr const char* STAT_DISTANCE_VALUE = "{0} %";
    static constexpr const char* STAT_CONCENTRATION_VALUE = "{0} %";
    static constexpr const char* STAT_COINBONUS_VALUE = "{0} %";
    static constexpr const char* STAT_TIME_VALUE = "{0} SEC";
    static constexpr const char* STAT_BACKSPIN_VALUE = "{0} %";
    static constexpr const char* STAT_BUNKERIGNORE_VALUE = "{0} %";
};
