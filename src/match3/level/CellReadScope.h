#pragma once
// Runs the reading of one cell's content so that a level error raised by a kind reader, the
// range error of a tag index, or a kind's plain error names the cell: the error is raised
// again as the same class with the same code and "cell (row,column): " before its message.
// Other error classes (framework errors with codes of their own) pass through unchanged.

#include <cstdint>
#include <string>
#include <typeinfo>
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
        } catch (const kestrel::Error& e) {
            if (typeid(e) != typeid(kestrel::Error))
                throw;
            throw kestrel::Error(Prefix(row, column) + e.what());
        }
    }

    static std::string Prefix(int32_t row, int32_t column) {
        return "cell (" + std::to_string(row) + "," + std::to_string(column) + "): ";
    }
};

}  // namespace match3
