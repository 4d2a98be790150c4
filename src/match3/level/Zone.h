#pragma once
// A named rectangle of cells that level scripts refer to; bounds inclusive and kept as
// given (the engine's zone orders them). Pooled: Make takes a zone from the class's free
// list, dispose puts it back, after which the former holder must not use it.

#include <cstdint>
#include <optional>
#include <string>

namespace match3 {

class Zone {
public:
    static Zone* Make(std::optional<std::string> name, int32_t minRow, int32_t minColumn,
                      int32_t maxRow, int32_t maxColumn);
    void dispose();

    // None when the file gave no name.
    std::optional<std::string> name;
    int32_t minRow = 0;
    int32_t minColumn = 0;
    int32_t maxRow = 0;
    int32_t maxColumn = 0;
};

}  // namespace match3
