// What the game's command line takes and refuses before anything starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

int ExitOf(const std::string& args) {
    const std::string command = std::string("'") + GOLF_APP + "' " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A player's name is the back-end's display name: 1 to 25 characters, however many bytes.
TEST(CommandLine, ANameTakesWhatTheBackEndKeeps) {
    std::string japanese;
    for (int i = 0; i < 25; ++i) japanese += "あ";
    struct Case {
        std::string name;
        int exit;  // with --help after it: 0 once the name is taken
    } cases[] = {{"Alice", 0},
                 {std::string(25, 'a'), 0},
                 {japanese, 0},
                 {std::string(26, 'a'), 2},
                 {japanese + "あ", 2},
                 {"", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(ExitOf("--name '" + c.name + "' --help"), c.exit) << c.name;
}

}  // namespace
