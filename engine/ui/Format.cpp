/*
 * Formats integers, floating-point numbers, bools and strings, by standard specifiers such as N2
 * or by custom patterns such as #,##0.00. FormatArgs copies literal text and hands each item's
 * spec to FormatArg::ToString, which splits a number into a sign and a Digits magnitude and then
 * takes the standard or the custom route. Scaling and rounding work on decimal digit strings, so
 * moving the point adds no binary error. Fixed and Custom decide on the minus sign after rounding,
 * so a value that rounds to zero shows none.
 */
#include "engine/ui/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Engine {

namespace {

// A magnitude as decimal digits: integer part without leading zeros (empty for
// zero) and fraction digits.
struct Digits {
    std::string whole;
    std::string fraction;
    bool IsZero() const {
        return whole.find_first_not_of('0') == std::string::npos &&
               fraction.find_first_not_of('0') == std::string::npos;
    }
};

// An all-zero string becomes empty, which is how Digits writes a zero integer part.
void TrimLeadingZeros(std::string& s) {
    size_t i = s.find_first_not_of('0');
    s.erase(0, i == std::string::npos ? s.size() : i);
}

Digits FromUnsigned(uint64_t v) {
    Digits d;
    d.whole = v ? std::to_string(v) : "";
    return d;
}

// The exact decimal expansion of |v|, to far more places than any format asks.
Digits FromDouble(double v) {
    // The sign is dropped here; ToString works it out separately.
    v = std::fabs(v);
    // Fixed notation to 40 places is exact for every double: at most 309
    // whole digits, the point and the places.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 40);
    std::string s(buf, ec == std::errc{} ? end : buf);
    Digits d;
    size_t dot = s.find('.');
    d.whole = s.substr(0, dot);
    d.fraction = dot == std::string::npos ? "" : s.substr(dot + 1);
    TrimLeadingZeros(d.whole);
    return d;
}

// Shifts the decimal point: positive `places` multiplies by 10^places.
Digits Shift(Digits d, int places) {
    // Digits move one at a time across the point, with zeros filling in when a side runs out. 12.5
    // shifted by 2 gives 1250; 5 shifted by -3 gives an empty whole and the fraction 005.
    while (places > 0) {
        char c = d.fraction.empty() ? '0' : d.fraction[0];
        if (!d.fraction.empty()) d.fraction.erase(0, 1);
        d.whole += c;
        --places;
    }
    while (places < 0) {
        char c = d.whole.empty() ? '0' : d.whole.back();
        if (!d.whole.empty()) d.whole.pop_back();
        d.fraction.insert(d.fraction.begin(), c);
        ++places;
    }
    // Moving right can leave zeros in front: 0.05 shifted by 2 builds "05", which becomes "5".
    TrimLeadingZeros(d.whole);
    return d;
}

// Rounds to `decimals` places, halves away from zero.
Digits Round(Digits d, int decimals) {
    // The first dropped digit alone decides the rounding, and it must be read before the resize
    // below cuts it off. `decimals` must not be negative.
    bool up = d.fraction.size() > static_cast<size_t>(decimals) &&
              d.fraction[static_cast<size_t>(decimals)] >= '5';
    d.fraction.resize(static_cast<size_t>(decimals), '0');
    if (up) {
        // Joining both parts lets a carry run across the point. 9.996 to 2 places gives "999",
        // which turns into "000", gets a leading 1 and splits again into 10 and 00.
        std::string all = d.whole + d.fraction;
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<size_t>(i)] == '9') all[static_cast<size_t>(i--)] = '0';
        // The digits were all nines, or there were none: 0.6 to 0 places starts from an empty
        // string and becomes "1".
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[static_cast<size_t>(i)];
        d.whole = all.substr(0, all.size() - static_cast<size_t>(decimals));
        d.fraction = all.substr(all.size() - static_cast<size_t>(decimals));
        TrimLeadingZeros(d.whole);
    }
    return d;
}

