#pragma once
// Tells which way the road leads from a cell: a position with the last and the preferred
// walking directions, one fixed decision rule, and a step along the road. Characters choose
// their next walk with it; whoever follows a character's future path steps one ahead without
// moving the character. Walkers come from a pool through an owning handle, so every walker
// taken goes back, however its holder ends.

#include <array>
#include <cstdint>
#include <memory>

namespace match3 {

class CharacterChip;
class Field;
class RoadTile;
class Side;

class RoadWalker {
public:
    struct Release {
        void operator()(RoadWalker* walker) const { walker->release(); }
    };
    using Ptr = std::unique_ptr<RoadWalker, Release>;

    // A walker at the cell with those directions (primary sides or none).
    static Ptr Take(int32_t row, int32_t column, const Side* lastWalk, const Side* nextWalk);
    // A walker at the character's cell with its last and next walks; the character must stand
    // in a cell (EngineInternalError otherwise).
    static Ptr TakeForCharacter(const CharacterChip& character);

    // The direction of the next step, or none when no road leads on. Changes nothing.
    const Side* decide(const Field& field);
    // Decides and, with a direction, moves one cell that way (lastWalk becomes it, nextWalk
    // none) and answers true; false, unchanged, without one.
    bool step(const Field& field);

    int32_t row = 0;
    int32_t column = 0;
    const Side* lastWalk = nullptr;
    const Side* nextWalk = nullptr;

private:
    // The first road tile of the cell at that position, active or not; none without a cell.
    static const RoadTile* RoadAt(const Field& field, int32_t row, int32_t column);
    bool isCandidate(const Side* side) const;
    // Back to the pool; the handle's deleter.
    void release();

    std::array<const Side*, 4> candidates_{};
    int32_t candidateCount_ = 0;
};

}  // namespace match3
