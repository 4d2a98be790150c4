/*
 * Compares the text NumberText makes from doubles with the text ECMAScript gives them. Fixed cases
 * and a table read from disk hold the expected text and are put to both writers, the one the build
 * uses and the portable one. The shortcut for whole numbers is then tested at its limits, where
 * the portable writer serves as the reference. The last test covers appending to a string that
 * already has content.
 */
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
    // The rows sit on the edges of the format. Exponent form starts at 1e21 and below 1e-6, so
    // 1e20 still prints all 21 digits, and zero loses its sign. The sum 0.1 + 0.2 needs 17 digits
    // to read back as the same double.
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
    // The macro must be a string literal, as it is joined to the file name at compile time. If the
    // file does not open, the loop ends at once and the result is empty, which the caller has to
    // check.
    std::ifstream in(GEMVALE_TEST_DATA "/NumberTextTable.txt");
    std::vector<TableRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        TableRow row;
        std::istringstream fields(line);
        // Hex mode affects only the number; the text runs to the next white space. A line
        // "3ff0000000000000 1" gives the bits of 1.0 and the text "1".
        fields >> std::hex >> row.bits >> row.text;
        // Copies the bit pattern. A numeric conversion would turn 0x3ff0000000000000 into about
        // 4.6e18 instead of 1.0.
        std::memcpy(&row.value, &row.bits, sizeof row.value);
        rows.push_back(row);
    }
    return rows;
}

// Both writers, the one this build uses and the portable one, give the table's text for every
// double in it; a mismatch names the double's bits.
TEST(NumberTextTest, MatchesTheGeneratedTable) {
    const std::vector<TableRow> rows = readTable();
    // Without this floor a missing or cut table would pass, with few or no rows compared.
    ASSERT_GT(rows.size(), 20000u);
    int mismatches = 0;
    for (const TableRow& row : rows) {
        std::string native = kestrel::NumberText::format(row.value);
        std::string portable = kestrel::NumberText::formatPortable(row.value);
        if (native == row.text && portable == row.text)
            continue;
        // Only the first 20 mismatches are printed, but counting goes on so that the last check
        // reports the full number.
        if (++mismatches <= 20)
            ADD_FAILURE() << std::hex << row.bits << ": expected " << row.text << ", writer "
                          << native << ", portable " << portable;
    }
    EXPECT_EQ(mismatches, 0);
}

// Whole numbers up to 2^53 in magnitude print their digits directly; every other value takes
// the shortest-digits rule. Both sides of each edge give the text of that rule (the portable
// writer, which has no such shortcut) and of ECMAScript, and writeWhole takes exactly the
// whole numbers in range.
TEST(NumberTextTest, WholeNumberPathMatchesTheGeneralRule) {
    const double twoTo53 = 9007199254740992.0;
    // The 2^60 row shows why the shortcut must stop: its exact digits are 1152921504606846976,
    // while the shortest digits that read back are 1152921504606847, filled up with zeros. From
    // 2^53 on doubles lie 2 apart, so twoTo53 + 2 is the first value outside the range.
    const struct {
        double value;
        const char* text;
        bool whole;
    } cases[] = {
        {0, "0", true},
        {-0.0, "0", true},
        {1, "1", true},
        {-1, "-1", true},
        {9, "9", true},
        {10, "10", true},
        {99, "99", true},
        {100, "100", true},
        {-100, "-100", true},
        {99999, "99999", true},
        {100000, "100000", true},
        {4294967295.0, "4294967295", true},
        {4294967296.0, "4294967296", true},
        {-4294967296.0, "-4294967296", true},
        {1767139200, "1767139200", true},
        {1e15, "1000000000000000", true},
        {twoTo53 - 1, "9007199254740991", true},
        {twoTo53, "9007199254740992", true},
        {-twoTo53, "-9007199254740992", true},
        {twoTo53 + 2, "9007199254740994", false},
        {-(twoTo53 + 2), "-9007199254740994", false},
        {1152921504606846976.0, "1152921504606847000", false},  // 2^60
        {1e20, "100000000000000000000", false},
        {1e21, "1e+21", false},
        {-1e21, "-1e+21", false},
        {1e300, "1e+300", false},
        {0.1, "0.1", false},
        {-0.5, "-0.5", false},
        {1.5, "1.5", false},
        {4503599627370495.5, "4503599627370495.5", false},
        {1e-7, "1e-7", false},
        {5e-324, "5e-324", false},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308", false},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", false},
        {std::numeric_limits<double>::infinity(), "Infinity", false},
        {-std::numeric_limits<double>::infinity(), "-Infinity", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kestrel::NumberText::formatPortable(c.value), c.text) << c.text;
        EXPECT_EQ(kestrel::NumberText::format(c.value), c.text) << c.text;
        char room[kestrel::NumberText::MAX_CHARS];
        // A null result means the value was refused. Otherwise the result points past the last
        // character, and the text is taken between the two pointers, with no terminator needed.
        char* end = kestrel::NumberText::writeWhole(room, c.value);
        EXPECT_EQ(end != nullptr, c.whole) << c.text;
        if (end) {
            EXPECT_EQ(std::string(room, end), c.text);
        }
        end = kestrel::NumberText::write(room, c.value);
        EXPECT_EQ(std::string(room, end), c.text);
    }
}

// Every count of digits of the whole-number path, at its edges, against the general rule.
TEST(NumberTextTest, WholeNumbersOfEveryLength) {
    // Powers of ten up to 1e16 are exact doubles, so the repeated multiplication does not drift.
    // Edge 100 tries 99, 100, 101, 200 and 899 with both signs; edge 1 also gives -0.0.
    for (double edge = 1; edge <= 1e16; edge *= 10)
        for (double value : {edge - 1, edge, edge + 1, 2 * edge, 9 * edge - 1})
            for (double sign : {1.0, -1.0}) {
                const double v = sign * value;
                // Beyond 2^53 the shortcut no longer applies. That skips all the values of edge
                // 1e16, so the longest numbers compared have 16 digits.
                if (std::fabs(v) > 9007199254740992.0)
                    continue;
                EXPECT_EQ(kestrel::NumberText::format(v), kestrel::NumberText::formatPortable(v))
                    << v;
            }
}

TEST(NumberTextTest, AppendAddsToWhatIsThere) {
    std::string out = "x=";
    kestrel::NumberText::append(out, 0.1);
    kestrel::NumberText::appendPortable(out, -2.5e-7);
    EXPECT_EQ(out, "x=0.1-2.5e-7");
}

}  // namespace
