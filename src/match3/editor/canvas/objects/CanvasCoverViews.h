#pragma once
// The view of one cover, chosen by the cover's kind: its level, colour, direction, counts and
// data turned into symbol names, child symbols, numbers and offsets. Every view is laid out in
// the game's frame of 114 pixels per cell, with the origin at the centre of the anchor cell and
// y growing downward; the cover view that holds it scales it to the canvas. A piece of several
// cells is drawn entirely from its anchor: two-by-two pieces from their top-left cell, the large
// jewel box from its centre cell, the nest from its left or top cell, the drill from its body.

#include <array>

#include "display/tree/DisplayObject.h"

namespace match3 {

class CanvasField;
class CoverTemplate;

class CanvasCoverViews {
public:
    struct Offset {
        double x, y;
    };

    // The places of the four cats of a basket, slots 0 to 3.
    static constexpr std::array<Offset, 4> CatOffsets{{{-20, -50}, {25, -50}, {-20, -5}, {25, -5}}};
    // In a frame of 228 pixels per cell: the reference point, then the eight lights.
    static constexpr std::array<Offset, 9> BoomberryPoints{{{315, 1028},
                                                            {204, 908},
                                                            {429, 908},
                                                            {315, 941},
                                                            {204, 1008},
                                                            {429, 1005},
                                                            {315, 1048},
                                                            {204, 1109},
                                                            {423, 1109}}};
    // The jewel tables have y growing upward; it is negated when applied.
    static constexpr std::array<Offset, 9> JewelOffsets{{{76, -1},
                                                         {-45, 22},
                                                         {38, 55},
                                                         {2, -76},
                                                         {-86, -73},
                                                         {90, -84},
                                                         {-22, 107},
                                                         {-98, 97},
                                                         {102, 89}}};
    static constexpr std::array<Offset, 7> SmallJewelOffsets{
        {{-46, 49}, {43, 45}, {47, -31}, {-34, -23}, {-27.25, -11.25}, {27.25, 37.5}, {-0.25, 13}}};
    // Degrees, turned the other way when applied.
    static constexpr std::array<double, 7> SmallJewelAngles{0, 0, 10, 0, 0, 0, 0};

    // The cover's view, null for a kind that shows nothing (a kind the canvas does not know, a
    // cats basket without data). Symbols come from the field's display collection, which
    // answers a missing name with an empty object and a warning. Raises "invalid snake type"
    // for a snake piece that is neither tail, body nor head.
    static kestrel::DisplayObjectRef Create(CanvasField& field, const CoverTemplate& cover);
};

}  // namespace match3
