#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ItemSheetTypes {

// One row of the currency table.
struct CurrencyInfo {
    enum class eCategory { none, jewelry, coin };

    int id = 0;
    std::string name;
    std::string imagename;
    eCategory category = eCategory::none;

    CurrencyInfo() = default;
    CurrencyInfo(int id_, std::string name_, std::string imagename_, eCategory category_)
        : id(id_), name(std::move(name_)), imagename(std::move(imagename_)), category(category_) {}

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("imagename", imagename);
        v("category", category);
    }
    bool operator==(const CurrencyInfo&) const = default;
};

// Value names of the enumerations, in declared order (found by argument lookup).
inline std::span<const std::string_view> SheetEnumNames(CurrencyInfo::eCategory) {
    static constexpr std::string_view names[] = {"none", "jewelry", "coin"};
    return names;
}

}  // namespace ItemSheetTypes
