/*
 * Runs each fuzz target over the files of its own corpus folder as an ordinary parameterised test.
 * A broken promise inside a target aborts the whole test process instead of failing one case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace {

class FuzzCorpus : public ::testing::TestWithParam<GolfFuzz::Target> {};

// Every input a fuzz target keeps in the repository, replayed on each test run:
// the seeds and each input that once found a fault.
TEST_P(FuzzCorpus, EveryInputIsHandledSafely) {
    const GolfFuzz::Target& target = GetParam();
    std::filesystem::path dir = GolfFuzz::SourceDir() / "fuzz" / "corpus" / target.name;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no set order; sorting makes each run replay the files in the same
    // sequence.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.filename().string());
        target.one(bytes.data(), bytes.size());
    }
    // Keeps an empty or nearly empty folder from passing without having tested much.
    EXPECT_GE(files.size(), 3u);
}

// The target's name becomes the test's suffix, so it must be unique and hold only characters that
// gtest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::ValuesIn(GolfFuzz::Targets().begin(),
                                             GolfFuzz::Targets().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
