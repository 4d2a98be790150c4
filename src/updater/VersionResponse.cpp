/*
 * Builds responses as shared objects and gets them back out of a promise's Value.
 */
#include "updater/VersionResponse.h"

namespace kestrel {

std::shared_ptr<VersionResponse> VersionResponse::Make(std::string ourVersion,
                                                       std::optional<std::string> theirVersion,
                                                       const VersionState& state) {
    // The response keeps only the state's address, so the state must outlive it.
    return std::make_shared<VersionResponse>(std::move(ourVersion), std::move(theirVersion), state);
}

std::shared_ptr<VersionResponse> VersionResponse::From(const Value& value) {
    return value.objectAs<VersionResponse>();
}

}  // namespace kestrel
