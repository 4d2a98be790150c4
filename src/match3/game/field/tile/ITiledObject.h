#pragma once
// An object that asks its cell's node of a tile renderer for the cell's tile: the node draws
// the cell at the highest level among the objects whose tile status is on.

#include <cstdint>

namespace match3 {

class ITiledObject {
public:
    virtual ~ITiledObject() = default;
    // The level the object wants its cell's tile drawn at.
    virtual int32_t getLevel() const = 0;
    // Whether the object holds its tile request now.
    virtual bool getTileStatus() const = 0;
};

}  // namespace match3
