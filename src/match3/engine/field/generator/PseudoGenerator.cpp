/*
 * Supplies the chips of the attached edges: a specially generated one, or the source chip,
 * recoloured when its colour is locked. Colours are drawn from tables that have to be filled
 * first: generator shares and single colours are counted, then adjust derives the weights for the
 * draw, so it must follow the counting. The attached edges share these tables and one outgoing
 * velocity.
 */
#include "match3/engine/field/generator/PseudoGenerator.h"

#include <algorithm>
#include <limits>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ColorChip.h"
#include "match3/engine/field/generator/ColorAdjuster.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "utils/FreeList.h"

namespace match3 {

PseudoGenerator* PseudoGenerator::Make(CellEdge& edge) {
    PseudoGenerator* generator = kestrel::FreeList<PseudoGenerator>::Shared().Take();
    // Must come before setGenerator: attaching adds the edge to this list, and clearing it
    // afterwards would lose the edge.
    generator->edges.clear();
    edge.setGenerator(generator);
    generator->colorWeights.fill(0);
    generator->adjustedWeights.fill(0);
    generator->colorInstances.fill(0);
    generator->totalInstances = 0;
    generator->totalWeight = 0;
    generator->outVelocity = 0;
    generator->outVelocityValidTill = 0;
    return generator;
}

void PseudoGenerator::dispose() {
    // Detaching removes the edge from the list, so the list is walked from a copy.
    const std::vector<CellEdge*> attached = edges;
    for (CellEdge* edge : attached)
        edge->setGenerator(nullptr);
    edges.clear();
    kestrel::FreeList<PseudoGenerator>::Shared().Give(this);
}

// Colours without a slot are left out of both counts, so totalInstances stays the sum of
// colorInstances.
void PseudoGenerator::countSingle(const EngineColor* color) {
    if (!color || color->index < 0 || static_cast<size_t>(color->index) >= SlotCount)
        return;
    ++colorInstances[static_cast<size_t>(color->index)];
    ++totalInstances;
}

void PseudoGenerator::countGenerator(const GeneratorNode& node) {
    // Each node is scaled to a share of GEN_NORMALIZE, so nodes count alike whatever their weights
    // add up to: 100 and 300 become a quarter and three quarters. The division rounds down, and
    // totalWeight adds the rounded parts to stay the sum of colorWeights. A node whose weights are
    // all 0 has no share and would divide by zero.
    int64_t sum = 0;
    for (int32_t weight : node.weights)
        sum += weight;
    if (sum <= 0)
        return;
    for (size_t slot = 0; slot < SlotCount; ++slot) {
        const int32_t part =
            static_cast<int32_t>(int64_t{node.weights[slot]} * GEN_NORMALIZE / sum);
        colorWeights[slot] += part;
        totalWeight += part;
    }
}

void PseudoGenerator::adjust(Field& field) {
    field.colorAdjust().adjust(colorWeights, field.getColorIncrease(), adjustedWeights);
}

Chip* PseudoGenerator::generate(Field& field, CellEdge& edge, Chip* own) {
    // This colour serves special generation only; recolouring the source chip below makes a choice
    // of its own.
    const EngineColor* color = generateColor(own ? own->getColor() : nullptr, field);
    if (edge.target) {
        if (Chip* special = field.specialGeneration().generate(*edge.target, nullptr, edge, color))
            return special;
    }
    // The cast gives none for a missing chip as well as for one that is not a ColorChip, so both
    // go back as they came.
    auto* colored = dynamic_cast<ColorChip*>(own);
    if (!colored || !colored->getColor())
        return own;
    const EngineColor* locked = colored->getColor();
    if (!field.isColorGenerationLocked(static_cast<size_t>(locked->index)))
        return own;
    const EngineColor* next = generateColor(locked, field);
    // The choice may fall on the locked colour again, and then the listener hears nothing.
    if (next != locked) {
        colored->withColor(next);
        field.listener().onChipRecolored(colored, next);
    }
    return own;
}

const EngineColor* PseudoGenerator::generateColor(const EngineColor* given, Field& field) {
    int32_t allowed = 0;
    for (size_t slot = 0; slot < SlotCount; ++slot) {
        // A slot is free when a generator or a counted colour supplies it and it is not locked.
        if ((colorWeights[slot] != 0 || colorInstances[slot] != 0) &&
            !field.isColorGenerationLocked(slot))
            ++allowed;
    }
    // With few free colours the given one is kept now and then, so that a locked colour
    // still comes in while the free ones are scarce.
    const int32_t keepBound = allowed == 2 ? 3 : allowed == 1 ? 2 : 0;
    // With two free colours the given one stays in one case of three, with one free colour in one
    // of two, and with none it stays without a draw. If no colour was given, the fallback draws
    // over locked slots too.
    if (allowed < 3) {
        if (keepBound != 0 && field.engine().rng().nextInt(keepBound) != 0)
            return drawColor(field, true);
        return given ? given : drawColor(field, false);
    }
    return drawColor(field, true);
}

const EngineColor* PseudoGenerator::drawColor(Field& field, bool allowedOnly) {
    // Without generator weights the counted colours serve as weights. Otherwise, when colours were
    // counted, a number is drawn and dropped; it moves the engine's random stream on, so leaving
    // it out would change later draws.
    const std::array<int32_t, SlotCount>* table = &adjustedWeights;
    if (totalWeight == 0)
        table = &colorInstances;
    else if (totalInstances != 0)
        field.engine().rng().nextInt(totalInstances);
    const auto counts = [&](size_t slot) {
        return !allowedOnly || !field.isColorGenerationLocked(slot);
    };
    // Summed in 64 bits so that the bound is checked before the value is narrowed for nextInt.
    int64_t total = 0;
    for (size_t slot = 0; slot < SlotCount; ++slot) {
        if (counts(slot) && (*table)[slot] > 0)
            total += (*table)[slot];
    }
    Match3Engine::Assert(total <= std::numeric_limits<int32_t>::max(),
                         "pseudo generator weights overflow");
    // Each slot takes its weight off r, and the one that brings it below 0 wins. With weights 30,
    // 0 and 70, r = 45 drops to 15, passes the empty slot and reaches -55 at slot 2. The loop must
    // skip the same slots as the sum above.
    int32_t r = field.engine().rng().nextInt(static_cast<int32_t>(total));
    for (size_t slot = 0; slot < SlotCount; ++slot) {
        if (!counts(slot) || (*table)[slot] <= 0)
            continue;
        r -= (*table)[slot];
        if (r < 0)
            return field.colorSet().atIndex(static_cast<int32_t>(slot));
    }
    return field.colorSet().atIndex(0);
}

void PseudoGenerator::onAttachedToEdge(CellEdge& edge) {
    edges.push_back(&edge);
}

void PseudoGenerator::onDetachedFromEdge(CellEdge& edge) {
    edges.erase(std::remove(edges.begin(), edges.end(), &edge), edges.end());
}

int32_t PseudoGenerator::getOutgoingVelocity(Field& field) {
    // The end tick itself still counts: a velocity sent with tick 40 is returned up to 40, and
    // from 41 on the next chip starts at 0.
    return outVelocityValidTill >= field.engine().timestamp() ? outVelocity : 0;
}

void PseudoGenerator::sendOutgoingVelocity(Field&, int32_t velocity, int32_t timestamp) {
    outVelocity = velocity;
    outVelocityValidTill = timestamp;
}

}  // namespace match3
