#pragma once
// Level files of the shape an attacker would craft to stall a reader: one cell with `count`
// tag marks (and as many level tags), `count` level tags alone, or `count` waves. Tags carry
// no name and waves one name, so the archive's name dictionary stays small. Shared by the
// scaling test and the benchmark.

#include <cstdint>
#include <string_view>

#include "match3/level/Cell.h"
#include "match3/level/CellTag.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/Wave.h"
#include "utils/ByteArray.h"

namespace match3::crafted {

enum class Shape { Marks, Tags, Waves };

inline std::string_view nameOf(Shape shape) {
    switch (shape) {
        case Shape::Marks:
            return "marks";
        case Shape::Tags:
            return "tags";
        case Shape::Waves:
            return "waves";
    }
    return "";
}

// The compressed level file of the shape.
inline kestrel::ByteArray file(Shape shape, int32_t count) {
    Level level;
    level.reset();
    level.info.mode = &LevelMode::Tiles;
    Cell& cell = level.field.cells.getCell(0, 0);
    for (int32_t i = 0; i < count; ++i) {
        if (shape == Shape::Waves) {
            level.appendWave(Wave::Create("w"));
            continue;
        }
        CellTag* tag = CellTag::Make(std::nullopt);
        level.tags.add(tag);
        if (shape == Shape::Marks) {
            if (i % 2 == 0)
                cell.setTag(*tag);
            else
                cell.unsetTag(*tag);
        }
    }
    kestrel::ByteArray bytes;
    LevelWriter().saveBinary(level, bytes);
    bytes.setPosition(0);
    return bytes;
}

}  // namespace match3::crafted