// A comma follows a digit when the number of digits after it is a multiple of three: in 1234567
// that is after the 1 (six left) and after the 4 (three left).
std::string Group(const std::string& whole) {
    std::string out;
    int n = static_cast<int>(whole.size());
    for (int i = 0; i < n; ++i) {
        out += whole[static_cast<size_t>(i)];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// ---- custom patterns -------------------------------------------------------

struct Section {
    std::string text;
};

// Splits at semicolons outside quotes and escapes. Quotes and backslashes stay in the text because
// Analyse and ApplyPattern interpret them again. The result has at least one section, so Custom
// can index the first without a check.
std::vector<std::string> SplitSections(std::string_view spec) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (size_t i = 0; i < spec.size(); ++i) {
        char c = spec[i];
        if (quote) {
            if (c == quote) quote = 0;
            out.back() += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out.back() += c;
        } else if (c == '\\' && i + 1 < spec.size()) {
            // The escaped character is taken along with its backslash, so an escaped semicolon or
            // quote has no effect here.
            out.back() += c;
            out.back() += spec[++i];
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// What Analyse learns from one section: Custom needs the scaling and decimals before it can round,
// and ApplyPattern needs the rest to place the digits.
struct Pattern {
    int decimals = 0;           // placeholders after the point
    int mandatoryDecimals = 0;  // up to the last '0' after the point
    int wholePlaceholders = 0;
    int mandatoryWhole = 0;  // from the first '0' before the point
    // Set by a comma between two placeholders before the point.
    bool grouping = false;
    // Commas directly before the point or at the end of the whole part; each divides the value by
    // 1000.
    int scaleThousands = 0;
    // Number of unquoted percent signs; each multiplies the value by 100.
    int percent = 0;
};

// Quotes and escapes must be skipped just as ApplyPattern skips them, or the placeholder counts
// would not match the positions it computes. For "#,##0.0#" the result is grouping, 4 whole
// placeholders with 1 mandatory, and 2 decimals with 1 mandatory.
Pattern Analyse(const std::string& s) {
    Pattern p;
    bool afterPoint = false, seenZero = false;
    int pendingCommas = 0;
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '0' || c == '#') {
            // A comma counts as grouping only once a later placeholder shows that it stood between
            // two of them; until then it might be a scaling comma.
            if (pendingCommas && !afterPoint && p.wholePlaceholders > 0) p.grouping = true;
            pendingCommas = 0;
            if (afterPoint) {
                ++p.decimals;
                if (c == '0') p.mandatoryDecimals = p.decimals;
            } else {
                ++p.wholePlaceholders;
                if (c == '0') seenZero = true;
                // After the first 0, a # is mandatory as well, so "0#" asks for two digits.
                if (seenZero) ++p.mandatoryWhole;
            }
        } else if (c == ',') {
            if (!afterPoint) ++pendingCommas;
        } else if (c == '.') {
            if (!afterPoint) {
                // Commas still pending at the point had no placeholder after them, so they scale:
                // "0,.0" shows 1500 as 1.5.
                p.scaleThousands += pendingCommas;
                pendingCommas = 0;
                afterPoint = true;
            }
        } else if (c == '%') {
            ++p.percent;
        }
    }
    if (!afterPoint) p.scaleThousands += pendingCommas;
    return p;
}

// Expects digits already scaled and rounded to p.decimals for this same section. It walks the
// pattern once, replacing placeholders with digits and copying literals.
std::string ApplyPattern(const std::string& s, const Pattern& p, const Digits& rounded) {
    std::string whole = rounded.whole;
    while (static_cast<int>(whole.size()) < p.mandatoryWhole) whole.insert(whole.begin(), '0');
    std::string fraction = rounded.fraction;
    // Zeros in optional places are dropped: 1.50 under "0.0#" becomes 1.5.
    while (static_cast<int>(fraction.size()) > p.mandatoryDecimals && fraction.back() == '0')
        fraction.pop_back();

    std::string out;
    int wholeLen = static_cast<int>(whole.size());
    int placeholder = 0;  // whole placeholders seen so far
    int fractionAt = 0;
    bool afterPoint = false;
    // Positions count from the right, with the units digit at 0, so the grouping comma comes after
    // positions 3, 6 and so on.
    auto emitDigit = [&](int posFromRight) {
        out += whole[static_cast<size_t>(wholeLen - 1 - posFromRight)];
        if (p.grouping && posFromRight > 0 && posFromRight % 3 == 0) out += ',';
    };
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < s.size()) out += s[++i];
            continue;
        }
        if ((c == '0' || c == '#') && !afterPoint) {
            int pos = p.wholePlaceholders - 1 - placeholder;  // its digit, from the right
            // The first placeholder also prints the digits that have no placeholder of their own:
            // 12345 under "#0" writes 123 here, then 4 and 5 in their places.
            if (placeholder == 0)
                for (int extra = wholeLen - 1; extra > pos; --extra) emitDigit(extra);
            // A number shorter than the pattern leaves its leading # places blank. A 0 place has a
            // digit, because the whole part was padded to mandatoryWhole.
            if (pos < wholeLen) emitDigit(pos);
            ++placeholder;
        } else if ((c == '0' || c == '#') && afterPoint) {
            if (fractionAt < static_cast<int>(fraction.size()))
                out += fraction[static_cast<size_t>(fractionAt)];
            ++fractionAt;
        } else if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                // The point appears only if fraction digits are left, so 5 under "0.##" gives "5".
                if (!fraction.empty()) out += '.';
            } else {
                out += c;
            }
        } else if (c == ',') {
            // grouping or scaling, never shown
        } else {
            out += c;
        }
    }
    // A pattern without any digit placeholder still shows the literal only.
    return out;
}

