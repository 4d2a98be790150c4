#pragma once
// The outcome of one version check: the version text of the running build as the query
// compared it, the published version (none when the query has no single one) and the state.
// It travels as a promise's result, so it is an Object.

#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "updater/VersionState.h"

namespace kestrel {

class VersionResponse final : public Object {
public:
    static std::shared_ptr<VersionResponse> Make(std::string ourVersion,
                                                 std::optional<std::string> theirVersion,
                                                 const VersionState& state);
    // The response a promise result holds, or null when it holds none.
    static std::shared_ptr<VersionResponse> From(const Value& value);

    const std::string& ourVersion() const { return ourVersion_; }
    const std::optional<std::string>& theirVersion() const { return theirVersion_; }
    const VersionState& state() const { return *state_; }

    std::string className() const override { return "kestrel::VersionResponse"; }

    VersionResponse(std::string ourVersion, std::optional<std::string> theirVersion,
                    const VersionState& state)
        : ourVersion_(std::move(ourVersion)),
          theirVersion_(std::move(theirVersion)),
          state_(&state) {}

private:
    std::string ourVersion_;
    std::optional<std::string> theirVersion_;
    const VersionState* state_;
};

}  // namespace kestrel
