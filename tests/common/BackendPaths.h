#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "services/backend/BackendService.h"
#include "tests/common/SourceTree.h"

// The two ways a test reaches the back-end: the service in process, and the
// same service behind its HTTP server on 127.0.0.1. Suites written against it
// run unchanged through both.
namespace BackendPaths {

enum class Path { InProcess, Http };

inline std::string PathName(const testing::TestParamInfo<Path>& info) {
    return info.param == Path::InProcess ? "InProcess" : "Http";
}

// A data folder of one test's back-end, removed with it: the service's data
// file lives there, its title content comes from the source tree.
class DataFolder {
public:
    DataFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("golf-backend-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    void Use(Services::BackendServiceSettings& settings) const {
        settings.dataFile = (path_ / "backend.sqlite").string();
        settings.contentFolder = (SourceContent() / "backend").string();
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace BackendPaths