// The sections are, in order, for positive, negative and zero values. The section is chosen from
// the exact value first, and chosen again if rounding leaves zero.
std::string Custom(std::string_view spec, bool negative, const Digits& magnitude) {
    std::vector<std::string> sections = SplitSections(spec);
    auto round = [&](const std::string& text, Pattern& p) {
        p = Analyse(text);
        // The point moves before rounding, so the decimals apply to the displayed value: 0.256
        // under "0%" becomes 25.6 and then 26%.
        Digits d = Shift(magnitude, 2 * p.percent - 3 * p.scaleThousands);
        return Round(d, p.decimals);
    };
    size_t chosen = 0;
    // An empty second section leaves the first in use, which then gets the minus sign below.
    if (negative && sections.size() >= 2 && !sections[1].empty()) chosen = 1;
    if (magnitude.IsZero() && sections.size() >= 3) chosen = 2;
    Pattern p;
    Digits rounded = round(sections[chosen], p);
    if (rounded.IsZero() && chosen != 2) {
        // Rounded away to nothing: the zero section if there is one, else the first.
        size_t zeroSection = sections.size() >= 3 ? 2 : 0;
        if (zeroSection != chosen) {
            chosen = zeroSection;
            // The new section may have other decimals or scaling, so both the digits and the
            // pattern are worked out afresh from the unrounded magnitude.
            rounded = round(sections[chosen], p);
        }
    }
    std::string body = ApplyPattern(sections[chosen], p, rounded);
    // The negative section carries its own marking, such as brackets, so the automatic minus
    // belongs to the first section only.
    bool sign = negative && chosen == 0 && !rounded.IsZero();
    return sign ? "-" + body : body;
}

// ---- standard specifiers ---------------------------------------------------

bool ParseStandard(std::string_view spec, char& letter, int& precision) {
    // A standard specifier is one letter with at most two digits; ToString treats whatever fails
    // here as a custom pattern.
    if (spec.empty() || spec.size() > 3) return false;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // -1 means that no precision was given, which lets F, N and P fall back to 2 places.
    precision = -1;
    if (spec.size() > 1) {
        precision = 0;
        for (char d : spec.substr(1)) {
            if (d < '0' || d > '9') return false;
            precision = precision * 10 + (d - '0');
        }
    }
    letter = static_cast<char>(c >= 'a' ? c - 32 : c);
    return letter == 'D' || letter == 'N' || letter == 'F' || letter == 'P' || letter == 'X' ||
           letter == 'G' || letter == 'R';
}

