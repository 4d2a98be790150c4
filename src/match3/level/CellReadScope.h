#pragma once
// Runs the reading of one cell's content so that a level error raised by a kind reader, or
// the range error of a tag index, names the cell: the error is raised again as the same
// class with the same code and "cell (row,column): " before its message.

#include <cstdint>
#include <string>
#include <utility>

#include "error/Error.h"
#include "match3/level/LevelErrors.h"

namespace match3 {

class CellReadScope {
public:
    CellReadScope() = delete;

    template <class Read>
    static void Run(int32_t row, int32_t column, Read&& read) {
        try {
            std::forward<Read>(read)();
        } catch (const LevelParseError& e) {
            throw LevelParseError(e.code(), Prefix(row, column) + e.what());
        } catch (const LevelDataError& e) {
            throw LevelDataError(e.code(), Prefix(row, column) + e.what());
        } catch (const kestrel::RangeError& e) {
            throw kestrel::RangeError(Prefix(row, column) + e.what());
        }
    }

    static std::string Prefix(int32_t row, int32_t column) {
        return "cell (" + std::to_string(row) + "," + std::to_string(column) + "): ";
    }
};

}  // namespace match3
