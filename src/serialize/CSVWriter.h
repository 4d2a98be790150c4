#pragma once
// Writes comma-separated cells as UTF-8. A text holding a double quote, LF, CR or comma is
// written in double quotes with every double quote doubled; rows end with one LF. An empty
// last cell is written as "" (the reader takes a comma or nothing before the line break as
// no cell), so every row reads back with all its cells.

#include <cstddef>
#include <optional>
#include <string_view>

namespace kestrel {

class ByteArray;

class CSVWriter {
public:
    // Writes at the output's position; the output must outlive the writer.
    explicit CSVWriter(ByteArray& output);

    // A null text is written as an empty cell.
    void writeCell(std::optional<std::string_view> text);
    void endLine();

private:
    ByteArray& output_;
    size_t cell_ = 0;
    bool lastEmpty_ = false;  // the line's last cell so far is empty and written as nothing
};

}  // namespace kestrel