// Rounding an empty whole part leaves no digits, so a "0" is put before the point: 0.5 with 2
// decimals gives 0.50.
std::string Fixed(const Digits& magnitude, bool negative, int decimals, bool grouping) {
    Digits r = Round(magnitude, decimals);
    std::string whole = r.whole.empty() ? "0" : r.whole;
    std::string out = grouping ? Group(whole) : whole;
    if (decimals > 0) out += "." + r.fraction;
    return (negative && !r.IsZero() ? "-" : "") + out;
}

// std::to_chars without a precision writes the fewest digits that read back as the same value. A
// float is converted as a float, so 0.1f gives 0.1 and not the longer digits of its double value.
std::string Shortest(double v, bool isFloat) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-\xE2\x88\x9E" : "\xE2\x88\x9E";
    // Catches negative zero as well, and keeps zero away from the small-value test below, which
    // would choose scientific notation.
    if (v == 0) return "0";
    char buf[64];
    double a = std::fabs(v);
    bool scientific = a >= (isFloat ? 1e7 : 1e15) || a < 1e-5;
    std::to_chars_result r;
    if (isFloat)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v),
                          scientific ? std::chars_format::scientific : std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, v,
                          scientific ? std::chars_format::scientific : std::chars_format::fixed);
    std::string s(buf, r.ptr);
    size_t e = s.find('e');
    if (e != std::string::npos) {
        // 1.5e+20 -> 1.5E+20, with at least two exponent digits.
        std::string mant = s.substr(0, e);
        char sign = s[e + 1];
        std::string exp = s.substr(e + 2);
        while (exp.size() < 2) exp.insert(exp.begin(), '0');
        s = mant + "E" + sign + exp;
    }
    return s;
}

}  // namespace

// Strings and bools ignore the spec. Numbers are reduced to a sign and a magnitude that the
// specifiers below share.
std::string FormatArg::ToString(std::string_view spec) const {
    if (kind_ == Kind::String) return s_;
    if (kind_ == Kind::Bool) return b_ ? "True" : "False";

    bool isFloating = kind_ == Kind::Float || kind_ == Kind::Double;
    // Infinity and NaN have no decimal digits, so they leave here whatever the spec says.
    if (isFloating && !std::isfinite(d_)) return Shortest(d_, kind_ == Kind::Float);
    bool negative = kind_ == Kind::Signed ? i_ < 0 : (isFloating && std::signbit(d_) && d_ != 0);
    Digits magnitude;
    // The negation is done in unsigned arithmetic because the smallest int64_t has no positive
    // counterpart in its own type.
    if (kind_ == Kind::Signed)
        magnitude =
            FromUnsigned(i_ < 0 ? 0 - static_cast<uint64_t>(i_) : static_cast<uint64_t>(i_));
    else if (kind_ == Kind::Unsigned)
        magnitude = FromUnsigned(u_);
    else
        magnitude = FromDouble(d_);

    char letter = 0;
    int precision = -1;
    // An empty spec, G and R all mean the plain form: shortest digits for floating-point values,
    // whole digits for integers.
    if (spec.empty() ||
        (ParseStandard(spec, letter, precision) && (letter == 'G' || letter == 'R'))) {
        if (isFloating) {
            if (letter == 'G' && precision > 0) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*G", precision, d_);
                return buf;
            }
            return Shortest(d_, kind_ == Kind::Float);
        }
        std::string out = negative ? "-" : "";
        out += magnitude.whole.empty() ? std::string("0") : magnitude.whole;
        return out;
    }
    if (!ParseStandard(spec, letter, precision)) return Custom(spec, negative, magnitude);

    switch (letter) {
        case 'D': {
            Digits r = Round(magnitude, 0);
            std::string whole = r.whole.empty() ? "0" : r.whole;
            while (static_cast<int>(whole.size()) < precision) whole.insert(whole.begin(), '0');
            // The sign goes on after the padding, so the precision counts digits only: -5 with D3
            // gives -005.
            if (negative && !r.IsZero()) whole.insert(whole.begin(), '-');
            return whole;
        }
        case 'F':
            return Fixed(magnitude, negative, precision < 0 ? 2 : precision, false);
        case 'N':
            return Fixed(magnitude, negative, precision < 0 ? 2 : precision, true);
        case 'P':
            // Shifting before rounding makes the precision count places of the percentage: 0.1234
            // gives "12.34 %".
            return Fixed(Shift(magnitude, 2), negative, precision < 0 ? 2 : precision, true) + " %";
        case 'X': {
            uint64_t v;
            // A negative value shows its two's complement in bits_ bits, so -1 in 32 bits is
            // FFFFFFFF. The case of 64 or more is separate because shifting a 64-bit value by 64
            // is undefined.
            if (kind_ == Kind::Signed)
                v = bits_ >= 64 ? static_cast<uint64_t>(i_)
                                : static_cast<uint64_t>(i_) & ((uint64_t{1} << bits_) - 1);
            else if (kind_ == Kind::Unsigned)
                v = u_;
            else
                v = static_cast<uint64_t>(std::llround(std::fabs(d_)));
            char buf[32];
            std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
            std::string s = buf;
            while (static_cast<int>(s.size()) < precision) s.insert(s.begin(), '0');
            // `letter` was converted to upper case, so the case asked for can only be read from
            // the spec itself.
            if (spec[0] == 'x')
                for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c);
            return s;
        }
        default:
            return Custom(spec, negative, magnitude);
    }
}

