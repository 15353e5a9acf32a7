#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// One value for Format: an integer, a floating-point number, a flag or a text.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, String };

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T v)
        : bits_(static_cast<int>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            i_ = v;
        } else {
            kind_ = Kind::Unsigned;
            u_ = v;
        }
    }
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}
    FormatArg(const char* s) : kind_(Kind::String), s_(s ? s : "") {}
    FormatArg(std::string s) : kind_(Kind::String), s_(std::move(s)) {}
    FormatArg(std::string_view s) : kind_(Kind::String), s_(s) {}

    Kind kind() const { return kind_; }
    // The value written with a format specifier such as "D2", "N0", "#,###" or
    // "+0;-0" (see Format).
    std::string ToString(std::string_view spec = {}) const;

private:
    Kind kind_;
    int bits_ = 64;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0;
    bool b_ = false;
    std::string s_;
};

// Composite formatting in the style of the game's format strings, culture
// invariant (dot for decimals, comma for thousands):
//   "{0}", "{1,5}" (right-aligned in 5), "{0,-5}" (left), "{{" and "}}" for braces;
//   standard specifiers D[n] (integer digits), N[n] (grouped, 2 decimals by
//   default), F[n] (fixed, 2 by default), P[n] (percent), X[n] (hex), G;
//   custom patterns with 0 (digit), # (optional digit), . (decimals), ,
//   (thousands; trailing commas divide by 1000), % (times 100), 'literal',
//   \x, and up to three ;-separated sections (positive;negative;zero).
// Rounding is half away from zero on the exact value: 2.5 -> "3", -2.5 -> "-3".
// A pattern without a mandatory digit shows 0 as nothing ("{0:#,###}" of 0 is
// ""). A negative number that rounds to zero is written without a minus sign.
// Defined results instead of errors: a placeholder whose index has no argument
// stays as written, a stray brace is kept, "D" of a fractional number rounds it
// first, a text ignores its specifier.
std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatArgs(format, {FormatArg(args)...});
}

}  // namespace Engine
