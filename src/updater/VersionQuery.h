#pragma once
// The "version-list" query: a JSON object published on the game's web host, fetched with the
// time stamp parameter ts: "current" (a version text) and the lists "future", "good" and
// "stale" of version texts (each may be absent). Our version in the lists' form
// (major.minor.patch, the patch padded to three digits, "-metadata") is looked up in the
// order future, current, good, stale; where it is found decides the state. Unlisted, it is
// future when no listed version ranks above it, bad otherwise. A build id that does not read,
// or a modified build, is dev.

#include <memory>
#include <string>
#include <string_view>

#include "app/BuildID.h"
#include "updater/IVersionQuery.h"
#include "updater/VersionResponse.h"

namespace kestrel {

class VersionQuery final : public IVersionQuery {
public:
    explicit VersionQuery(std::string url, std::string buildId = BuildID::ID)
        : url_(std::move(url)), buildId_(std::move(buildId)) {}
    PromisePtr queryVersionState() override;

    // (our text, current, state) for the reply; raises for a reply that is not JSON (the
    // parser's error) or not of the form above (kestrel::Error naming the key and entry).
    static std::shared_ptr<VersionResponse> Judge(const std::string& buildId,
                                                  std::string_view reply);

private:
    std::string url_;
    std::string buildId_;
};

}  // namespace kestrel
