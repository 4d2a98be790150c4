/*
 * Checks the CSV reader against literal inputs, the writer against its exact output, and both
 * together in a round trip. Reading goes cell by cell: readCell gives no value at the end of a row
 * or of the data, and isEOF tells the two apart. Writing mirrors this, with writeCell adding cells
 * and endLine closing the row. In the round trip both work on one ByteArray, so its position has
 * to go back to 0 in between.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "serialize/CSVReader.h"
#include "serialize/CSVWriter.h"
#include "utils/ByteArray.h"

using kestrel::ByteArray;
using kestrel::CSVReader;
using kestrel::CSVWriter;

namespace {

// Every readCell result up to the end of the data; none is shown as "<none>".
std::vector<std::string> calls(const std::string& text) {
    ByteArray data = ByteArray::fromString(text);
    CSVReader reader(data);
    std::vector<std::string> out;
    while (!reader.isEOF()) {
        auto cell = reader.readCell();
        out.push_back(cell ? *cell : "<none>");
    }
    // One more read past the end must still give nothing, so for empty text this entry is the
    // whole list.
    out.push_back(reader.readCell() ? "<cell after the end>" : "<none>");
    return out;
}

TEST(CSVReader, Cells) {
    using V = std::vector<std::string>;
    const std::vector<std::pair<std::string, V>> cases = {
        {"a,,b\n", {"a", "", "b", "<none>", "<none>"}},
        {",b", {"", "b", "<none>"}},
        {"\"x\"\"y\"", {"x\"y", "<none>"}},
        {"\"abc", {"abc", "<none>"}},                          // closing quote missing
        {"a,b,\nc", {"a", "b", "<none>", "c", "<none>"}},      // no empty cell before LF
        {"a\r\nb", {"a", "<none>", "<none>", "b", "<none>"}},  // CR LF: row end, empty row
        {"\"q\"junk,next", {"q", "next", "<none>"}},
        {"\"a,b\nc\"\nd", {"a,b\nc", "<none>", "d", "<none>"}},
        {"x\"y,\"\"", {"x\"y", "", "<none>"}},
        {"\xC3\xA9,\xC3\xBC\r", {"\xC3\xA9", "\xC3\xBC", "<none>", "<none>"}},
        {"", {"<none>"}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(calls(text), expected) << text;
}

TEST(CSVReader, StartsAtTheBufferPosition) {
    ByteArray data = ByteArray::fromString("skip\nx,y");
    // Byte 5 is the x, just after "skip" and its LF.
    data.setPosition(5);
    CSVReader reader(data);
    EXPECT_EQ(reader.readCell(), "x");
    EXPECT_EQ(reader.readCell(), "y");
    EXPECT_EQ(reader.readCell(), std::nullopt);
    // Two cells were read, yet the buffer's own position has not moved.
    EXPECT_EQ(data.position(), 5u);
}

TEST(CSVWriter, QuotesOnlyWhatNeedsIt) {
    ByteArray out;
    CSVWriter writer(out);
    writer.writeCell("plain");
    writer.writeCell("a,b");
    writer.writeCell("say \"hi\"");
    writer.writeCell(std::nullopt);
    writer.writeCell("line\nbreak");
    writer.writeCell("cr\r");
    writer.endLine();
    writer.writeCell("");
    writer.writeCell("\xC3\xA9");
    writer.endLine();
    // An empty cell that ends a row is written as two quotes, because the reader reports no cell
    // between a comma and LF.
    writer.writeCell("a");
    writer.writeCell(std::nullopt);
    writer.endLine();
    writer.endLine();
    EXPECT_EQ(out.toString(),
              "plain,\"a,b\",\"say \"\"hi\"\"\",,\"line\nbreak\",\"cr\r\"\n,\xC3\xA9\na,\"\"\n\n");
}

TEST(CSV, RoundTrip) {
    const std::vector<std::vector<std::string>> rows = {
        {"id", "text", "note"},
        {"1", "comma, inside", "\"quoted\""},
        {"2", "", "multi\nline\r\nvalue"},
        {"3", "\xE2\x82\xAC sign", "x\"y"},
        {"a", ""},
        {""},
        {},
        {"", ""},
        {"", "b", ""},
        {"", "", "c"},
        {"\"\"", ""},
    };
    ByteArray out;
    CSVWriter writer(out);
    for (const auto& row : rows) {
        for (const auto& cell : row)
            writer.writeCell(cell);
        writer.endLine();
    }
    out.setPosition(0);
    CSVReader reader(out);
    std::vector<std::vector<std::string>> read;
    while (!reader.isEOF()) {
        std::vector<std::string> row;
        // An empty string is still a cell; only a missing value ends the row, so {""} and {} stay
        // different rows.
        while (auto cell = reader.readCell())
            row.push_back(*cell);
        read.push_back(row);
    }
    EXPECT_EQ(read, rows);
}

}  // namespace
