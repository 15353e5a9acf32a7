// Cold start of the golf program as a player starts it: from the process
// start to its first frame's picture complete on disk (the picture is renamed
// into place once written, so its arrival in the folder is the moment), for
// the practice range, the default start (the main menu) and a game against
// the computer. Each run is a new process; the first, untimed, warms the
// file cache and the driver's shader cache as any earlier start would have.
// GOLF_COLD_START_PROGRAM names another build of the program to time (say,
// an earlier one, run in turns with this one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 100;

struct Run {
    double toPicture = 0;  // ms
    double toExit = 0;     // ms
    double cpu = 0;        // ms of processor time, every thread, user and system
    std::string error;
};

// Waits for `name` to appear in the folder watched by `watch` until `deadline`.
bool AwaitFile(int watch, const std::string& name, Clock::time_point deadline) {
    alignas(inotify_event) char buffer[4096];
    while (Clock::now() < deadline) {
        pollfd p{watch, POLLIN, 0};
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (poll(&p, 1, left > 0 ? left : 0) <= 0) return false;
        ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len > 0 && name == e->name) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    return false;
}

const char* Program() {
    const char* other = std::getenv("GOLF_COLD_START_PROGRAM");
    return other && *other ? other : GOLF_PROGRAM;
}

Run Start(const std::vector<std::string>& extra, const fs::path& folder) {
    Run run;
    const fs::path picture = folder / "frame1.png";
    std::error_code ec;
    fs::remove(picture, ec);
    std::vector<std::string> words = {
        Program(), "--screenshot", picture.string(),          "--frames",
        "1",       "--data",       (folder / "data").string()};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        run.error = "no inotify watch";
        if (watch >= 0) close(watch);
        return run;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, Program(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        run.error = std::string("cannot start golf: ") + std::strerror(spawned);
        close(watch);
        return run;
    }
    bool arrived = AwaitFile(watch, picture.filename().string(), start + std::chrono::seconds(30));
    const auto pictured = Clock::now();
    close(watch);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto exited = Clock::now();
    if (!arrived || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(picture)) {
        run.error = "golf wrote no picture of its first frame";
        return run;
    }
    run.toPicture = std::chrono::duration<double, std::milli>(pictured - start).count();
    run.toExit = std::chrono::duration<double, std::milli>(exited - start).count();
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    run.cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
    return run;
}

// "ms" is the mean time to the picture, "fastest" and "slowest" its range,
// "median" its middle (on a busy machine steadier than the mean), "vsGoal"
// the mean over the 100 ms goal, "toExit" the mean time until the process
// has ended, "cpu" its processor time to the end (on a machine busy with
// other work the steadier figure).
void ColdStart(benchmark::State& state, std::vector<std::string> extra) {
    const fs::path folder =
        fs::temp_directory_path() / ("golf-cold-start-" + std::to_string(getpid()));
    fs::create_directories(folder);
    Run warm = Start(extra, folder);
    if (!warm.error.empty()) {
        state.SkipWithError(warm.error.c_str());
        fs::remove_all(folder);
        return;
    }
    double picture = 0, exit = 0, cpu = 0, fastest = 0, slowest = 0;
    std::vector<double> times;
    int runs = 0;
    for (auto _ : state) {
        Run run = Start(extra, folder);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.toPicture / 1000.0);
        picture += run.toPicture;
        times.push_back(run.toPicture);
        fastest = runs == 0 ? run.toPicture : std::min(fastest, run.toPicture);
        slowest = std::max(slowest, run.toPicture);
        exit += run.toExit;
        cpu += run.cpu;
        ++runs;
    }
    if (runs > 0) {
        state.counters["ms"] = picture / runs;
        state.counters["fastest"] = fastest;
        state.counters["slowest"] = slowest;
        std::sort(times.begin(), times.end());
        const size_t middle = times.size() / 2;
        state.counters["median"] =
            times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
        state.counters["vsGoal"] = picture / runs / kGoalMs;
        state.counters["toExit"] = exit / runs;
        state.counters["cpu"] = cpu / runs;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

BENCHMARK_CAPTURE(ColdStart, practice, std::vector<std::string>{"--practice"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(ColdStart, mainMenu, std::vector<std::string>{})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(ColdStart, computerGame, std::vector<std::string>{"--course", "MiddleWater"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
