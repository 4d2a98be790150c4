/*
 * Holds a cell's layers as a linked list from top to bottom and recycles them through a second,
 * private list. Layers are appended first, propagateBlocks then settles which layer owns each
 * block bit, and skipTargetedLevels strips the top. Stripping relies on the settled bits: if two
 * layers still shared one, removing the upper would clear it for the cell although the lower still
 * held it.
 */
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
    // The reset moves the current layers onto the kept list, so the loop below releases both sets.
    reset();
    for (EvaluationStack* layer = keptLayers_; layer;) {
        // The link is read before the layer goes back to its pool.
        EvaluationStack* next = layer->next;
        layer->dispose();
        layer = next;
    }
    keptLayers_ = nullptr;
    kestrel::FreeList<CellEvaluation>::Immortal().Give(this);
}

void CellEvaluation::keep(EvaluationStack* layer) {
    layer->next = keptLayers_;
    keptLayers_ = layer;
}

void CellEvaluation::reset() {
    if (topStack) {
        // The whole chain is joined to the front of the kept list through its bottom layer,
        // without walking it.
        bottomStack->next = keptLayers_;
        keptLayers_ = topStack;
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

EvaluationStack* CellEvaluation::addLayer(int32_t levels, int32_t content, int32_t layerBlocks) {
    EvaluationStack* layer = keptLayers_;
    if (layer) {
        // A reused layer still has its old contents, so each value is written again; addStack
        // resets the link.
        keptLayers_ = layer->next;
        layer->content = content;
        layer->blocks = layerBlocks;
        layer->levels = levels;
        layer->passesHit = false;
    } else {
        layer = EvaluationStack::Make(levels, content, layerBlocks);
    }
    addStack(layer);
    return layer;
}

EvaluationStack* CellEvaluation::addUnbreakableLayer(int32_t layerBlocks) {
    // The maximum level count keeps such a layer in place when skipTargetedLevels takes off an
    // ordinary number of locks.
    return addLayer(INT32_MAX, EvaluationStack::ContentUnbreakable, layerBlocks);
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
    // If the top layer has bits 3 and the one below has 2, the lower keeps 2, the top is left with
    // 1, and the union is 3.
    layer->blocks &= ~below;
    return below | layer->blocks;
}

}  // namespace

void CellEvaluation::propagateBlocks() {
    // Most cells hold one layer, which keeps its bits.
    if (topStack && !topStack->next) {
        blocks = topStack->blocks;
        return;
    }
    blocks = settleFrom(topStack);
}

void CellEvaluation::skipTargetedLevels() {
    const int32_t t = targetedCount;
    while (topStack) {
        // Each layer is compared with the full count, which removed layers do not use up. With a
        // count of 2 and layers of 1 and 3 levels, the first goes and the second is left with 1.
        if (topStack->levels <= t) {
            EvaluationStack* layer = topStack;
            blocks &= ~layer->blocks;
            topStack = layer->next;
            if (!topStack)
                bottomStack = nullptr;
            keep(layer);
        } else {
            topStack->levels -= t;
            return;
        }
    }
}

}  // namespace match3
