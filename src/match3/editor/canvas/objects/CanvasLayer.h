#pragma once
// The display layer of the canvas field that a canvas object joins. Fourteen values compared
// by identity; position is the field layer's place in the drawing order (1 under everything).
// Positions 11 (portals) and 14 (generators) hold markers the field places itself, with no
// value here. Within one layer, objects draw in the order they joined it.

#include <array>
#include <cstdint>
#include <string_view>

namespace match3 {

class CanvasLayer {
public:
    static const CanvasLayer Cell;
    static const CanvasLayer Subchip;
    static const CanvasLayer Fossil;
    static const CanvasLayer Tile;
    static const CanvasLayer Chip;
    static const CanvasLayer Cover;
    static const CanvasLayer Mutator;
    static const CanvasLayer Gravity;
    static const CanvasLayer DiagGravity;
    static const CanvasLayer Liquid;
    static const CanvasLayer ModifyMarker;
    static const CanvasLayer Plate;
    static const CanvasLayer Zone;
    static const CanvasLayer Padlock;

    // All fourteen in drawing order.
    static const std::array<const CanvasLayer*, 14> All;

    std::string_view id;
    // The joined field layer's place in the drawing order, 1 to 16.
    int32_t position;

    constexpr CanvasLayer(std::string_view id, int32_t position) : id(id), position(position) {}
    CanvasLayer(const CanvasLayer&) = delete;
    CanvasLayer& operator=(const CanvasLayer&) = delete;
};

inline constexpr CanvasLayer CanvasLayer::Cell{"cell", 1};
inline constexpr CanvasLayer CanvasLayer::Subchip{"subchip", 2};
inline constexpr CanvasLayer CanvasLayer::Fossil{"fossil", 3};
inline constexpr CanvasLayer CanvasLayer::Tile{"tile", 4};
inline constexpr CanvasLayer CanvasLayer::Chip{"chip", 5};
inline constexpr CanvasLayer CanvasLayer::Cover{"cover", 6};
inline constexpr CanvasLayer CanvasLayer::Mutator{"mutator", 7};
inline constexpr CanvasLayer CanvasLayer::Gravity{"gravity", 8};
inline constexpr CanvasLayer CanvasLayer::DiagGravity{"diag_gravity", 9};
inline constexpr CanvasLayer CanvasLayer::Liquid{"liquid", 10};
inline constexpr CanvasLayer CanvasLayer::ModifyMarker{"modify_marker", 12};
inline constexpr CanvasLayer CanvasLayer::Plate{"plate", 13};
inline constexpr CanvasLayer CanvasLayer::Zone{"zone", 15};
inline constexpr CanvasLayer CanvasLayer::Padlock{"padlock", 16};

inline constexpr std::array<const CanvasLayer*, 14> CanvasLayer::All{
    &CanvasLayer::Cell,    &CanvasLayer::Subchip,      &CanvasLayer::Fossil,
    &CanvasLayer::Tile,    &CanvasLayer::Chip,         &CanvasLayer::Cover,
    &CanvasLayer::Mutator, &CanvasLayer::Gravity,      &CanvasLayer::DiagGravity,
    &CanvasLayer::Liquid,  &CanvasLayer::ModifyMarker, &CanvasLayer::Plate,
    &CanvasLayer::Zone,    &CanvasLayer::Padlock};

}  // namespace match3
