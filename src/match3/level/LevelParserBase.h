#pragma once
// What the conversions of older level files share: the one message per read that asks for
// the level to be saved again, the replacement of obsolete chip kinds, and the import of a
// cell-type generator of older files.

#include <cstdint>
#include <string_view>

#include "data/Value.h"

namespace match3 {

class Cell;
class ChipTemplate;
class LevelField;

class LevelParserBase {
public:
    static constexpr std::string_view SENDER = "level-parser";
    static constexpr std::string_view WARNING_PREFIX =
        "Should resave level, deprecated feature detected:\n\t";

    LevelParserBase() = default;
    LevelParserBase(const LevelParserBase&) = delete;
    LevelParserBase& operator=(const LevelParserBase&) = delete;
    virtual ~LevelParserBase() = default;

    // Logs the conversion message at warning level, the arguments filling its "$(name)"
    // placeholders, unless one was already logged in this read.
    void warning(std::string_view message, const kestrel::Value& args = kestrel::Value());

    // Puts a chip just read into the cell (taking ownership): a "fish" chip becomes the
    // "make_fishy" mutator, a "chocolate" chip a chocolate cover of level 0, any other chip
    // the cell's chip. `wave` marks wave cells and changes nothing.
    void sanitizeTemplate(Cell& cell, ChipTemplate* chip, bool wave);

protected:
    // Appends a generator at (row, column) on the top side to the field.
    void importDefaultGenerator(LevelField& field, int32_t row, int32_t column);
    // Starts a read: the next conversion message is logged again.
    void begin() { warned_ = false; }

private:
    bool warned_ = false;
};

}  // namespace match3
