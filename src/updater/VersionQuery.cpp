/*
 * Fetches the published version list as text and turns it into a VersionResponse.
 * queryVersionState builds the request and chains Judge onto the load's promise, while Judge works
 * from its two arguments alone. Judge checks the whole reply before it looks at the build id, so a
 * malformed reply raises even for a dev build.
 */
#include "updater/VersionQuery.h"

#include <vector>

#include "error/Error.h"
#include "serialize/JsonParser.h"
#include "updater/Version.h"
#include "updater/VersionLoad.h"

namespace kestrel {
namespace {

// Borrows both members: text points into the parsed reply, so an entry must not outlive it.
struct Listed {
    const std::string* text;
    const VersionState* where;
};

// The texts of one list, which may be absent or null.
void AddList(const Record& reply, const char* key, const VersionState& where,
             std::vector<Listed>& out) {
    const Value* list = reply.find(key);
    if (!list || list->isNull())
        return;
    if (!list->isArray())
        throw Error(std::string("version list: '") + key + "' must be a list of version texts");
    size_t index = 0;
    for (const Value& entry : *list->asArray()) {
        if (!entry.isString())
            throw Error(std::string("version list: entry ") + std::to_string(index) + " of '" +
                        key + "' is not a text");
        out.push_back({&entry.asString(), &where});
        ++index;
    }
}

}  // namespace

std::shared_ptr<VersionResponse> VersionQuery::Judge(const std::string& buildId,
                                                     std::string_view reply) {
    const Value parsed = JsonParser::parse(reply);
    if (!parsed.isRecord())
        throw Error("version list: the reply must be a JSON object");
    const Record& record = *parsed.asRecord();
    const Value* current = record.find("current");
    if (!current || !current->isString())
        throw Error("version list: 'current' must be a version text");
    std::vector<Listed> visits;
    AddList(record, "future", VersionState::FutureVersion, visits);
    visits.push_back({&current->asString(), &VersionState::CurrentVersion});
    AddList(record, "good", VersionState::GoodVersion, visits);
    AddList(record, "stale", VersionState::StaleVersion, visits);

    const std::string& theirs = current->asString();
    const std::optional<Version> ours = Version::ParseBuildID(buildId);
    // Without a readable, unmodified version there is nothing to look up, so the raw build id is
    // reported as our version.
    if (!ours || ours->modified)
        return VersionResponse::Make(buildId, theirs, VersionState::DevVersion);
    const std::string ourText = ours->listText();
    bool noneAhead = true;
    // The order of visits settles duplicates: a text in both good and stale returns good. An entry
    // that does not parse has no rank but can still match as text. Build 1.4.2 looks for
    // "1.4.002"; unlisted, it is bad if 1.5.000 is listed, and future if 1.3.010 is the highest.
    for (const Listed& entry : visits) {
        const std::optional<Version> listed = Version::ParseSemVer(*entry.text);
        if (listed && Version::Compare(*listed, *ours) > 0)
            noneAhead = false;
        if (*entry.text == ourText)
            return VersionResponse::Make(ourText, theirs, *entry.where);
    }
    return VersionResponse::Make(
        ourText, theirs, noneAhead ? VersionState::FutureVersion : VersionState::BadVersion);
}

PromisePtr VersionQuery::queryVersionState() {
    HttpRequest request = HttpRequest::URL(url_);
    request.withParam("ts", VersionLoad::TimeStamp());
    // The callback holds its own copy of the build id, so it does not need this query to be alive
    // when the reply arrives.
    return VersionLoad::Get(request, HttpLoadData::Format::Text)
        ->then([buildId = buildId_](const Value& reply) {
            if (!reply.isString())
                throw Error("version list: the reply is not a text");
            return Value(Judge(buildId, reply.asString()));
        });
}

}  // namespace kestrel
