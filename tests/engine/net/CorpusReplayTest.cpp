#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/engine/net/fuzz/NetFuzzTarget.h"

namespace {

// Every input the fuzzer found worth keeping, replayed on each test run.
TEST(NetFuzzCorpus, EveryInputIsHandledSafely) {
    const char* root = std::getenv("GOLF_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "GOLF_SOURCE_DIR is not set";
    std::filesystem::path dir = std::filesystem::path(root) / "tests/engine/net/corpus";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        NetTest::NetFuzzOne(bytes.data(), bytes.size());
        ++count;
    }
    EXPECT_GT(count, 10u);
}

}  // namespace