// Scans left to right, copying text and replacing items of the form {index,align:spec}. Arguments
// may be used in any order, repeatedly or not at all.
std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    const FormatArg* list = args.begin();
    size_t count = args.size();
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // A doubled brace gives one brace, and a lone closing brace is copied as it is.
        if (c == '}') {
            out += '}';
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first closing brace ends the item, so a spec cannot contain one. With none left, the
        // rest of the text is copied unchanged.
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            out += format.substr(i);
            break;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view spec;
        // The spec is cut off before the search for an alignment comma, so the comma in {0:#,##0}
        // stays part of the pattern.
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int align = 0;
        bool hasAlign = false;
        std::string_view indexText = item;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            indexText = item.substr(0, comma);
            std::string_view a = item.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            auto r = std::from_chars(a.data(), a.data() + a.size(), align);
            // An alignment that is not entirely a number is ignored, and the value is still
            // inserted without padding.
            hasAlign = r.ec == std::errc() && r.ptr == a.data() + a.size();
        }
        while (!indexText.empty() && indexText.back() == ' ') indexText.remove_suffix(1);
        size_t index = 0;
        auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        bool ok = !indexText.empty() && r.ec == std::errc() &&
                  r.ptr == indexText.data() + indexText.size() && index < count;
        if (!ok) {
            out += format.substr(i, close - i + 1);  // kept as written
            i = close + 1;
            continue;
        }
        std::string value = list[index].ToString(spec);
        if (hasAlign) {
            // Padding counts characters, not bytes.
            size_t chars = 0;
            // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts each character
            // once.
            for (char b : value)
                if ((static_cast<unsigned char>(b) & 0xC0) != 0x80) ++chars;
            size_t width = static_cast<size_t>(align < 0 ? -align : align);
            if (chars < width) {
                std::string pad(width - chars, ' ');
                // A negative alignment pads on the right: 42 with width 6 gets four spaces before
                // it, and with -6 four after it.
                value = align < 0 ? value + pad : pad + value;
            }
        }
        out += value;
        i = close + 1;
    }
    return out;
}

}  // namespace Engine
