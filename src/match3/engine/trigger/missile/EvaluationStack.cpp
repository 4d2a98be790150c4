/*
 * Takes layers from a shared free list and gives them back, setting every field on the way out.
 */
#include "match3/engine/trigger/missile/EvaluationStack.h"

#include "utils/FreeList.h"

namespace match3 {

EvaluationStack* EvaluationStack::Make(int32_t levels, int32_t content, int32_t blocks) {
    EvaluationStack* layer = kestrel::FreeList<EvaluationStack>::Immortal().Take();
    layer->next = nullptr;
    layer->content = content;
    layer->blocks = blocks;
    layer->levels = levels;
    layer->passesHit = false;
    return layer;
}

// Returns this layer alone; read next before the call to continue down a list.
void EvaluationStack::dispose() {
    next = nullptr;
    kestrel::FreeList<EvaluationStack>::Immortal().Give(this);
}

}  // namespace match3
