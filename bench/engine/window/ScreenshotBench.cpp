// The end of a screenshot: the practice range's frame at the 1080x1920
// reference, drawn and waited for untimed, then read back and written as a
// PNG (SaveScreenshot); and the PNG written alone from the picture already
// read. "KB" is the file's size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/engine/window/PracticeCourse.h"
#include "engine/window/PngFile.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

fs::path Shot() {
    return fs::temp_directory_path() /
           ("golf-screenshot-bench-" + std::to_string(getpid()) + ".png");
}

// The practice range offscreen at the reference size, its first frame drawn.
struct PracticeFrame : PracticeCourse {
    PracticeFrame() : PracticeCourse(0) {
        window.Render();
        window.Finish();
    }
};

// Times `write(file, error)`, each after `before()` untimed, and says the
// file's size.
template <typename Before, typename Write>
void TimeWrites(benchmark::State& state, const Before& before, const Write& write) {
    for (auto _ : state) {
        state.PauseTiming();
        before();
        state.ResumeTiming();
        std::string error;
        if (!write(Shot(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ec;
    state.counters["KB"] = static_cast<double>(fs::file_size(Shot(), ec)) / 1024;
    fs::remove(Shot(), ec);
}

void BM_SaveScreenshot(benchmark::State& state) {
    PracticeFrame frame;
    if (!frame.ok) {
        state.SkipWithError("course did not load");
        return;
    }
    TimeWrites(
        state,
        [&] {
            frame.window.Render();
            frame.window.Finish();
        },
        [&](const fs::path& file, std::string& error) {
            return frame.window.SaveScreenshot(file, &error);
        });
}
BENCHMARK(BM_SaveScreenshot)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_WriteScreenshotPng(benchmark::State& state) {
    PngFile::Image image;
    {
        PracticeFrame frame;
        if (!frame.ok) {
            state.SkipWithError("course did not load");
            return;
        }
        image = *frame.window.ReadPixels();
        image.opaque = true;
    }
    TimeWrites(
        state, [] {},
        [&](const fs::path& file, std::string& error) {
            return PngFile::Write(file, image, &error);
        });
}
BENCHMARK(BM_WriteScreenshotPng)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
