#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/window/DoubleSize.h"

using namespace Engine;

namespace {

// One byte lane of a pixel.
int Lane(uint32_t pixel, int lane) {
    return static_cast<int>((pixel >> (8 * lane)) & 0xFF);
}

// What a linear filter gives at output pixel (x, y) of a source stretched to
// twice its size: source coordinates x / 2 - 1/4, edges repeated.
double Expected(const std::vector<uint32_t>& from, int w, int h, int x, int y, int lane) {
    auto at = [&](int sx, int sy) {
        sx = std::clamp(sx, 0, w - 1);
        sy = std::clamp(sy, 0, h - 1);
        return Lane(from[static_cast<size_t>(sy) * w + sx], lane);
    };
    const int nx = x / 2, ny = y / 2;
    const int fx = x % 2 ? nx + 1 : nx - 1, fy = y % 2 ? ny + 1 : ny - 1;
    return (9.0 * at(nx, ny) + 3.0 * at(fx, ny) + 3.0 * at(nx, fy) + at(fx, fy)) / 16;
}

// Each lane filtered on its own (no carry into the next), within rounding of
// the exact linear filter, at the edges and on odd output sizes too, however
// many bands of rows are stretched at once (more bands than rows included).
TEST(DoubleSize, StretchesLikeALinearFilterLaneByLane) {
    struct Case {
        int w, h, outW, outH, bands;
    };
    for (const Case c : {Case{5, 3, 10, 6, 1}, Case{5, 3, 9, 5, 1}, Case{1, 1, 2, 1, 1},
                         Case{4, 2, 7, 4, 1}, Case{5, 3, 9, 5, 3}, Case{7, 6, 14, 11, 4},
                         Case{1, 1, 2, 1, 4}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << c.outW << "x" << c.outH
                                        << " in " << c.bands << " bands");
        std::vector<uint32_t> from(static_cast<size_t>(c.w) * c.h);
        // Extremes side by side: white next to black, each lane its own pattern.
        for (size_t i = 0; i < from.size(); ++i)
            from[i] = (i % 2 ? 0xFF00FF00u : 0x00FF00FFu) ^ static_cast<uint32_t>(i * 0x1F3D5B79u);
        std::vector<uint32_t> to(static_cast<size_t>(c.outW) * c.outH, 0xDEADBEEFu);
        DoubleSize::Stretch(from.data(), c.w, c.h, to.data(), c.outW, c.outH, c.bands);
        int worst = 0;
        for (int y = 0; y < c.outH; ++y)
            for (int x = 0; x < c.outW; ++x)
                for (int lane = 0; lane < 4; ++lane) {
                    const double want = Expected(from, c.w, c.h, x, y, lane);
                    const int got = Lane(to[static_cast<size_t>(y) * c.outW + x], lane);
                    worst = std::max(worst, static_cast<int>(std::abs(got - want) + 0.5));
                }
        EXPECT_LE(worst, 2);
    }
}

// The bands come back in order on the calling thread, together covering
// every row once, each already whole when reported (it is sent on at once
// while the others are still being worked on).
TEST(DoubleSize, EachBandIsReportedInOrderOnceItsRowsAreWritten) {
    struct Case {
        int w, h, bands;
    };
    for (const Case c : {Case{9, 6, 1}, Case{9, 6, 3}, Case{40, 30, 8}, Case{4, 6, 20}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.bands << " bands");
        const int outW = 2 * c.w, outH = 2 * c.h;
        std::vector<uint32_t> from(static_cast<size_t>(c.w) * c.h);
        for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint32_t>(i * 2654435761u);
        std::vector<uint32_t> want(static_cast<size_t>(outW) * outH);
        DoubleSize::Stretch(from.data(), c.w, c.h, want.data(), outW, outH);
        std::vector<uint32_t> to(want.size(), 0xDEADBEEFu);
        const std::thread::id caller = std::this_thread::get_id();
        int next = 0, reports = 0;
        DoubleSize::Stretch(from.data(), c.w, c.h, to.data(), outW, outH, c.bands,
                            [&](int firstRow, int endRow) {
                                ++reports;
                                EXPECT_EQ(std::this_thread::get_id(), caller);
                                EXPECT_EQ(firstRow, next);
                                EXPECT_LT(firstRow, endRow);
                                next = endRow;
                                const size_t a = static_cast<size_t>(firstRow) * outW;
                                const size_t b = static_cast<size_t>(endRow) * outW;
                                EXPECT_TRUE(std::equal(to.begin() + a, to.begin() + b,
                                                       want.begin() + a));
                            });
        EXPECT_EQ(next, outH);
        EXPECT_EQ(reports, std::min(c.bands, outH));
        EXPECT_EQ(to, want);
    }
}

TEST(DoubleSize, APlainPictureStaysPlain) {
    std::vector<uint32_t> from(3 * 2, 0xFF3080C0u), to(6 * 4);
    DoubleSize::Stretch(from.data(), 3, 2, to.data(), 6, 4);
    for (uint32_t p : to) EXPECT_EQ(p, 0xFF3080C0u);
}

}  // namespace
