#pragma once
// A rectangle of board cells named by level scripts: columns left..right and rows
// top..bottom, all inclusive and kept normalised (left <= right, top <= bottom).
//
// Zones are pooled and reference-counted: Make hands out a zone with a count of 0, each
// holder that keeps it takes a reference, and the zone goes back to the pool when the count
// falls back to 0.

#include <cstdint>

#include "utils/FreeList.h"
#include "utils/RefCount.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class FieldFrame;

class EngineZone : public kestrel::RefCount {
public:
    // A zone from the pool (the most recently released one) with the given bounds,
    // normalised. Raises EngineInternalError "double alloc for Zone" for a broken pool.
    static EngineZone* Make(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // Make of the "left", "top", "right" and "bottom" of the current record (0 when absent).
    static EngineZone* Read(kestrel::IRead& read);

    // Sets the four bounds, then normalises.
    void setFrom(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Widens the zone by dl, dt, dr, db cells on its left, top, right and bottom sides
    // (negative values narrow it), then normalises.
    void resize(int32_t dl, int32_t dt, int32_t dr, int32_t db);
    // Exchanges reversed pairs of bounds.
    void normalize();
    // Copies the bounds as they are, without normalising.
    void copyFrom(const EngineZone& other);
    // Shifts the zone; the bounds may leave the board.
    void move(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Whether column x and row y lie in the zone.
    bool contains(int32_t x, int32_t y) const {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
    // Whether the rectangle shares at least one cell with the zone.
    bool intersects(int32_t l, int32_t t, int32_t r, int32_t b) const {
        return !(l > right || r < left || t > bottom || b < top);
    }
    bool intersectsZone(const EngineZone& other) const {
        return intersects(other.left, other.top, other.right, other.bottom);
    }
    // Rows top..bottom and columns left..right as a field frame.
    FieldFrame frame() const;
    // The four bounds into the current record.
    void save(kestrel::IStore& store) const;

    // How often the zone went back to the pool; holders across time compare it. Readable
    // while the zone lies in the pool (the zone itself is then poisoned in sanitizer builds).
    static uint32_t GenerationOf(const EngineZone* zone) {
        return kestrel::FreeList<EngineZone>::generationOf(zone);
    }

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

protected:
    // The last reference is gone: back to the pool. Raises EngineInternalError
    // "double free for Zone" when the zone is already there.
    void dispose() override;

private:
    bool free_ = true;
};

}  // namespace match3
