#include "match3/engine/field/generator/sequence/GeneratorUtils.h"

#include "match3/engine/field/generator/sequence/ProducerTag.h"

namespace match3::sequence {

bool GeneratorUtils::HasNonstandardTags(const Generator& node) {
    static std::vector<const ProducerTag*> scratch;
    scratch.clear();
    node.collect_tags(scratch, false);
    for (const ProducerTag* tag : scratch)
        if ((tag->flags & ProducerTag::FLAG_CONTENT_IGNORE) == 0)
            return true;
    return false;
}

}  // namespace match3::sequence
