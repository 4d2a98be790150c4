// The CSV reader on arbitrary bytes. The table it reads, written by the CSV writer, must read
// back as the same table, empty cells included.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "serialize/CSVReader.h"
#include "serialize/CSVWriter.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

using Table = std::vector<std::vector<std::string>>;

// A missing cell ends a row, while an empty string is a cell of its own. A row of "a" and "" thus
// has two cells, and a row that ends at once is kept with none.
Table readTable(const ByteArray& bytes) {
    Table table;
    CSVReader reader(bytes);
    while (!reader.isEOF()) {
        std::vector<std::string> row;
        while (std::optional<std::string> cell = reader.readCell())
            row.push_back(std::move(*cell));
        table.push_back(std::move(row));
    }
    return table;
}

ByteArray writeTable(const Table& table) {
    ByteArray out;
    CSVWriter writer(out);
    for (const auto& row : table) {
        for (const std::string& cell : row)
            writer.writeCell(cell);
        writer.endLine();
    }
    // Writing leaves the position at the end, so without the rewind the reader would start at the
    // end of the data and find no rows.
    out.setPosition(0);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Table table;
    if (!fuzz::readsCleanly([&] { table = readTable(fuzz::bytesOf(data, size)); }))
        return 0;
    Table again;
    fuzz::mustSucceed("reading the written table", [&] { again = readTable(writeTable(table)); });
    // Compares rows and cells in full; the message gives only the row counts, which can be equal
    // when a cell differs.
    if (again != table)
        fuzz::fault(
            "the written table reads back differently",
            "rows " + std::to_string(table.size()) + " and " + std::to_string(again.size()));
    return 0;
}
