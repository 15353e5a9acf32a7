#include "engine/window/DoubleSize.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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

// A few threads started once and asleep between frames: starting them for
// every frame costs more than a band's work on a busy machine.
class Helpers {
public:
    static Helpers& Shared() {
        static Helpers helpers;
        return helpers;
    }

    int count() const { return static_cast<int>(threads_.size()); }

    // Runs work(0) .. work(jobs - 1) on the helpers, calling done(k) here for
    // each k in order once work(k) has returned.
    void Run(int jobs, const std::function<void(int)>& work, const std::function<void(int)>& done) {
        std::lock_guard<std::mutex> one(running_);  // one caller's jobs at a time
        std::unique_lock<std::mutex> lock(mutex_);
        work_ = &work;
        jobs_ = jobs;
        next_ = 0;
        finished_.assign(static_cast<size_t>(jobs), false);
        wake_.notify_all();
        for (int k = 0; k < jobs; ++k) {
            ended_.wait(lock, [&] { return finished_[static_cast<size_t>(k)]; });
            if (!done) continue;
            lock.unlock();
            done(k);
            lock.lock();
        }
        work_ = nullptr;
    }

private:
    Helpers() {
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Loop(); });
    }
    ~Helpers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || (work_ && next_ < jobs_); });
            if (stop_) return;
            const int k = next_++;
            const std::function<void(int)>& work = *work_;
            lock.unlock();
            work(k);
            lock.lock();
            finished_[static_cast<size_t>(k)] = true;
            ended_.notify_all();
        }
    }

    std::mutex running_, mutex_;
    std::condition_variable wake_, ended_;
    const std::function<void(int)>* work_ = nullptr;
    int jobs_ = 0, next_ = 0;
    std::vector<bool> finished_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

void DoubleSize::Stretch(const uint32_t* from, int fromWidth, int fromHeight, uint32_t* to,
                         int width, int height, int bands,
                         const std::function<void(int, int)>& done) {
    if (fromWidth <= 0 || fromHeight <= 0 || width <= 0 || height <= 0) return;
    bands = std::clamp(bands, 1, height);
    auto edge = [&](int band) {
        return static_cast<int>(static_cast<int64_t>(height) * band / bands);
    };
    if (bands == 1 || Helpers::Shared().count() == 1) {
        // Here, band by band (rows apart read only the source).
        for (int band = 0; band < bands; ++band) {
            StretchRows(from, fromWidth, fromHeight, to, width, edge(band), edge(band + 1));
            if (done) done(edge(band), edge(band + 1));
        }
        return;
    }
    Helpers::Shared().Run(
        bands,
        [&](int band) {
            StretchRows(from, fromWidth, fromHeight, to, width, edge(band), edge(band + 1));
        },
        [&](int band) {
            if (done) done(edge(band), edge(band + 1));
        });
}

}  // namespace Engine
