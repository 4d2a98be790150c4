#pragma once
// A directed link from a side of one cell to a side of another: a "normal" portal carries
// chips, a "belt" portal a conveyor belt; other type texts are kept as they come. Pooled:
// Make takes a portal from the class's free list, dispose puts it back, after which the
// former holder must not use it.

#include <cstdint>
#include <string>

namespace match3 {

class Side;

class Portal {
public:
    static constexpr const char* TYPE_NORMAL = "normal";
    static constexpr const char* TYPE_BELT = "belt";

    static Portal* Make(std::string type, int32_t sourceRow, int32_t sourceColumn,
                        int32_t targetRow, int32_t targetColumn, const Side& sourceSide,
                        const Side& targetSide);
    void dispose();

    std::string type;
    int32_t sourceRow = 0;
    int32_t sourceColumn = 0;
    // The side across which chips or the belt leave the source cell.
    const Side* sourceSide = nullptr;
    int32_t targetRow = 0;
    int32_t targetColumn = 0;
    // The side across which they enter the target cell.
    const Side* targetSide = nullptr;
};

}  // namespace match3
