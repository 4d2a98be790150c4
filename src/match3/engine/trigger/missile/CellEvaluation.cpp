#include "match3/engine/trigger/missile/CellEvaluation.h"

#include "match3/engine/trigger/missile/EvaluationStack.h"
#include "utils/FreeList.h"

namespace match3 {

CellEvaluation* CellEvaluation::Make() {
    CellEvaluation* evaluation = kestrel::FreeList<CellEvaluation>::Immortal().Take();
    evaluation->reset();
    return evaluation;
}

void CellEvaluation::dispose() {
    reset();
    kestrel::FreeList<CellEvaluation>::Immortal().Give(this);
}

void CellEvaluation::reset() {
    for (EvaluationStack* layer = topStack; layer;) {
        EvaluationStack* next = layer->next;
        layer->dispose();
        layer = next;
    }
    topStack = bottomStack = nullptr;
    flags = 0;
    selfNeighbourhood = 0;
    neighbourhood = 0;
    targetedCount = 0;
    roadBlockedOrder = -1;
    roadFoodReserve = -1;
    diamondState = DiamondStateNone;
    blocks = 0;
    cell = nullptr;
    score.reset();
}

void CellEvaluation::addStack(EvaluationStack* layer) {
    layer->next = nullptr;
    if (bottomStack)
        bottomStack->next = layer;
    else
        topStack = layer;
    bottomStack = layer;
}

EvaluationStack* CellEvaluation::addUnbreakableLayer(int32_t layerBlocks) {
    EvaluationStack* layer =
        EvaluationStack::Make(INT32_MAX, EvaluationStack::ContentUnbreakable, layerBlocks);
    addStack(layer);
    return layer;
}

int32_t CellEvaluation::layerCount() const {
    int32_t n = 0;
    for (const EvaluationStack* layer = topStack; layer; layer = layer->next)
        ++n;
    return n;
}

namespace {

// Settles the layers from this one down and answers the bits held below and on it. A cell
// has a handful of layers (its covers, its chip, its tiles), so the recursion stays shallow.
int32_t settleFrom(EvaluationStack* layer) {
    if (!layer)
        return 0;
    const int32_t below = settleFrom(layer->next);
    layer->blocks &= ~below;
    return below | layer->blocks;
}

}  // namespace

void CellEvaluation::propagateBlocks() {
    blocks = settleFrom(topStack);
}

void CellEvaluation::skipTargetedLevels() {
    const int32_t t = targetedCount;
    while (topStack) {
        if (topStack->levels <= t) {
            EvaluationStack* layer = topStack;
            blocks &= ~layer->blocks;
            topStack = layer->next;
            if (!topStack)
                bottomStack = nullptr;
            layer->dispose();
        } else {
            topStack->levels -= t;
            return;
        }
    }
}

}  // namespace match3
