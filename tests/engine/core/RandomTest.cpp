/*
 * Checks that equal seeds repeat the same sequence and that draws stay within their bounds.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using Engine::Random;

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Value(), b.Value());
}

TEST(Random, RangesStayInBounds) {
    Random r(7);
    bool sawLow = false, sawHighMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        int n = r.Range(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);
        sawLow |= n == 3;
        // Range(3, 6) gives 3, 4 or 5; both ends must turn up within the 2000 draws.
        sawHighMinusOne |= n == 5;
        ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.f);
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    // An empty range returns its lower bound.
    EXPECT_EQ(r.Range(4, 4), 4);
}
