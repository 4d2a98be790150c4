#pragma once
// The editing layer a tool declares, from which the canvas field sets the opacity and
// visibility of its content layers. A closed set of values compared by identity, each named by
// a text id; Default is also the state with no tool.

#include <array>
#include <cstdint>
#include <string_view>

namespace match3 {

class ToolLayer {
public:
    static const ToolLayer Default;
    static const ToolLayer Cell;
    static const ToolLayer Subchip;
    static const ToolLayer Fossil;
    static const ToolLayer Tile;
    static const ToolLayer Chip;
    static const ToolLayer Cover;
    static const ToolLayer Plate;
    static const ToolLayer Portals;
    static const ToolLayer Gravity;
    static const ToolLayer DiagGravity;
    static const ToolLayer Liquid;

    // All twelve in index order.
    static const std::array<const ToolLayer*, 12> All;

    // The layer whose id equals the text exactly; nullptr otherwise.
    static const ToolLayer* Find(std::string_view id);

    std::string_view id;
    int32_t index;

    constexpr ToolLayer(std::string_view id, int32_t index) : id(id), index(index) {}
    ToolLayer(const ToolLayer&) = delete;
    ToolLayer& operator=(const ToolLayer&) = delete;
};

inline constexpr ToolLayer ToolLayer::Default{"default", 0};
inline constexpr ToolLayer ToolLayer::Cell{"cell", 1};
inline constexpr ToolLayer ToolLayer::Subchip{"subchip", 2};
inline constexpr ToolLayer ToolLayer::Fossil{"fossil", 3};
inline constexpr ToolLayer ToolLayer::Tile{"tile", 4};
inline constexpr ToolLayer ToolLayer::Chip{"chip", 5};
inline constexpr ToolLayer ToolLayer::Cover{"cover", 6};
inline constexpr ToolLayer ToolLayer::Plate{"plate", 7};
inline constexpr ToolLayer ToolLayer::Portals{"portals", 8};
inline constexpr ToolLayer ToolLayer::Gravity{"gravity", 9};
inline constexpr ToolLayer ToolLayer::DiagGravity{"diag-gravity", 10};
inline constexpr ToolLayer ToolLayer::Liquid{"liquid", 11};

inline constexpr std::array<const ToolLayer*, 12> ToolLayer::All{
    &ToolLayer::Default, &ToolLayer::Cell,    &ToolLayer::Subchip,     &ToolLayer::Fossil,
    &ToolLayer::Tile,    &ToolLayer::Chip,    &ToolLayer::Cover,       &ToolLayer::Plate,
    &ToolLayer::Portals, &ToolLayer::Gravity, &ToolLayer::DiagGravity, &ToolLayer::Liquid};

}  // namespace match3
