#pragma once
// A named tile timer id, compared by identity. Its text form is "(event:" id ")".

#include <string>
#include <string_view>

namespace match3 {

class TileEventID {
public:
    explicit TileEventID(std::string_view id) : id(id) {}
    TileEventID(const TileEventID&) = delete;
    TileEventID& operator=(const TileEventID&) = delete;

    std::string toString() const { return "(event:" + id + ")"; }

    const std::string id;
};

}  // namespace match3
