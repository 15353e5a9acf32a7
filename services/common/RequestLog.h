#pragma once
#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace Services {

// What a desktop stand-in was asked, line by line, for tests to read; each line also goes
// to its World's log. Only the latest lines are kept, so a long session stays small.
class RequestLog {
public:
    explicit RequestLog(Engine::World& world, std::string service)
        : world_(world), service_(std::move(service)) {}
    void Add(const std::string& line);
    bool Asked(const std::string& line) const;
    static constexpr size_t MaxLines = 256;
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    Engine::World& world_;
    std::string service_;
    std::vector<std::string> lines_;
};

}  // namespace Services
