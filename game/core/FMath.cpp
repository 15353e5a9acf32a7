/*
 * Small helpers for weighted and percentage chances, vector parsing, percentages and rounding. The
 * random functions only draw a number and pass it to a variant that takes it as an argument, so
 * the same number gives the same pick.
 */
#include "game/core/FMath.h"

#include <charconv>
#include <cmath>

#include "engine/scene/World.h"

using Engine::Vector3;

// Scales r to the sum of the weights and subtracts weight after weight until the rest fits.
// Weights {1, 3} with r 0.5 start at 2, leave 1 after the first and pick index 1.
int FMath::PickIndex(const std::vector<float>& values, float r) {
    float sum = 0;
    for (float v : values) sum += v;
    float s = sum * r;
    for (size_t i = 0; i < values.size(); ++i) {
        if (s < values[i]) return static_cast<int>(i);
        s -= values[i];
    }
    // With r at 1, or through float rounding, no weight may fit; the last index is then taken.
    return static_cast<int>(values.size()) - 1;
}

int FMath::GetRandomIndex(const std::vector<float>& values) {
    return PickIndex(values, Engine::World::Current().random.Value());
}

bool FMath::GetRandomStatus(float maxPercent, float value1) {
    return ChanceHolds(maxPercent, value1, Engine::World::Current().random.Value());
}

namespace {
bool ParseFloat(std::string_view text, float& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars accepts no leading plus sign, so it is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must use up the whole text; "1.5x" is refused.
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

Vector3 FMath::StringToVector3(std::string_view s) {
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    float parts[3];
    for (int i = 0; i < 3; ++i) {
        size_t comma = s.find(',');
        if (i < 2 && comma == std::string_view::npos) return Vector3::zero();
        std::string_view part = i < 2 ? s.substr(0, comma) : s.substr(0, s.find(','));
        if (!ParseFloat(part, parts[i])) return Vector3::zero();
        if (i < 2) s.remove_prefix(comma + 1);
    }
    return {parts[0], parts[1], parts[2]};
}

// The share of the total in percent: 30 of 120 gives 25.
double FMath::GetPercent(double value, double totalValue) {
    return value / totalValue * 100.0;
}

// Finds the whole from a part: if 50 is 25 percent, the result is 200.
float FMath::GetTotalValueOfPercent(float percent, float amount) {
    return amount / percent * 100.f;
}

double FMath::GetValueByPercent(double percent, double totalAmount) {
    return percent * totalAmount / 100.0;
}

// The factor is multiplied by ten once less than decimalValue says. Round(1.25, 2) scales to 12.5,
// which goes to the even 12 and gives 1.2 in the default rounding mode.
float FMath::Round(float value, int decimalValue) {
    float factor = 1.f;
    for (int i = 1; i < decimalValue; ++i) factor *= 10.f;
    float scaled = value * factor;
    return std::nearbyint(scaled) / factor;
}

// Here decimalValue is the factor itself: 0.3 with 4 scales to 1.2, rounds to 1 and gives 0.25.
float FMath::RoundToDecimal(float value, float decimalValue) {
    float scaled = value * decimalValue;
    return std::nearbyint(scaled) / decimalValue;
}
