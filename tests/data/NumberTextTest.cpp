#include "data/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(NumberTextTest, MatchesEcmaScriptNumberToString) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-42, "-42"},
        {2147483647, "2147483647"},
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e-7, "1e-7"},
        {1e-6, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.5, "0.5"},
        {123.456, "123.456"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kestrel::NumberText::format(c.value), c.text) << c.text;
        EXPECT_EQ(kestrel::NumberText::formatPortable(c.value), c.text) << c.text;
    }
}

struct TableRow {
    uint64_t bits;
    double value;
    std::string text;
};

// The table of tests/tools/number_text_golden.py: doubles given by their bits, with the text
// ECMAScript gives them.
std::vector<TableRow> readTable() {
    std::ifstream in(GEMVALE_TEST_DATA "/NumberTextTable.txt");
    std::vector<TableRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        TableRow row;
        std::istringstream fields(line);
        fields >> std::hex >> row.bits >> row.text;
        std::memcpy(&row.value, &row.bits, sizeof row.value);
        rows.push_back(row);
    }
    return rows;
}

// Both writers, the one this build uses and the portable one, give the table's text for every
// double in it; a mismatch names the double's bits.
TEST(NumberTextTest, MatchesTheGeneratedTable) {
    const std::vector<TableRow> rows = readTable();
    ASSERT_GT(rows.size(), 20000u);
    int mismatches = 0;
    for (const TableRow& row : rows) {
        std::string native = kestrel::NumberText::format(row.value);
        std::string portable = kestrel::NumberText::formatPortable(row.value);
        if (native == row.text && portable == row.text)
            continue;
        if (++mismatches <= 20)
            ADD_FAILURE() << std::hex << row.bits << ": expected " << row.text << ", writer "
                          << native << ", portable " << portable;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(NumberTextTest, AppendAddsToWhatIsThere) {
    std::string out = "x=";
    kestrel::NumberText::append(out, 0.1);
    kestrel::NumberText::appendPortable(out, -2.5e-7);
    EXPECT_EQ(out, "x=0.1-2.5e-7");
}

}  // namespace
