#pragma once
// A piece lying on a border between two cells. While it is there chips do not fall across
// the border and the two chips beside it cannot be swapped; the field asks hasPlateBetween.
// A plate reacts to hits aimed at its border, to hits of the cells beside it and to matches
// running over it, as its kind decides.
//
// Kinds come from their own free lists (PooledPlate below), so the protection end a plate
// queues holds it by pool generation and never reaches a broken or reused plate.

#include <cstdint>
#include <string>

#include "match3/engine/event/PoolRef.h"
#include "utils/FreeList.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineBorder;
class EngineCell;
class Field;
class HitSource;
class Match3Engine;
class MatchGroup;
class PlateEventID;

class Plate {
public:
    static const PlateEventID ProtectionEndID;

    virtual ~Plate() = default;
    // Fresh state for a plate taken from a pool; kinds call it first from their Make.
    void initializePlate();
    // Forgets the border; kinds call the base, then go back to their pool.
    virtual void dispose() = 0;
    // Reads the pool generation of this plate's kind; none for a plate outside any pool.
    virtual BasePoolRef<Plate>::GenerationFn poolGeneration() const { return nullptr; }
    // Binds the plate to the border; "must not be in border" when it lies on another.
    void putInto(EngineBorder& border);
    // Forgets its border, then tells that border it holds nothing.
    void extractFromBorder(Field& field);
    // At the start of every turn begun afresh.
    virtual void initializeTurn(Field&) {}
    // A timer of the plate came due.
    virtual void processTick(int32_t timestamp, Field& field, const PlateEventID& id);
    // Protected from now until now + time; the end is a queued plate event.
    void protect(Field& field, int32_t time);
    // Revalidates the cells beside the border, leaves it and goes back to the pool. No report.
    void destroy(Field& field);
    // Raises "plate_doesnt_have_id" unless the kind has a saved id.
    virtual std::string getID() const;
    virtual void save(kestrel::IStore&) const {}
    virtual void read(Match3Engine&, kestrel::IRead&) {}
    // A hit aimed at the plate's border.
    virtual void applyHit(Field&, HitSource&) {}
    // A hit on a cell beside the plate reaches it (the cell's walk, after the chip).
    virtual void applyCellHit(Field&, HitSource&, EngineCell&) {}
    // A match group whose cells lie on both sides of the plate passes over it.
    virtual void applyMatchOver(Field&, MatchGroup&) {}
    virtual bool willRespondToCellHit(Field&) const { return false; }
    virtual bool willRespondToMatchOver(Field&) const { return false; }
    // Raises "no description for plate <class>" unless the kind names itself.
    virtual std::string getDescription() const;
    bool isProtectedAt(int32_t timestamp) const { return protectionEndTimestamp > timestamp; }

    EngineBorder* border = nullptr;
    int32_t protectionEndTimestamp = 0;

protected:
    std::string className() const;
};

// The pool of one plate kind: Take hands out a plate of that kind, giveBack returns it after
// the base dispose, and the kind's events read its generation from this pool.
template <class Kind>
class PooledPlate : public Plate {
public:
    static Kind* Take() { return kestrel::FreeList<Kind>::Shared().Take(); }
    BasePoolRef<Plate>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Plate>::GenerationOf<Kind>;
    }

protected:
    void giveBack() { kestrel::FreeList<Kind>::Shared().Give(static_cast<Kind*>(this)); }
};

}  // namespace match3
