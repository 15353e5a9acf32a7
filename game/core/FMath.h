#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

// Small maths helpers. The random ones draw from the current World's shared
// random source.
class FMath {
public:
    // Weighted pick: an index with a chance proportional to its weight. An
    // empty array gives -1, so callers must check before indexing.
    static int GetRandomIndex(const std::vector<float>& values);
    // True with a chance of value1 in maxPercent.
    static bool GetRandomStatus(float maxPercent, float value1);
    // "(1.5, 0, -2)" or "1.5,0,-2". A text that is not three numbers gives
    // the zero vector; numbers are read the same in every locale.
    static Engine::Vector3 StringToVector3(std::string_view strVector);
    static double GetPercent(double value, double totalValue);
    static float GetTotalValueOfPercent(float percent, float amount);
    static double GetValueByPercent(double percent, double totalAmount);
    // Rounds to `decimalValue` digits counting the units digit, halves to even.
    static float Round(float value, int decimalValue);
    // Rounds to a step of 1/decimalValue, halves to even.
    static float RoundToDecimal(float value, float decimalValue);

    // The picks for a given random value r in [0, 1].
    static int PickIndex(const std::vector<float>& values, float r);
    static bool ChanceHolds(float maxPercent, float value1, float r) {
        return r * maxPercent < value1;
    }
};
