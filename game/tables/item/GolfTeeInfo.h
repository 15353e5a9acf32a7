/*
 * Defines a golf tee row that is filled either by position, through the constructor calls tablegen
 * writes, or by name, through a visitor given to Fields. A new column therefore touches the member
 * list, the constructor and Fields together, and an enumeration column also needs its nested type
 * and SheetEnumNames overload.
 */
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ItemSheetTypes {

// One row of the golf tee table.
struct GolfTeeInfo {
    // There is no t1, so t2 is 1 and t3 is 2, while in DriverInfo the number 2 means t2.
    enum class eGrade { none, t2, t3 };
    enum class eStattype { none, distance, concentration };

    int id = 0;
    eGrade grade = eGrade::none;
    std::string name;
    std::string imagename;
    std::vector<eStattype> stattype;
    std::vector<float> statvalue;
    int maxcount = 0;
    std::vector<std::string> customkey;
    std::vector<std::string> customvalue;

    GolfTeeInfo() = default;
    GolfTeeInfo(int id_, eGrade grade_, std::string name_, std::string imagename_,
                std::vector<eStattype> stattype_, std::vector<float> statvalue_, int maxcount_,
                std::vector<std::string> customkey_, std::vector<std::string> customvalue_)
        : id(id_),
          grade(grade_),
          name(std::move(name_)),
          imagename(std::move(imagename_)),
          stattype(std::move(stattype_)),
          statvalue(std::move(statvalue_)),
          maxcount(maxcount_),
          customkey(std::move(customkey_)),
          customvalue(std::move(customvalue_)) {}

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("grade", grade);
        v("name", name);
        v("imagename", imagename);
        v("stattype", stattype);
        v("statvalue", statvalue);
        v("maxcount", maxcount);
        v("customkey", customkey);
        v("customvalue", customvalue);
    }
    // Float elements compare exactly, so a NaN in statvalue makes a row unequal even to its own
    // copy.
    bool operator==(const GolfTeeInfo&) const = default;
};

// Value names of the enumerations, in declared order (found by argument lookup).
inline std::span<const std::string_view> SheetEnumNames(GolfTeeInfo::eGrade) {
    static constexpr std::string_view names[] = {"none", "t2", "t3"};
    return names;
}
// The unnamed argument only selects the overload by its type; its value is not read, so
// eStattype{} is enough.
inline std::span<const std::string_view> SheetEnumNames(GolfTeeInfo::eStattype) {
    static constexpr std::string_view names[] = {"none", "distance", "concentration"};
    return names;
}

}  // namespace ItemSheetTypes
