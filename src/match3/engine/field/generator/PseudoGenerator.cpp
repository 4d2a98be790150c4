#include "match3/engine/field/generator/PseudoGenerator.h"

#include <algorithm>

#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "utils/FreeList.h"

namespace match3 {

PseudoGenerator* PseudoGenerator::Make(CellEdge& edge) {
    PseudoGenerator* generator = kestrel::FreeList<PseudoGenerator>::Shared().Take();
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

void PseudoGenerator::countSingle(const EngineColor* color) {
    if (!color || color->index < 0 || static_cast<size_t>(color->index) >= SlotCount)
        return;
    ++colorInstances[static_cast<size_t>(color->index)];
    ++totalInstances;
}

void PseudoGenerator::countGenerator(const GeneratorNode& node) {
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
    field.colorAdjust.adjust(colorWeights, field.getColorIncrease(), adjustedWeights);
}

Chip* PseudoGenerator::generate(Field&, CellEdge&, Chip*) {
    throw EngineInternalError(
        "pseudo generator asked for a chip; entry into the start frame from outside is refused "
        "at start");
}

void PseudoGenerator::onAttachedToEdge(CellEdge& edge) {
    edges.push_back(&edge);
}

void PseudoGenerator::onDetachedFromEdge(CellEdge& edge) {
    edges.erase(std::remove(edges.begin(), edges.end(), &edge), edges.end());
}

int32_t PseudoGenerator::getOutgoingVelocity(Field& field) {
    return outVelocityValidTill >= field.engine().timestamp() ? outVelocity : 0;
}

void PseudoGenerator::sendOutgoingVelocity(Field&, int32_t velocity, int32_t timestamp) {
    outVelocity = velocity;
    outVelocityValidTill = timestamp;
}

}  // namespace match3
