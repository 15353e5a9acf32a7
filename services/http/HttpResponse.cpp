/*
 * Gives errors their short names and looks up response headers without regard to case.
 */
#include "services/http/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace Services {

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::Resolve:
            return "resolve";
        case HttpError::Connect:
            return "connect";
        case HttpError::Dropped:
            return "dropped";
        case HttpError::Tls:
            return "tls";
        case HttpError::TooLarge:
            return "too-large";
        case HttpError::Other:
            return "other";
    }
    // Reached only by a value outside the enumerators.
    return "other";
}

std::string HttpResponse::Header(const std::string& name) const {
    auto same = [&](const std::string& other) {
        // The sizes must agree first, since std::equal reads as many characters of name as other
        // has.
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   // tolower is undefined for negative values, which a plain char can hold.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const auto& [key, value] : headers)
        if (same(key)) return value;
    // An absent header and one with an empty value look the same to the caller.
    return {};
}

}  // namespace Services
