/*
 * Stores one driver row, whose array columns become vectors of independent length. tablegen builds
 * a compiled row by calling the long constructor with one argument per data column. Fields
 * presents the same members to a visitor under their column names, and equality compares them all.
 * The SheetEnumNames overloads lead from an enumeration type to its list of names.
 */
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ItemSheetTypes {

// One row of the driver table.
struct DriverInfo {
    enum class eGrade { none, t1, t2, t3, t4, t5 };
    // Numbers follow this order: distance is 2 here and in AvatarInfo but 1 in GolfTeeInfo, so
    // values must not be cast between row types.
    enum class eStattype { none, wind, distance, concentration };

    int id = 0;
    eGrade grade = eGrade::none;
    std::string name;
    int maxupgradelevel = 0;
    std::vector<int> upgradelevelcount;
    std::vector<int> upgradelevelcoin;
    std::vector<float> upgradeleveldistance;
    std::string imagename;
    std::vector<eStattype> stattype;
    std::vector<float> statvalue;
    int maxcount = 0;
    std::vector<std::string> customkey;
    std::vector<std::string> customvalue;

    DriverInfo() = default;
    // The parameters must stay in the data file's column order. upgradelevelcount and
    // upgradelevelcoin are both integer vectors, so exchanging them on one side only would compile
    // and swap their contents. An empty int cell arrives as 0, an empty array cell as an empty
    // vector.
    DriverInfo(int id_, eGrade grade_, std::string name_, int maxupgradelevel_,
               std::vector<int> upgradelevelcount_, std::vector<int> upgradelevelcoin_,
               std::vector<float> upgradeleveldistance_, std::string imagename_,
               std::vector<eStattype> stattype_, std::vector<float> statvalue_, int maxcount_,
               std::vector<std::string> customkey_, std::vector<std::string> customvalue_)
        : id(id_),
          grade(grade_),
          name(std::move(name_)),
          maxupgradelevel(maxupgradelevel_),
          upgradelevelcount(std::move(upgradelevelcount_)),
          upgradelevelcoin(std::move(upgradelevelcoin_)),
          upgradeleveldistance(std::move(upgradeleveldistance_)),
          imagename(std::move(imagename_)),
          stattype(std::move(stattype_)),
          statvalue(std::move(statvalue_)),
          maxcount(maxcount_),
          customkey(std::move(customkey_)),
          customvalue(std::move(customvalue_)) {}

    // The members are passed as non-const lvalues, so a visitor can assign them as well as read
    // them.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("grade", grade);
        v("name", name);
        v("maxupgradelevel", maxupgradelevel);
        v("upgradelevelcount", upgradelevelcount);
        v("upgradelevelcoin", upgradelevelcoin);
        v("upgradeleveldistance", upgradeleveldistance);
        v("imagename", imagename);
        v("stattype", stattype);
        v("statvalue", statvalue);
        v("maxcount", maxcount);
        v("customkey", customkey);
        v("customvalue", customvalue);
    }
    bool operator==(const DriverInfo&) const = default;
};

// Value names of the enumerations, in declared order (found by argument lookup).
inline std::span<const std::string_view> SheetEnumNames(DriverInfo::eGrade) {
    // A new grade needs an entry at the same place in both lists, as eGrade::t5 is 5 and names[5]
    // is "t5".
    static constexpr std::string_view names[] = {"none", "t1", "t2", "t3", "t4", "t5"};
    return names;
}
inline std::span<const std::string_view> SheetEnumNames(DriverInfo::eStattype) {
    static constexpr std::string_view names[] = {"none", "wind", "distance", "concentration"};
    return names;
}

}  // namespace ItemSheetTypes
