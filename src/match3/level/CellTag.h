#pragma once
// A named cell tag of a level. Cells refer to tags by identity. Pooled: Make takes a tag
// from the class's free list, dispose puts it back, after which the former holder must not
// use it.

#include <optional>
#include <string>

namespace match3 {

class CellTag {
public:
    static CellTag* Make(std::optional<std::string> name);
    void dispose();

    std::optional<std::string> name;
};

}  // namespace match3
