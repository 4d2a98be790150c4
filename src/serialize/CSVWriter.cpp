/*
 * Appends cells straight to the output, keeping only the cell count and whether the latest cell
 * was empty, which endLine uses to finish the row and then resets.
 */
#include "serialize/CSVWriter.h"

#include <string>

#include "utils/ByteArray.h"

namespace kestrel {

CSVWriter::CSVWriter(ByteArray& output) : output_(output) {}

void CSVWriter::writeCell(std::optional<std::string_view> text) {
    if (cell_++ > 0)
        output_.writeByte(',');
    lastEmpty_ = !text || text->empty();
    if (lastEmpty_)
        return;
    if (text->find_first_of("\"\n\r,") == std::string_view::npos) {
        output_.writeUTFBytes(*text);
        return;
    }
    std::string quoted = "\"";
    for (char c : *text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    output_.writeUTFBytes(quoted);
}

void CSVWriter::endLine() {
    // Cells a and empty give a,"" while a row without cells is a bare LF.
    if (lastEmpty_)
        output_.writeUTFBytes("\"\"");
    output_.writeByte('\n');
    cell_ = 0;
    lastEmpty_ = false;
}

}  // namespace kestrel
