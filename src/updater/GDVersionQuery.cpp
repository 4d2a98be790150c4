#include "updater/GDVersionQuery.h"

#include <string_view>

#include "error/Error.h"
#include "net/http/UrlBuilding.h"
#include "serialize/CSVReader.h"
#include "updater/Version.h"
#include "updater/VersionLoad.h"
#include "utils/ByteArray.h"

namespace kestrel {
namespace {

enum class Test { Below, Equal };

struct Rule {
    std::string_view label;
    Test test;
    const VersionState* state;
};

const Rule* RuleOf(std::string_view label) {
    static const Rule rules[] = {
        {"Last Good Version", Test::Below, &VersionState::StaleVersion},
        {"Last Stale Version", Test::Below, &VersionState::BadVersion},
        {"Known Good", Test::Equal, &VersionState::GoodVersion},
        {"Known Stale", Test::Equal, &VersionState::StaleVersion},
        {"Known Bad", Test::Equal, &VersionState::BadVersion},
    };
    for (const Rule& rule : rules)
        if (rule.label == label)
            return &rule;
    return nullptr;
}

}  // namespace

std::string GDVersionQuery::AddressOf(const std::string& host, const std::string& key,
                                      const std::string& sheet) {
    return host + "/spreadsheets/d/" + UrlBuilding::EscapeSegment(key) +
           "/gviz/tq?tqx=out:csv&sheet=" + UrlBuilding::Escape(sheet);
}

std::shared_ptr<VersionResponse> GDVersionQuery::Judge(const std::string& buildId,
                                                       const ByteArray& sheet) {
    const std::optional<Version> ours = Version::ParseBuildID(buildId);
    if (!ours)
        return VersionResponse::Make(buildId, std::nullopt, VersionState::DevVersion);
    const VersionState* state = &VersionState::GoodVersion;
    CSVReader reader(sheet);
    size_t row = 0;
    while (!reader.isEOF()) {
        ++row;
        std::optional<std::string> label = reader.readCell();
        if (!label)
            continue;
        const Rule* rule = RuleOf(*label);
        size_t cell = 1;
        // Every cell of the row is read, so the next row starts where it should.
        while (std::optional<std::string> text = reader.readCell()) {
            ++cell;
            // Rows of other labels are the makers' notes: their cells are not versions.
            if (!rule)
                continue;
            const std::optional<Version> listed = Version::ParseSemVer(*text);
            if (!listed)
                throw Error("version sheet: row " + std::to_string(row) + ", cell " +
                            std::to_string(cell) + " holds a number that does not fit 32 bits");
            const int64_t order = Version::Compare(*ours, *listed);
            if (rule->test == Test::Below ? order < 0 : order == 0)
                state = rule->state;
        }
    }
    return VersionResponse::Make(buildId, std::nullopt, *state);
}

PromisePtr GDVersionQuery::queryVersionState() {
    return VersionLoad::Get(HttpRequest::URL(AddressOf(host_, key_, sheet_)),
                            HttpLoadData::Format::Binary)
        ->then([buildId = buildId_](const Value& reply) {
            if (!reply.isBytes())
                throw Error("version sheet: the reply is not bytes");
            return Value(Judge(buildId, *reply.asBytes()));
        });
}

}  // namespace kestrel
