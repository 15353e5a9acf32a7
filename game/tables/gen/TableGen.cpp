// Turns one table data file (content/tables/*.tsv) into the C++ source of the
// table's compiled rows. Run by the build; the data file is the only copy.
//
//   tablegen <data.tsv> <out.cpp> <header> <namespace> <row type> <table class>
//
// The data file holds one worksheet row per line, cells separated by tabs.
// Lines whose first cell starts with "//" are comments, as in the worksheet.
// The first other line is the header row: each cell is a column's type word
// and name ("int id", "eNum[] stattype"). Cells are converted with the same
// rules as the feed refresh; bad numbers stop the build instead of becoming 0.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/tables/SheetCells.h"

namespace {

struct Column {
    std::string type;  // int, float, string, eNum, with "[]" for arrays
    std::string name;
};

struct Failure {
    std::string message;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            out.push_back(line.substr(start));
            return out;
        }
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\%03o", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string IntLiteral(const std::string& text, const std::string& where) {
    if (SheetCells::Trim(text).empty()) return "0";
    auto v = SheetCells::TryParseInt(text);
    if (!v) throw Failure{where + ": not an integer: '" + text + "'"};
    return std::to_string(*v);
}

std::string FloatLiteral(const std::string& text, const std::string& where) {
    if (SheetCells::Trim(text).empty()) return "0.0f";
    auto v = SheetCells::TryParseFloat(text);
    if (!v) throw Failure{where + ": not a number: '" + text + "'"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*v));
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

// The enumeration of a column is the row type's nested "e" + Name.
std::string EnumType(const std::string& rowType, const std::string& column) {
    std::string n = column;
    n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
    return rowType + "::e" + n;
}

std::string EnumLiteral(const std::string& enumType, const std::string& name) {
    // A value's number is accepted as well as its name.
    if (auto v = SheetCells::TryParseInt(name))
        return "static_cast<" + enumType + ">(" + std::to_string(*v) + ")";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            throw Failure{"not an enumeration value name: '" + name + "'"};
    return enumType + "::" + name;
}

std::string Cell(const Column& col, const std::string& rowType, const std::string& text,
                 const std::string& where) {
    const std::string& t = col.type;
    if (t == "int") return IntLiteral(text, where);
    if (t == "float") return FloatLiteral(text, where);
    if (t == "string") return Quote(SheetCells::ConvertString(text));
    if (t == "eNum") {
        std::string name = SheetCells::GetCamelCase(text);
        // An empty enumeration cell is the first value, none.
        return name.empty() ? EnumType(rowType, col.name) + "::none"
                            : EnumLiteral(EnumType(rowType, col.name), name);
    }
    std::string out = "{";
    auto add = [&](const std::string& s) {
        if (out.size() > 1) out += ", ";
        out += s;
    };
    if (t == "int[]" || t == "float[]" || t == "string[]") {
        std::string clean = SheetCells::CleanString(text);
        if (!clean.empty()) {
            for (const std::string& piece : SheetCells::Split(clean)) {
                if (t == "int[]")
                    add(IntLiteral(piece, where));
                else if (t == "float[]")
                    add(FloatLiteral(piece, where));
                else
                    add(Quote(piece));
            }
        }
    } else if (t == "eNum[]") {
        for (const std::string& piece : SheetCells::EnumPieces(text))
            add(EnumLiteral(EnumType(rowType, col.name), piece));
    } else {
        throw Failure{where + ": unknown column type '" + t + "'"};
    }
    return out + "}";
}

int Run(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: tablegen <data.tsv> <out.cpp> <header> <namespace> <row type> <table "
                     "class>\n";
        return 2;
    }
    const std::string input = argv[1], output = argv[2], header = argv[3], ns = argv[4],
                      rowType = argv[5], table = argv[6];
    std::ifstream in(input, std::ios::binary);
    if (!in) throw Failure{"cannot read " + input};

    std::vector<Column> columns;
    // Rows go into small functions of a few rows each: one function holding
    // hundreds of rows keeps the optimiser busy for minutes.
    constexpr int kRowsPerChunk = 8;
    std::ostringstream chunks;
    int rowCount = 0;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells = SplitTabs(line);
        if (cells[0].starts_with("//") || line.empty()) continue;
        std::string where = input + ":" + std::to_string(lineNo);
        if (columns.empty()) {
            for (const std::string& label : cells) {
                size_t space = label.find(' ');
                if (space == std::string::npos)
                    throw Failure{where + ": header cell '" + label + "' is not 'type name'"};
                columns.push_back({label.substr(0, space), label.substr(space + 1)});
            }
            continue;
        }
        if (cells.size() > columns.size()) throw Failure{where + ": more cells than columns"};
        cells.resize(columns.size());
        if (rowCount % kRowsPerChunk == 0) {
            if (rowCount) chunks << "}\n\n";
            // Built once at start: optimise for size, which also compiles fast.
            chunks << "[[gnu::noinline, gnu::cold]] void AddRows" << rowCount / kRowsPerChunk
                   << "(std::vector<" << rowType << ">& rows) {\n";
        }
        chunks << "    rows.push_back(" << rowType << "(";
        for (size_t k = 0; k < columns.size(); ++k) {
            if (k) chunks << ", ";
            chunks << Cell(columns[k], rowType, cells[k], where + " column " + columns[k].name);
        }
        chunks << "));\n";
        ++rowCount;
    }
    if (columns.empty()) throw Failure{input + ": no header row"};

    if (rowCount) chunks << "}\n";
    std::ostringstream calls;
    for (int c = 0; c * kRowsPerChunk < rowCount; ++c) calls << "    AddRows" << c << "(rows);\n";
    std::ostringstream labels;
    for (size_t k = 0; k < columns.size(); ++k)
        labels << (k ? ", " : "") << Quote(columns[k].type + " " + columns[k].name);

    std::ostringstream out;
    out << "// Generated by tablegen from "
        << input.substr(input.rfind("content/") == std::string::npos ? 0 : input.rfind("content/"))
        << "; edit the data file, not this one.\n"
        << "#include \"" << header << "\"\n\n"
        << "namespace " << ns << " {\n\n"
        << "namespace {\n\n"
        << chunks.str() << "\n}  // namespace\n\n"
        << "const std::vector<std::string>& " << table << "::DataLabels() {\n"
        << "    static const std::vector<std::string> labels = {" << labels.str() << "};\n"
        << "    return labels;\n}\n\n"
        << "int " << table << "::CompiledRowCount() { return " << rowCount << "; }\n\n"
        << "std::vector<" << rowType << "> " << table << "::CompiledRows() {\n"
        << "    std::vector<" << rowType << "> rows;\n"
        << "    rows.reserve(" << rowCount << ");\n"
        << calls.str() << "    return rows;\n}\n\n"
        << "}  // namespace " << ns << "\n";

    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) throw Failure{"cannot write " + output};
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Failure& f) {
        std::cerr << "tablegen: " << f.message << "\n";
        return 1;
    }
}
