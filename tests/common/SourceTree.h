#pragma once
#include <cstdlib>
#include <filesystem>

// The source tree the tests read their content from (ctest sets GOLF_SOURCE_DIR;
// a test run by hand from the source root finds it too).
inline std::filesystem::path SourceRoot() {
    const char* root = std::getenv("GOLF_SOURCE_DIR");
    return root ? root : ".";
}

// The source tree's content folder.
inline std::filesystem::path SourceContent() {
    return SourceRoot() / "content";
}
