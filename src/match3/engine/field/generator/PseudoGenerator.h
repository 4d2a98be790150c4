#pragma once
// The producer on a gravity edge that leads from a cell outside the active frame into one
// inside it. It never makes a chip of its own: it counts what lies behind the edge (the chips
// standing there and the generators feeding them, each generator scaled to the same total) so
// that arriving chips respect the colour locks of generation, and it lets special generation
// drop its pieces there as at a real generator. Every draw is made on the engine's generator.
// Pooled: Make takes one from the free list, dispose detaches it from its edges and gives it
// back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/field/generator/IEdgeGenerator.h"

namespace match3 {

class EngineColor;
class GeneratorNode;

class PseudoGenerator final : public IEdgeGenerator {
public:
    static constexpr int32_t GEN_NORMALIZE = 100000;
    static constexpr size_t SlotCount = 8;

    // Set as the edge's generator, with nothing counted and no velocity.
    static PseudoGenerator* Make(CellEdge& edge);
    void dispose();

    // A chip of that colour behind the edge (none counts nothing).
    void countSingle(const EngineColor* color);
    // A generator feeding the cells behind the edge, its weights scaled to GEN_NORMALIZE.
    void countGenerator(const GeneratorNode& node);
    void adjust(Field& field);

    bool willGenerate(Field&, CellEdge&) override { return false; }
    // Special generation's piece for the edge's target, or else the arriving chip, recoloured
    // (and reported) when its colour is locked for generation.
    Chip* generate(Field& field, CellEdge& edge, Chip* own) override;
    // A colour for the edge: the given one or a drawn one, drawn among the colours not locked
    // for generation as often as the counts allow; slot 0 when nothing was counted.
    const EngineColor* generateColor(const EngineColor* given, Field& field);
    void onAttachedToEdge(CellEdge& edge) override;
    void onDetachedFromEdge(CellEdge& edge) override;
    int32_t getOutgoingVelocity(Field& field) override;
    void sendOutgoingVelocity(Field& field, int32_t velocity, int32_t timestamp) override;
    bool hasContent() const override { return false; }

    int32_t totalInstances = 0;
    int32_t totalWeight = 0;
    int32_t outVelocityValidTill = 0;
    int32_t outVelocity = 0;
    std::vector<CellEdge*> edges;
    std::array<int32_t, SlotCount> colorWeights{};
    std::array<int32_t, SlotCount> adjustedWeights{};
    std::array<int32_t, SlotCount> colorInstances{};

private:
    // A drawn colour; only among the slots not locked for generation when `allowedOnly`.
    const EngineColor* drawColor(Field& field, bool allowedOnly);
};

}  // namespace match3
