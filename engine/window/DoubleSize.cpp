#include "engine/window/DoubleSize.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace Engine {

namespace {

// The mean of four bytes side by side, rounded up, without unpacking them.
inline uint32_t Mean(uint32_t a, uint32_t b) {
    return (a | b) - (((a ^ b) >> 1) & 0x7F7F7F7Fu);
}

// Three parts `near` to one part `far`.
inline uint32_t Mostly(uint32_t near, uint32_t far) {
    return Mean(near, Mean(near, far));
}

// Output rows `firstRow` to `endRow` (past it) of the stretch.
void StretchRows(const uint32_t* from, int fromWidth, int fromHeight, uint32_t* to, int width,
                 int firstRow, int endRow) {
    // The source row blended with its neighbour, with one more pixel
    // repeated at each end, so that the loops below need no edge tests (and
    // the compiler can run them several pixels at a time).
    std::vector<uint32_t> padded(static_cast<size_t>(fromWidth) + 2);
    uint32_t* row = padded.data() + 1;
    const int lastRow = fromHeight - 1;
    const int pairs = std::min(width / 2, fromWidth);
    for (int y = firstRow; y < endRow; ++y) {
        // Output row y's centre lies a quarter of a source row before (even
        // y) or after (odd y) the centre of source row y / 2.
        const int near = std::min(y / 2, lastRow);
        const int far = std::clamp(y % 2 ? near + 1 : near - 1, 0, lastRow);
        const uint32_t* a = from + static_cast<size_t>(near) * fromWidth;
        const uint32_t* b = from + static_cast<size_t>(far) * fromWidth;
        for (int x = 0; x < fromWidth; ++x) row[x] = Mostly(a[x], b[x]);
        row[-1] = row[0];
        row[fromWidth] = row[fromWidth - 1];
        uint32_t* out = to + static_cast<size_t>(y) * width;
        for (int x = 0; x < pairs; ++x) {
            out[2 * x] = Mostly(row[x], row[x - 1]);
            out[2 * x + 1] = Mostly(row[x], row[x + 1]);
        }
        if (width > 2 * pairs) {
            // An odd width's last pixel, its source pixel's left quarter.
            const int x = std::min(pairs, fromWidth - 1);
            out[2 * pairs] = Mostly(row[x], row[x - 1]);
        }
    }
}

}  // namespace

void DoubleSize::Stretch(const uint32_t* from, int fromWidth, int fromHeight, uint32_t* to,
                         int width, int height, int bands) {
    if (fromWidth <= 0 || fromHeight <= 0 || width <= 0 || height <= 0) return;
    bands = std::clamp(bands, 1, height);
    // Rows apart read only the source: each band on a thread of its own, the
    // last on this one.
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(bands - 1));
    auto edge = [&](int band) {
        return static_cast<int>(static_cast<int64_t>(height) * band / bands);
    };
    for (int band = 0; band + 1 < bands; ++band)
        helpers.emplace_back(StretchRows, from, fromWidth, fromHeight, to, width, edge(band),
                             edge(band + 1));
    StretchRows(from, fromWidth, fromHeight, to, width, edge(bands - 1), height);
    for (std::thread& t : helpers) t.join();
}

}  // namespace Engine
