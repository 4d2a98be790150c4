#pragma once
// A generator the level places on a side of a cell: the producer behind one generator edge.
// It owns its random generator, a weight per engine colour slot and those weights as the
// colour adjuster re-balanced them, and remembers the motion of its last chip so that the
// next chip continues it. A sequence, of the generator language or of the older text form,
// may script what it drops, and a valve may label it for the board's view.

#include <array>
#include <cstdint>

#include "match3/engine/field/generator/IEdgeGenerator.h"
#include "match3/engine/field/generator/sequence/instances/Generator.h"
#include "random/JavaLCG.h"

namespace match3 {}  // namespace match3
namespace kestrel {
class IStore;
}  // namespace kestrel
namespace match3 {

class EngineCell;
class EngineColor;
class Color;
class GeneratorSequenceOld;
class GeneratorValve;
class Side;

class GeneratorNode final : public IEdgeGenerator {
public:
    static constexpr size_t SlotCount = 8;
    static constexpr int32_t DefaultWeight = 100;
    // Level weights above this are refused at import: eight of them and a pseudo
    // generator's sums over many nodes stay far inside 32 bits.
    static constexpr int32_t MaxWeight = 1000000;

    // Enabled, no flags, no sequence, no valve, weight 100 on the six exact colour slots, then
    // initializeTurn.
    static GeneratorNode* Make(Field& field, int32_t row, int32_t column, const Side& side);
    // Drops the sequences and the valve too.
    void dispose();

    bool willGenerate(Field& field, CellEdge& edge) override;
    Chip* generate(Field& field, CellEdge& edge, Chip* own) override;
    void onAttachedToEdge(CellEdge&) override {}
    void onDetachedFromEdge(CellEdge&) override {}
    int32_t getOutgoingVelocity(Field& field) override;
    void sendOutgoingVelocity(Field& field, int32_t velocity, int32_t timestamp) override;
    // Whether the language sequence can still deliver a tag other than the plain chip ones;
    // false without one, also for a legacy sequence.
    bool hasContent() const override;
    // Replace the sequence (dropping either kind held before); none clears it.
    void setSequence(sequence::GeneratorPtr tree);
    void setSequenceOld(GeneratorSequenceOld* old);
    // Replace the valve (disposing the one held before); none clears it.
    void setValve(GeneratorValve* label);

    // Draws a colour first (even when special generation then yields nothing).
    Chip* generateSpecial(Field& field, CellEdge& edge, EngineCell& cell, bool active,
                          const Color* color = nullptr);
    Chip* generateDefault(Field& field, bool active, const Color* color = nullptr);
    EngineColor* generateColor(Field& field, bool active, const Color* color);
    // The lock-aware weighted draw over adjustedWeights: the slot index.
    int32_t drawSlot(Field& field, bool active);

    void initializeTurn(Field& field);
    void adjust(Field& field);
    void clearWeights() { weights.fill(0); }
    // A level weight for one slot; raises "invalid_generator_weight" naming the generator's
    // cell for a negative weight or one above MaxWeight.
    void setLevelWeight(size_t slot, int64_t weight);
    // The node's element of an engine snapshot: "rng", "row", "column", "side", the flags
    // that differ from their defaults, the objects "sequence_old" and "sequence" when held,
    // "overrideLevel" when not 0, and "weight" (one element per level colour in the level
    // model's order, see SlotOf, "w" omitted for 100) only when some weight is not 100, then
    // the object "valve" when held.
    void store(kestrel::IStore& store) const;
    // The slot whose weight a level colour's element of "weight" carries: an exact colour's
    // own slot, the super slot, and for colourless the spare slot, which no colour draws.
    static size_t SlotOf(const Color& color);

    bool edgeOnly = false;
    bool liquidOnly = false;
    bool enabled = true;
    int32_t row = 0;
    int32_t column = 0;
    const Side* side = nullptr;
    int32_t overrideLevel = 0;
    int32_t outVelocityValidTill = 0;
    int32_t outVelocity = 0;
    kestrel::JavaLCG rng;
    // At most one of the two is held.
    GeneratorSequenceOld* sequenceOld = nullptr;
    sequence::GeneratorPtr sequence;
    // Owned; only the board's view reads it.
    GeneratorValve* valve = nullptr;
    std::array<int32_t, SlotCount> weights{};
    std::array<int32_t, SlotCount> adjustedWeights{};
};

}  // namespace match3
