#pragma once
// An object that a tileset renderer's cell node counts: the node draws its cell at the highest
// level among the objects of the cell whose tile status is on.

#include <cstdint>

namespace match3 {

class ITiledObject {
public:
    virtual ~ITiledObject() = default;
    // The level at which the object wants its cell's tile drawn.
    virtual int32_t getLevel() const = 0;
    // Whether the object holds its tile request now.
    virtual bool getTileStatus() const = 0;
};

}  // namespace match3
