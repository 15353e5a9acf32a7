/*
 * Holds the item categories with the names and keys that go with them; CategoryName and the CLASS_
 * constants spell the same words, so a change to one needs the other.
 */
#pragma once
#include <string_view>

// The item vocabulary of the whole game.
class ItemDefine {
public:
    // Member names double as the user-data keys of the equipped items.
    enum class ECategory : int {
        // Explicit numbers keep each value fixed when enumerators are added or moved.
        none = 0,
        avatar = 1,
        ball = 2,
        driver = 3,
        currency = 4,
        golftee = 5,
        time = 6,
        drop = 7,
    };

    static constexpr std::string_view CLASS_AVATAR = "avatar";
    static constexpr std::string_view CLASS_BALL = "ball";
    static constexpr std::string_view CLASS_DRIVER = "driver";
    static constexpr std::string_view CLASS_CURRENCY = "currency";
    static constexpr std::string_view CLASS_GOLFTEE = "golftee";
    static constexpr std::string_view CLASS_DROP = "drop";
    static constexpr std::string_view UPGRADELEVEL = "ul";
    static constexpr std::string_view UPGRADELEVELCOUNT = "ulcount";
    static constexpr std::string_view UPGRADELEVELCOIN = "ulcoin";
    static constexpr std::string_view UPGRADELEVELDISTANCE = "uldistance";
    static constexpr std::string_view MAXUPGRADELEVEL = "maxul";
    static constexpr int MAX_COUT = 9999;

    // The view refers to a string literal, so it stays valid for the whole run.
    static std::string_view CategoryName(ECategory c);
};
