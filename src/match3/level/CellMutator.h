#pragma once
// The change the engine applies to a board cell when the wave holding the cell spawns.
// Compared by identity.

#include <array>
#include <string_view>

namespace match3 {

class CellMutator {
public:
    static const CellMutator MakeFishy;
    static const CellMutator XJam;
    static const CellMutator XEnergycube;
    static const CellMutator EraserHoney;
    static const CellMutator EraserVolcano;
    static const CellMutator EraserReciever;

    static const std::array<const CellMutator*, 6> All;

    // The mutator with that id; nullptr otherwise.
    static const CellMutator* Find(std::string_view id);

    std::string_view id;

    constexpr explicit CellMutator(std::string_view id) : id(id) {}
    CellMutator(const CellMutator&) = delete;
    CellMutator& operator=(const CellMutator&) = delete;
};

inline constexpr CellMutator CellMutator::MakeFishy{"make_fishy"};
inline constexpr CellMutator CellMutator::XJam{"x_jam"};
inline constexpr CellMutator CellMutator::XEnergycube{"x_energycube"};
inline constexpr CellMutator CellMutator::EraserHoney{"eraser_honey"};
inline constexpr CellMutator CellMutator::EraserVolcano{"eraser_volcano"};
inline constexpr CellMutator CellMutator::EraserReciever{"eraser_reciever"};
inline constexpr std::array<const CellMutator*, 6> CellMutator::All{
    &CellMutator::MakeFishy,   &CellMutator::XJam,          &CellMutator::XEnergycube,
    &CellMutator::EraserHoney, &CellMutator::EraserVolcano, &CellMutator::EraserReciever};

}  // namespace match3
