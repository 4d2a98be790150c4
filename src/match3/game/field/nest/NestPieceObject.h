#pragma once
// The object of a bird nest's first half: it draws the whole nest between its two cells and
// carries the nest's two sleepy birds, bird 0 of the first half and bird 1 of the second. The
// birds are made, with the status of their half, when the nest joins a field and go with it;
// a bird taken out (for a pickup flight, or freed when the nest is destroyed) leaves an empty
// entry. The second half of the nest gets a loader object instead. Pooled.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverNestPiece;
class Direction;
class SleepyBird;

class NestPieceObject final : public CellLayerObject {
public:
    static constexpr int32_t BirdCount = 2;
    static constexpr double BirdScale = 0.8;

    // A piece without a direction is refused ("nest_without_direction") with nothing made.
    static NestPieceObject* Make(CoverNestPiece& piece);

    // Where bird i sits in the nest's container, for the nest's direction, in pixels.
    static void BirdOffset(const Direction& direction, int32_t index, double cellSize, double& x,
                           double& y);

    // The half lost its level: its bird wakes, then every bird held shakes. Nothing for an
    // index outside the birds or an empty entry; so for the others.
    void wakeUpBird(int32_t index);
    void sleepBird(int32_t index);
    void hitNest();
    // Frees the birds where they stand to play their own destroy, and plays the nest's death.
    void destroyNest();
    // The bird, which no longer rides on the nest, or null.
    SleepyBird* extractBird(int32_t index);

    const std::vector<SleepyBird*>& birds() const { return birds_; }
    const Direction* direction() const { return direction_; }

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void destroy() override;
    // The midpoint of the nest's two cells.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void dispose() override;
    // One bird picked at random; NaN when that bird is gone.
    double nudge() override;
    // A bird disposed by someone else (a field reset) leaves an empty entry.
    void onDisposed(FieldObject& object) override;
    std::string className() const override { return "match3::NestPieceObject"; }

private:
    friend class kestrel::FreeList<NestPieceObject>;
    NestPieceObject() = default;
    ~NestPieceObject() override = default;

    SleepyBird* birdAt(int32_t index) const;
    void dropBirds();
    // The bird leaves the nest: no longer watched nor riding on it.
    void letGo(SleepyBird& bird);

    const Direction* direction_ = nullptr;
    CoverNestPiece* piece_ = nullptr;
    std::vector<SleepyBird*> birds_;
};

}  // namespace match3
