/*
 * Splits a byte buffer into cells in one forward pass, keeping its own position. A call that
 * returns a cell also consumes the comma after it but leaves a line break unread; the next call
 * takes that byte and returns none. So "a,b" and an LF give a, b, none.
 */
#include "serialize/CSVReader.h"

#include "utils/ByteArray.h"

namespace kestrel {
namespace {

constexpr char kLF = 10;
constexpr char kCR = 13;
constexpr char kComma = 44;
constexpr char kQuote = 34;

}  // namespace

CSVReader::CSVReader(const ByteArray& data) : data_(data), position_(data.position()) {}

bool CSVReader::isEOF() const {
    return position_ >= data_.length();
}

std::optional<std::string> CSVReader::readCell() {
    const std::string_view bytes = data_.view();
    if (position_ >= bytes.size())
        return std::nullopt;
    const char first = bytes[position_++];
    if (first == kLF || first == kCR)
        return std::nullopt;
    // This comma ends an empty cell, so ",a" gives an empty text, then a.
    if (first == kComma)
        return std::string();
    if (first == kQuote) {
        std::string cell;
        while (position_ < bytes.size()) {
            char c = bytes[position_++];
            if (c != kQuote) {
                cell += c;
            } else if (position_ < bytes.size() && bytes[position_] == kQuote) {
                cell += kQuote;
                ++position_;
            } else {
                break;
            }
        }
        // Text between the closing quote and the next comma or line break is dropped: "a"x,b gives
        // a, then b.
        while (position_ < bytes.size()) {
            char c = bytes[position_];
            if (c == kLF || c == kCR)
                break;
            ++position_;
            if (c == kComma)
                break;
        }
        return cell;
    }
    // The first byte is already consumed, so the cell starts one back.
    size_t start = position_ - 1;
    while (position_ < bytes.size()) {
        char c = bytes[position_];
        if (c == kComma || c == kLF || c == kCR)
            break;
        ++position_;
    }
    std::string cell(bytes.substr(start, position_ - start));
    if (position_ < bytes.size() && bytes[position_] == kComma)
        ++position_;
    return cell;
}

}  // namespace kestrel
