#pragma once
#include <functional>
#include <string>

// Result codes of every table and table group operation.
namespace SheetResult {
constexpr int Success = 1;
constexpr int TimeOut = -1;  // download time-out, or no cache file
constexpr int NoCache = -1;
constexpr int Error = -2;  // download, parse or write error
}  // namespace SheetResult

// Completion of a table operation: the caller's name and a result code.
using SheetCallback = std::function<void(const std::string& name, int result)>;
