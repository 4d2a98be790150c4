#pragma once
// The "version-id" query: a text file on the game's web host holding the latest build id,
// fetched with the time stamp parameter ts. A long-term-support build (its id holds "lts/")
// is good without asking.
//
// Judging the reply (white space trimmed): the same id is current; a modified running build
// is dev; a modified published build leaves ours good; ids that differ only in their date and
// time are good. Otherwise ours is future when both ids read as build ids and ours ranks above
// the published one (a build released before the file was updated must not be sent back to an
// older one), and bad when it ranks below or either id does not read. An empty reply is
// refused: a file emptied on the host says nothing about the build.

#include <memory>
#include <string>
#include <string_view>

#include "app/BuildID.h"
#include "updater/IVersionQuery.h"
#include "updater/VersionResponse.h"

namespace kestrel {

class OldVersionQuery final : public IVersionQuery {
public:
    explicit OldVersionQuery(std::string url, std::string buildId = BuildID::ID)
        : url_(std::move(url)), buildId_(std::move(buildId)) {}
    PromisePtr queryVersionState() override;

    // (build id, published id, state) for the reply text; raises kestrel::Error for an empty
    // reply.
    static std::shared_ptr<VersionResponse> Judge(const std::string& buildId,
                                                  std::string_view reply);

private:
    std::string url_;
    std::string buildId_;
};

}  // namespace kestrel
