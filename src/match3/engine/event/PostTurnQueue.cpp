/*
 * Takes the shared tag on first use, with 0 meaning none taken yet, so a reset alone uses up no
 * tag.
 */
#include "match3/engine/event/PostTurnQueue.h"

#include "match3/engine/field/Field.h"

namespace match3 {

int32_t PostTurnQueue::tag() {
    if (tag_ == 0)
        tag_ = field_.makeNextTag();
    return tag_;
}

}  // namespace match3
