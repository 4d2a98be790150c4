#pragma once
// The query of builds that are not checked (the web, the desktop, Android outside Google
// Play): every check answers at once that the build is good.

#include <string>

#include "app/BuildID.h"
#include "updater/IVersionQuery.h"

namespace kestrel {

class NoVersionQuery final : public IVersionQuery {
public:
    explicit NoVersionQuery(std::string buildId = BuildID::ID) : buildId_(std::move(buildId)) {}
    // Resolves with (build id, build id, good).
    PromisePtr queryVersionState() override;

private:
    std::string buildId_;
};

}  // namespace kestrel
