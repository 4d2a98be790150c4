#pragma once
// Runs the reading of one cell's content so that an error raised by a kind reader names the
// cell: a level error gets the position as its cell field and is raised on unchanged; the
// range error of a tag index and a kind's plain error are raised again as CellError of their
// class, with their kind and message unchanged and the position beside them. Other error
// classes (framework errors with codes of their own) pass through unchanged.

#include <cstdint>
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
        const CellPosition position{row, column};
        try {
            std::forward<Read>(read)();
        } catch (LevelError& e) {
            if (!e.cell())
                e.setCell(position);
            throw;
        } catch (const kestrel::RangeError& e) {
            if (CellErrorPosition::Of(e))
                throw;
            throw CellError<kestrel::RangeError>(e, position);
        } catch (const kestrel::Error& e) {
            if (typeid(e) != typeid(kestrel::Error))
                throw;
            throw CellError<kestrel::Error>(e, position);
        }
    }
};

}  // namespace match3
