/*
 * Unwraps a merge result from a promise value, raising an error that names the type found instead.
 */
#include "match3/service/save/PlayerMergeResult.h"

#include "error/Error.h"

namespace match3 {

std::shared_ptr<PlayerMergeResult> PlayerMergeResult::From(const kestrel::Value& value) {
    auto result = value.objectAs<PlayerMergeResult>();
    if (!result)
        throw kestrel::Error("expected a merge result, got " + value.typeName());
    return result;
}

}  // namespace match3
