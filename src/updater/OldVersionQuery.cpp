#include "updater/OldVersionQuery.h"

#include "error/Error.h"
#include "updater/Version.h"
#include "updater/VersionLoad.h"

namespace kestrel {
namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view space = " \t\n\v\f\r";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The id without its last two "-"-separated parts (the date and the time).
std::string_view WithoutDateAndTime(std::string_view id) {
    for (int i = 0; i < 2; ++i) {
        const size_t dash = id.rfind('-');
        id = dash == std::string_view::npos ? std::string_view() : id.substr(0, dash);
    }
    return id;
}

}  // namespace

std::shared_ptr<VersionResponse> OldVersionQuery::Judge(const std::string& buildId,
                                                        std::string_view reply) {
    const std::string theirs(Trim(reply));
    if (theirs.empty())
        throw Error("version file: the published build id is empty");
    const VersionState* state;
    if (theirs == buildId) {
        state = &VersionState::CurrentVersion;
    } else if (std::string_view(buildId).ends_with("-m")) {
        state = &VersionState::DevVersion;
    } else if (std::string_view(theirs).ends_with("-m")) {
        state = &VersionState::GoodVersion;
    } else if (WithoutDateAndTime(theirs) == WithoutDateAndTime(buildId)) {
        state = &VersionState::GoodVersion;
    } else {
        const std::optional<Version> ours = Version::ParseBuildID(buildId);
        const std::optional<Version> published = Version::ParseBuildID(theirs);
        const bool ahead = ours && published && Version::Compare(*ours, *published) > 0;
        state = ahead ? &VersionState::FutureVersion : &VersionState::BadVersion;
    }
    return VersionResponse::Make(buildId, theirs, *state);
}

PromisePtr OldVersionQuery::queryVersionState() {
    if (buildId_.find("lts/") != std::string::npos)
        return Promise::Resolve(
            Value(VersionResponse::Make(buildId_, buildId_, VersionState::GoodVersion)));
    HttpRequest request = HttpRequest::URL(url_);
    request.withParam("ts", VersionLoad::TimeStamp());
    return VersionLoad::Get(request, HttpLoadData::Format::Text)
        ->then([buildId = buildId_](const Value& reply) {
            if (!reply.isString())
                throw Error("version file: the reply is not a text");
            return Value(Judge(buildId, reply.asString()));
        });
}

}  // namespace kestrel
