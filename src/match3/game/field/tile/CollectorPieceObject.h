#pragma once
// The base of the collector covers' main pieces (jewel boxes, ducks, ice creams, bookshelves):
// a block whose parts are field objects of their own riding on it. It gives the kinds what
// they share: dropping a part, holding the parts that leave until the block leaves the field,
// the shake lock, the place at the centre of the 2x2 block, hiding the whole block for a wave's
// appearing effect, and the pooled dispose.
//
// Held parts are generation-checked handles: one the field disposed meanwhile reads as none.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "error/Error.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/effect/EffectHandle.h"
#include "utils/FreeList.h"

namespace match3 {

class EffectObject;

class CollectorPieceObject : public CellLayerObject {
public:
    // The leaving parts a block holds without growing its list.
    static constexpr size_t HeldRoom = 8;

    // Counts the shake lock down, then the base update.
    void update(double dt) override;
    // The container, and with it every part riding on it, stays invisible until the wave
    // spawner's appearing effect shows it.
    void hideWaveSpawn() override;

    // The seconds until the next shake may play; 0 or less when it may.
    double shakeLockTime() const { return shakeLockTime_; }

protected:
    CollectorPieceObject() = default;
    ~CollectorPieceObject() override = default;

    // The shared state as a new block has it: no held parts, no shake lock.
    void initializeCollector();
    // Removes the part from its field (which disposes of it), or disposes of one off any field.
    static void DropPart(FieldObject* part);
    // Keeps the part's engine hold until the block leaves the field; nothing for none.
    void holdUntilLeaving(EffectObject* part);
    // Lets go of the held parts still on the field, so they go once their effects end.
    void releaseHeld();
    // False while a shake is locked; else locks the next ones for the seconds and answers true.
    bool lockShake(double seconds);
    // At the centre of the 2x2 block from (row, column), moved by (dx, dy); the view is not
    // told.
    void placeAtBlockCentre(int32_t row, int32_t column, double dx = 0, double dy = 0);
    // destroy(), then the object forgets its engine piece and goes back to its kind's pool; a
    // second dispose throws.
    template <class Kind, class Piece>
    static void DisposeInto(Kind& object, Piece*& piece) {
        if (!kestrel::FreeList<Kind>::isLive(&object))
            throw kestrel::Error("double free");
        object.destroy();
        piece = nullptr;
        kestrel::FreeList<Kind>::Shared().Give(&object);
    }
    // The same for a kind without a piece to forget.
    template <class Kind>
    static void DisposeInto(Kind& object) {
        void* none = nullptr;
        DisposeInto(object, none);
    }

private:
    std::vector<EffectHandle> held_;
    double shakeLockTime_ = 0;
};

}  // namespace match3
