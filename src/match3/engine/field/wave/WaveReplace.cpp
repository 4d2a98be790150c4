/*
 * Hands out pooled replacement records and takes them back. The three Make overloads share one
 * helper that fills the common fields and blanks the places; each then sets the one place it
 * stands for, so a new record never names two of cell, border and padlock manager. Releasing picks
 * the class of the old piece from the type tag, because the pieces are held as untyped pointers.
 */
#include "match3/engine/field/wave/WaveReplace.h"

#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Writes every field, because a reused record still carries the type and effect flag of its last
// use; dispose() clears only the pointers.
WaveReplace* take(void* old, void* replacer, WaveReplace::Type type, bool withEffect) {
    WaveReplace* record = kestrel::FreeList<WaveReplace>::Immortal().Take();
    record->type = type;
    record->old = old;
    record->replacer = replacer;
    record->withEffect = withEffect;
    record->cell = nullptr;
    record->border = nullptr;
    record->padlocks = nullptr;
    return record;
}

}  // namespace

WaveReplace* WaveReplace::Make(EngineCell* cell, void* old, void* replacer, Type type,
                               bool withEffect) {
    WaveReplace* record = take(old, replacer, type, withEffect);
    record->cell = cell;
    return record;
}

WaveReplace* WaveReplace::Make(EngineBorder* border, void* old, void* replacer, bool withEffect) {
    WaveReplace* record = take(old, replacer, TypePlate, withEffect);
    record->border = border;
    return record;
}

WaveReplace* WaveReplace::Make(PadlockManager* manager, void* old, void* replacer) {
    WaveReplace* record = take(old, replacer, TypePadlock, false);
    record->padlocks = manager;
    return record;
}

void WaveReplace::dispose() {
    if (old && old != replacer) {
        // The cast back from void* holds only if Make was given a pointer of exactly this base
        // class; a pointer to a derived class may have a different address.
        switch (type) {
            case TypeChip:
                static_cast<Chip*>(old)->dispose();
                break;
            case TypeCover:
                static_cast<Cover*>(old)->dispose();
                break;
            case TypeTile:
                static_cast<Tile*>(old)->dispose();
                break;
            case TypeFossil:
                static_cast<Fossil*>(old)->dispose();
                break;
            case TypePlate:
                static_cast<Plate*>(old)->dispose();
                break;
            case TypeSubchip:
                static_cast<Subchip*>(old)->dispose();
                break;
            case TypePadlock:
                break;
        }
    }
    old = replacer = nullptr;
    cell = nullptr;
    border = nullptr;
    padlocks = nullptr;
    // The record belongs to the pool from here on, so the caller must drop its pointer.
    kestrel::FreeList<WaveReplace>::Immortal().Give(this);
}

}  // namespace match3
