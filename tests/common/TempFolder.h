/*
 * Builds a path from the suite name, test name and process id, so parallel runs stay apart; it
 * clears leftovers but leaves creating the folder to the caller.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A fresh folder per test, removed afterwards.
inline std::filesystem::path MakeTempFolder() {
    // Null outside a running test, so call this from a test or its SetUp.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path p = std::filesystem::path(::testing::TempDir()) /
                              ("golf-" + std::string(info->test_suite_name()) + "-" + info->name() +
                               "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    return p;
}
