#pragma once
// The building steps the sample and fixture levels share: a board of colourless regular chips
// and the pieces, tasks and plates put onto it.

#include <cstdint>
#include <memory>
#include <string_view>

namespace match3 {

class ChipType;
class CoverData;
class CoverType;
class Level;
class PlateType;
class Side;
class TileType;

namespace sample {

// size x size cells of colourless regular chips (the import colours them without a ready
// match), a generator above every column unless told otherwise, mode "tasks".
std::unique_ptr<Level> board(int32_t size, int32_t colors, int32_t moves, bool generators = true);
void task(Level& level, std::string_view id, int32_t count);
void chip(Level& level, int32_t row, int32_t column, const ChipType& kind);
void cover(Level& level, int32_t row, int32_t column, const CoverType& kind,
           CoverData* data = nullptr);
void tile(Level& level, int32_t row, int32_t column, const TileType& kind);
void plate(Level& level, int32_t row, int32_t column, const Side& side, const PlateType& kind);

}  // namespace sample
}  // namespace match3
