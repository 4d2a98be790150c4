// The published build id file of the "version-id" check, judged for a running build: the first
// line of the input is the running build's id, the rest the file. Judging either refuses an
// empty file with its fixed text or gives (our id, the trimmed file, a state) where the state
// is current exactly when both ids are equal, dev for a modified build otherwise, and future
// only when both ids read and ours ranks above. Both ids' version texts are checked against
// a digit-by-digit reading of their numbers (a run past 32 bits is refused, never wrapped).
#include <cstddef>
#include <cstdint>
#include <string>

#include "VersionFuzzCheck.h"
#include "error/Error.h"
#include "updater/OldVersionQuery.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::VersionInput input = fuzz::splitVersionInput(data, size);
    fuzz::checkVersionTexts(input.buildId);
    fuzz::checkVersionTexts(input.data);
    std::shared_ptr<VersionResponse> response;
    try {
        response = OldVersionQuery::Judge(input.buildId, input.data);
    } catch (const Error& e) {
        if (e.message() != "version file: the published build id is empty")
            fuzz::fault("a refusal that is not the empty file's", e.message());
        if (input.data.find_first_not_of(" \t\n\v\f\r") != std::string_view::npos)
            fuzz::fault("a file with an id refused as empty");
        return 0;
    }
    const VersionState& state = response->state();
    if (!fuzz::isKnownState(&state) || response->ourVersion() != input.buildId ||
        !response->theirVersion())
        fuzz::fault("a response that does not hold the build id and a state");
    const std::string& theirs = *response->theirVersion();
    if (theirs.empty() || theirs.find_first_of(" \t\n\v\f\r") == 0 ||
        input.data.find(theirs) == std::string_view::npos)
        fuzz::fault("the published id is not the file trimmed", theirs);
    if ((&state == &VersionState::CurrentVersion) != (theirs == input.buildId))
        fuzz::fault("current without equal ids, or equal ids not current");
    if (&state == &VersionState::DevVersion && !input.buildId.ends_with("-m"))
        fuzz::fault("dev for a build that is not modified");
    if (&state == &VersionState::FutureVersion) {
        const auto ours = Version::ParseBuildID(input.buildId);
        const auto published = Version::ParseBuildID(theirs);
        if (!ours || !published || Version::Compare(*ours, *published) <= 0)
            fuzz::fault("future for a build that does not rank above the published one");
    }
    if (&state == &VersionState::StaleVersion)
        fuzz::fault("the version file never makes a build stale");
    return 0;
}
