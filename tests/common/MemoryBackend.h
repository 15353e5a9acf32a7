#pragma once
// A back-end service on the game's seed, its player data in memory, started.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/backend/BackendService.h"
#include "tests/common/SourceTree.h"

inline std::shared_ptr<Services::BackendService> StartedMemoryBackend() {
    Services::BackendServiceSettings s;
    s.dataFile = ":memory:";
    s.contentFolder = (SourceContent() / "backend").string();
    auto made = std::make_shared<Services::BackendService>(s);
    std::string error;
    EXPECT_TRUE(made->Start(&error)) << error;
    return made;
}
