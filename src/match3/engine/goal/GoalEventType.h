#pragma once
// The fixed table of goal event kinds. Each kind has a dense index, which selects its list
// in the goal watchers, and a text id used in diagnostics. Kinds compare by identity.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace match3 {

class GoalEventType {
public:
    static constexpr size_t Count = 20;

    static const GoalEventType ChipDestroy;
    static const GoalEventType PlateDestroy;
    static const GoalEventType CharacterWalks;
    static const GoalEventType CoverLayerDestroyed;
    static const GoalEventType TileLayerDestroyed;
    static const GoalEventType TileDestroyed;
    static const GoalEventType JamFlows;
    static const GoalEventType MakeBonus;
    static const GoalEventType Combo;
    static const GoalEventType FossilInstanceCollected;
    static const GoalEventType FossilPieceCollected;
    static const GoalEventType CoverDestroyed;
    static const GoalEventType EnergycubeFlows;
    static const GoalEventType ChipLayerDestroyed;
    static const GoalEventType SnakeActivated;
    static const GoalEventType DogEatsSausage;
    static const GoalEventType BoomberryActivated;
    static const GoalEventType DrillActivated;
    static const GoalEventType MagnetMoves;
    static const GoalEventType IceCreamBallCollected;

    // Every kind in index order.
    static const std::array<const GoalEventType*, Count>& All();

    GoalEventType(const GoalEventType&) = delete;
    GoalEventType& operator=(const GoalEventType&) = delete;

    const int32_t index;
    const std::string_view id;

private:
    constexpr GoalEventType(int32_t index, std::string_view id) : index(index), id(id) {}
};

}  // namespace match3
