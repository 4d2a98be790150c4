#include "updater/NoVersionQuery.h"

#include "updater/VersionResponse.h"

namespace kestrel {

PromisePtr NoVersionQuery::queryVersionState() {
    return Promise::Resolve(
        Value(VersionResponse::Make(buildId_, buildId_, VersionState::GoodVersion)));
}

}  // namespace kestrel
