#pragma once
#include <string>

namespace Vantor {

// A nickname the computer opponent may play under, with its country.
struct AIPlayerInfo {
    std::string name;
    std::string countryCode;  // two letters
};

}  // namespace Vantor
