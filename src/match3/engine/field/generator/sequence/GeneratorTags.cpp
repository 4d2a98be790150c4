/*
 * Manages the pooled records that hold one sequence step. Disposing a step also gives back its
 * groups, so callers dispose only the step.
 */
#include "match3/engine/field/generator/sequence/GeneratorTags.h"

#include "utils/FreeList.h"

namespace match3::sequence {

GeneratorTagsGroup* GeneratorTagsGroup::Make(const ProducerLayer* layer) {
    GeneratorTagsGroup* group = kestrel::FreeList<GeneratorTagsGroup>::Shared().Take();
    group->layer = layer;
    return group;
}

void GeneratorTagsGroup::dispose() {
    // Emptied before going back, since Make sets only the layer and a reused group would otherwise
    // show old tags.
    tags.clear();
    numbers.clear();
    generators.clear();
    layer = nullptr;
    kestrel::FreeList<GeneratorTagsGroup>::Shared().Give(this);
}

GeneratorTags* GeneratorTags::Make() {
    return kestrel::FreeList<GeneratorTags>::Shared().Take();
}

void GeneratorTags::dispose() {
    for (GeneratorTagsGroup* group : groups_)
        group->dispose();
    groups_.clear();
    kestrel::FreeList<GeneratorTags>::Shared().Give(this);
}

// Compares layers by address; a null layer matches its own group like the others.
GeneratorTagsGroup& GeneratorTags::get_group(const ProducerLayer* layer) {
    for (GeneratorTagsGroup* group : groups_)
        if (group->layer == layer)
            return *group;
    GeneratorTagsGroup* group = GeneratorTagsGroup::Make(layer);
    groups_.push_back(group);
    return *group;
}

}  // namespace match3::sequence
