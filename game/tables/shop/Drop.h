#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ShopSheetTypes {

// One row of the drop table: a weighted draw over bundle rows and other drop rows.
struct Drop {
    enum class eItemcategory { none, bundle, drop };

    int id = 0;
    std::vector<eItemcategory> itemcategory;
    std::vector<std::string> itemid;
    std::vector<int> dropitemweight;
    int count = 0;
    std::string name;
    std::string itemidname;

    Drop() = default;
    Drop(int id_, std::vector<eItemcategory> itemcategory_, std::vector<std::string> itemid_,
         std::vector<int> dropitemweight_, int count_, std::string name_, std::string itemidname_)
        : id(id_),
          itemcategory(std::move(itemcategory_)),
          itemid(std::move(itemid_)),
          dropitemweight(std::move(dropitemweight_)),
          count(count_),
          name(std::move(name_)),
          itemidname(std::move(itemidname_)) {}

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("itemcategory", itemcategory);
        v("itemid", itemid);
        v("dropitemweight", dropitemweight);
        v("count", count);
        v("name", name);
        v("itemidname", itemidname);
    }
    bool operator==(const Drop&) const = default;
};

// Value names of the enumerations, in declared order (found by argument lookup).
inline std::span<const std::string_view> SheetEnumNames(Drop::eItemcategory) {
    static constexpr std::string_view names[] = {"none", "bundle", "drop"};
    return names;
}

}  // namespace ShopSheetTypes
