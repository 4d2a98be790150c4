#pragma once
// Writes comma-separated cells as UTF-8. A text holding a double quote, LF, CR or comma is
// written in double quotes with every double quote doubled; rows end with one LF.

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
};

}  // namespace kestrel
