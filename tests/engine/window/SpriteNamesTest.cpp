/*
 * Gathers the sprite names used by the game's sources, layouts and tables, and checks that the
 * atlas index has a picture for each. The sources are searched as plain text with two patterns,
 * the tables by their picture column, and both give sets, so a name used often is looked up once
 * per set. A second test feeds ReadIndex small broken indexes and checks what its error says.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/window/SpriteAtlas.h"

using namespace Engine;

namespace {

// Without the variable, paths start from the working directory, so the tests must then be run from
// the source root.
std::filesystem::path Source() {
    const char* root = std::getenv("GOLF_SOURCE_DIR");
    return root ? root : ".";
}

// A file that cannot be opened reads as an empty string, which yields no names.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sprite names in the game's code and layouts: string literals given to an
// image's sprite or shaped like a picture name.
std::set<std::string> SpriteNamesInCode() {
    // Takes any name that follows an equals sign, whatever its shape. Layouts in JSON have a colon
    // there, so their names are found by the second pattern alone.
    static const std::regex assigned(R"(sprite\s*=\s*"([^"]+)\")");
    // The whole literal must fit: "img_ring" is taken, "img_ring.png" is not. The pattern itself
    // holds a bracket followed by a quote, which would end a plain raw string, hence the re
    // delimiter.
    static const std::regex shaped(
        R"re("((?:img|popup|btn|panel|frame|badge|flag|profile|box|card)_[A-Za-z0-9_]+)")re");
    std::set<std::string> names;
    for (const char* folder : {"game", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Source() / folder)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            std::string text = ReadAll(entry.path());
            for (const std::regex* re : {&assigned, &shaped})
                for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it)
                    names.insert((*it)[1].str());
        }
    }
    return names;
}

// The pictures of every item and bundle row: the `imagename` column of the tables.
std::set<std::string> SpriteNamesInTables() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Source() / "content" / "tables")) {
        if (entry.path().extension() != ".tsv") continue;
        std::ifstream in(entry.path());
        std::string line;
        // Stays -1 until the header, the first line that is not a // comment, has been read; later
        // lines are rows.
        int column = -1;
        while (std::getline(in, line)) {
            if (line.rfind("//", 0) == 0) continue;
            std::vector<std::string> cells;
            std::stringstream row(line);
            for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
            if (column < 0) {
                // The heading need only end in imagename, so a prefix before it is allowed. The
                // length check keeps the subtraction from wrapping round on shorter cells.
                for (size_t i = 0; i < cells.size(); ++i)
                    if (cells[i].size() >= 9 && cells[i].substr(cells[i].size() - 9) == "imagename")
                        column = static_cast<int>(i);
                if (column < 0) break;  // a table without pictures
                continue;
            }
            // getline gives no cell after a last tab, so a row whose final picture is blank comes
            // out shorter than the header.
            if (column >= static_cast<int>(cells.size())) continue;
            // Array cells list several pictures; "null", "NONE" and "None" name none.
            std::stringstream pictures(cells[column]);
            for (std::string name; std::getline(pictures, name, ',');)
                if (!name.empty() && name != "NONE" && name != "None" && name != "null")
                    names.insert(name);
        }
    }
    return names;
}

TEST(SpriteNames, EveryPictureTheGameNamesIsInTheAtlas) {
    std::string picture, error;
    int width = 0, height = 0;
    std::unordered_map<std::string, SpriteAtlas::Entry> atlas;
    ASSERT_TRUE(SpriteAtlas::ReadIndex(GOLF_SPRITE_ATLAS, picture, width, height, atlas, error))
        << error;
    std::set<std::string> code = SpriteNamesInCode(), tables = SpriteNamesInTables();
    // The scan itself works: names known to be used are found.
    EXPECT_TRUE(code.count("img_ring") && code.count("popup_panel"));
    // Without these checks a scan that found nothing would let the loop below pass.
    EXPECT_TRUE(tables.count("Coin") && tables.count("GolfBall"));
    for (const std::set<std::string>* names : {&code, &tables})
        for (const std::string& name : *names)
            EXPECT_TRUE(atlas.count(name)) << "no picture for the sprite \"" << name << "\"";
}

TEST(SpriteNames, ADamagedIndexIsRefusedWithItsLine) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("atlas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"", "is empty"},
        {"picture ../x.png 64 64\n", "does not start with its picture"},
        {"picture a.png 0 64\n", "does not start with its picture"},
        {"picture a.png 64 64\nball 0 0 65 10\n", "line 2 is damaged"},
        {"picture a.png 64 64\nball -1 0 4 4\n", "line 2 is damaged"},
        {"picture a.png 64 64\nball 0 0 4\n", "line 2 is damaged"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before ReadIndex opens it.
        std::ofstream(file) << c.text;
        std::string picture, error;
        int w = 0, h = 0;
        std::unordered_map<std::string, SpriteAtlas::Entry> entries;
        EXPECT_FALSE(SpriteAtlas::ReadIndex(file, picture, w, h, entries, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::filesystem::remove(file);
}

}  // namespace
