/*
 * Holds a caddie avatar row as plain values, with the means to build, visit and compare it.
 * tablegen writes each compiled row as a positional constructor call in data column order, while
 * Fields offers the same members by name. The enumerations and their SheetEnumNames arrays are
 * parallel lists and must be changed together.
 */
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ItemSheetTypes {

// One row of the caddie avatar table.
struct AvatarInfo {
    // tablegen derives the type name from the column: grade becomes AvatarInfo::eGrade. The values
    // are local to this struct, so t3 is 1 here but 3 in DriverInfo.
    enum class eGrade { none, t3, t4 };
    enum class eCategory { none, avatar };
    enum class eStattype { none, wind, distance, concentration, coinbonus, time };

    int id = 0;
    eGrade grade = eGrade::none;
    std::string name;
    std::string imagename;
    eCategory category = eCategory::none;
    std::vector<eStattype> stattype;
    std::vector<float> statvalue;
    int maxcount = 0;

    AvatarInfo() = default;
    // name and imagename are both strings, so swapping just their data columns would still compile
    // and fill the wrong members.
    AvatarInfo(int id_, eGrade grade_, std::string name_, std::string imagename_,
               eCategory category_, std::vector<eStattype> stattype_, std::vector<float> statvalue_,
               int maxcount_)
        : id(id_),
          grade(grade_),
          name(std::move(name_)),
          imagename(std::move(imagename_)),
          category(category_),
          stattype(std::move(stattype_)),
          statvalue(std::move(statvalue_)),
          maxcount(maxcount_) {}

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("grade", grade);
        v("name", name);
        v("imagename", imagename);
        v("category", category);
        v("stattype", stattype);
        v("statvalue", statvalue);
        v("maxcount", maxcount);
    }
    bool operator==(const AvatarInfo&) const = default;
};

// Value names of the enumerations, in declared order (found by argument lookup).
inline std::span<const std::string_view> SheetEnumNames(AvatarInfo::eGrade) {
    // Static storage keeps the returned span valid after the call. The index is the enumerator's
    // value: eGrade::t4 is 2 and names[2] is "t4".
    static constexpr std::string_view names[] = {"none", "t3", "t4"};
    return names;
}
inline std::span<const std::string_view> SheetEnumNames(AvatarInfo::eCategory) {
    static constexpr std::string_view names[] = {"none", "avatar"};
    return names;
}
inline std::span<const std::string_view> SheetEnumNames(AvatarInfo::eStattype) {
    static constexpr std::string_view names[] = {"none",          "wind",      "distance",
                                                 "concentration", "coinbonus", "time"};
    return names;
}

}  // namespace ItemSheetTypes
