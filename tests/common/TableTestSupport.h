#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class World;
}

namespace TableTest {

std::string ReadFile(const std::string& path);
// The data file of a table: content/tables/<name>.tsv.
std::string DataFile(const std::string& name);

// One worksheet cell: address ("B3") and text.
using Cell = std::pair<std::string, std::string>;
// The cells of a data file as the worksheet holds them (every non-empty cell,
// comment rows included), row 1 first.
std::vector<Cell> CellsFromTsv(const std::string& tsvText);
// The service's answer for those cells: a script text around the feed object.
std::string FeedText(const std::vector<Cell>& cells);
std::string FeedFromTsv(const std::string& tableName);

// Steps the World in real time until `done` or `seconds` have passed.
bool StepUntil(Engine::World& world, const std::function<bool()>& done, double seconds = 10.0);

}  // namespace TableTest
