#pragma once
// Reads comma-separated cells from UTF-8 bytes, one cell per call. A cell in double quotes
// may hold commas, line breaks and doubled quotes; malformed quoting yields whatever text the
// rules give, never an error. A row ends at LF or CR (so CR LF reads as a row end followed by
// an empty row).

#include <cstddef>
#include <optional>
#include <string>

namespace kestrel {

class ByteArray;

class CSVReader {
public:
    // Reading starts at the buffer's position; the buffer itself is not moved and must
    // outlive the reader.
    explicit CSVReader(const ByteArray& data);

    // The next cell of the current row, or none when the row or the data has ended.
    std::optional<std::string> readCell();
    bool isEOF() const;

private:
    const ByteArray& data_;
    size_t position_;
};

}  // namespace kestrel
