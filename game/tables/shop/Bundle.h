/*
 * Describes a row of the bundle table so that generic code can walk it without knowing its type.
 * Fields hands a visitor each column name together with the member behind it, and the
 * SheetEnumNames overloads give the text of each enumeration value. Both mirror the declarations
 * in the struct, so a new column or enumerator has to be added in each of these places.
 */
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ShopSheetTypes {

// One row of the bundle table: what a shop offer or a reward grants.
// itemcategory, itemid and count pair up by position but need not be equally long.
struct Bundle {
    // The numbers differ from the item categories that LanguageTexts::CategoryName takes: driver
    // is 4 here, while 4 gives CURRENCY there. Convert by name, not by cast.
    enum class eItemcategory { none, currency, avatar, ball, driver, drop, golftee };
    enum class eCategory { none, currency, avatar, ball, driver, drop, golftee };
    enum class ePricetype { none, jewelry, coin, inapp_g, inapp_a };

    int id = 0;
    std::vector<eItemcategory> itemcategory;
    std::vector<int> itemid;
    std::vector<int> count;
    std::string name;
    eCategory category = eCategory::none;
    std::string content;
    int uicount = 0;
    std::vector<std::string> customkey;
    std::vector<std::string> customvalue;
    std::string imagename;
    std::string productid;
    std::string producttype;
    ePricetype pricetype = ePricetype::none;
    std::string krprice;
    std::string pricevalue;
    std::string desc;

    Bundle() = default;
    // Arguments follow the declared member order. Several neighbours share a type, such as
    // imagename_, productid_ and producttype_, so swapping two of them still compiles. Strings and
    // vectors are taken by value and moved into place.
    Bundle(int id_, std::vector<eItemcategory> itemcategory_, std::vector<int> itemid_,
           std::vector<int> count_, std::string name_, eCategory category_, std::string content_,
           int uicount_, std::vector<std::string> customkey_, std::vector<std::string> customvalue_,
           std::string imagename_, std::string productid_, std::string producttype_,
           ePricetype pricetype_, std::string krprice_, std::string pricevalue_, std::string desc_)
        : id(id_),
          itemcategory(std::move(itemcategory_)),
          itemid(std::move(itemid_)),
          count(std::move(count_)),
          name(std::move(name_)),
          category(category_),
          content(std::move(content_)),
          uicount(uicount_),
          customkey(std::move(customkey_)),
          customvalue(std::move(customvalue_)),
          imagename(std::move(imagename_)),
          productid(std::move(productid_)),
          producttype(std::move(producttype_)),
          pricetype(pricetype_),
          krprice(std::move(krprice_)),
          pricevalue(std::move(pricevalue_)),
          desc(std::move(desc_)) {}

    // Passes members by non-const reference, so a visitor can fill a row as well as read it; a
    // const Bundle cannot be visited.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("itemcategory", itemcategory);
        v("itemid", itemid);
        v("count", count);
        v("name", name);
        v("category", category);
        v("content", content);
        v("uicount", uicount);
        v("customkey", customkey);
        v("customvalue", customvalue);
        v("imagename", imagename);
        v("productid", productid);
        v("producttype", producttype);
        v("pricetype", pricetype);
        v("krprice", krprice);
        v("pricevalue", pricevalue);
        v("desc", desc);
    }
    bool operator==(const Bundle&) const = default;
};

// Value names of the enumerations, in declared order (found by argument lookup).
inline std::span<const std::string_view> SheetEnumNames(Bundle::eItemcategory) {
    // The position is the enumerator's value: driver is 4 and names[4] is "driver". Inserting an
    // enumerator without its name here shifts the names after it.
    static constexpr std::string_view names[] = {"none",   "currency", "avatar", "ball",
                                                 "driver", "drop",     "golftee"};
    // The span stays valid after the return because the array is static.
    return names;
}
// The argument's value is ignored; its type alone selects the overload.
inline std::span<const std::string_view> SheetEnumNames(Bundle::eCategory) {
    static constexpr std::string_view names[] = {"none",   "currency", "avatar", "ball",
                                                 "driver", "drop",     "golftee"};
    return names;
}
inline std::span<const std::string_view> SheetEnumNames(Bundle::ePricetype) {
    static constexpr std::string_view names[] = {"none", "jewelry", "coin", "inapp_g", "inapp_a"};
    return names;
}

}  // namespace ShopSheetTypes
