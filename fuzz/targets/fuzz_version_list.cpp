// The published version list of the "version-list" check (JSON text), judged for a running
// build: the first line of the input is the running build's id, the rest the list. Judging
// either refuses cleanly (the JSON parser's errors, or a kestrel::Error beginning "version
// list: ") or gives (our list text, the list's "current", a state): dev exactly when the id
// does not read or is modified (and then our text is the id), otherwise our text is the id's
// list text, and current, good or stale only when the list names our text there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "VersionFuzzCheck.h"
#include "error/Error.h"
#include "serialize/JsonParser.h"
#include "updater/VersionQuery.h"

using namespace kestrel;

namespace {

// Whether the list under the key names the text.
bool lists(const Value& reply, const char* key, const std::string& text) {
    const Value* list = reply.asRecord()->find(key);
    if (!list || !list->isArray())
        return false;
    for (const Value& entry : *list->asArray())
        if (entry.isString() && entry.asString() == text)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::VersionInput input = fuzz::splitVersionInput(data, size);
    fuzz::checkVersionTexts(input.buildId);
    std::shared_ptr<VersionResponse> response;
    if (!fuzz::readsCleanly([&] { response = VersionQuery::Judge(input.buildId, input.data); }))
        return 0;
    Value reply;
    fuzz::mustSucceed("parsing a list that was judged",
                      [&] { reply = JsonParser::parse(input.data); });
    const VersionState& state = response->state();
    const Value* current = reply.asRecord()->find("current");
    if (!fuzz::isKnownState(&state) || !response->theirVersion() ||
        *response->theirVersion() != current->asString())
        fuzz::fault("a response without a state or the list's current version");
    const auto ours = Version::ParseBuildID(input.buildId);
    if ((&state == &VersionState::DevVersion) != (!ours || ours->modified))
        fuzz::fault("dev for a build that reads, or no dev for one that does not");
    if (&state == &VersionState::DevVersion) {
        if (response->ourVersion() != input.buildId)
            fuzz::fault("a dev response without the build id");
        return 0;
    }
    const std::string ourText = ours->listText();
    if (response->ourVersion() != ourText)
        fuzz::fault("our version is not the build's list text", response->ourVersion());
    if (&state == &VersionState::CurrentVersion && current->asString() != ourText)
        fuzz::fault("current while the list's current version is another");
    if (&state == &VersionState::GoodVersion && !lists(reply, "good", ourText))
        fuzz::fault("good while the good list does not name our version");
    if (&state == &VersionState::StaleVersion && !lists(reply, "stale", ourText))
        fuzz::fault("stale while the stale list does not name our version");
    return 0;
}
