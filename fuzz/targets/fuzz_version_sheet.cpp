// The published version sheet of the "version-googledrive" check (CSV bytes), judged for a
// running build: the first line of the input is the running build's id, the rest the sheet.
// Judging either refuses with a kestrel::Error naming a row and cell ("version sheet: row ")
// or gives (our id, none, a state) that is dev exactly when the id does not read and
// otherwise good, stale or bad; a sheet of one label's row with our own version gives that
// label's state. Every cell the rules read is a version text checked against a digit-by-digit
// reading of its numbers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "VersionFuzzCheck.h"
#include "error/Error.h"
#include "serialize/CSVReader.h"
#include "updater/GDVersionQuery.h"
#include "utils/ByteArray.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::VersionInput input = fuzz::splitVersionInput(data, size);
    fuzz::checkVersionTexts(input.buildId);
    const ByteArray sheet = ByteArray::fromString(input.data);
    {
        CSVReader reader(sheet);
        for (int cells = 0; !reader.isEOF() && cells < 64;) {
            while (std::optional<std::string> cell = reader.readCell()) {
                fuzz::checkVersionTexts(*cell);
                if (++cells >= 64)
                    break;
            }
        }
    }
    std::shared_ptr<VersionResponse> response;
    try {
        response = GDVersionQuery::Judge(input.buildId, sheet);
    } catch (const Error& e) {
        if (e.message().rfind("version sheet: row ", 0) != 0)
            fuzz::fault("a refusal that names no row", e.message());
        return 0;
    }
    const VersionState& state = response->state();
    const auto ours = Version::ParseBuildID(input.buildId);
    if (!fuzz::isKnownState(&state) || response->ourVersion() != input.buildId ||
        response->theirVersion() || &state == &VersionState::CurrentVersion ||
        &state == &VersionState::FutureVersion || (&state == &VersionState::DevVersion) != !ours)
        fuzz::fault("a sheet response out of its states");
    if (!ours)
        return 0;
    // Our own version under each "Known" label decides alone.
    std::string text;
    for (char c : ours->listText())
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    const struct {
        const char* label;
        const VersionState* state;
    } known[] = {{"Known Good", &VersionState::GoodVersion},
                 {"Known Stale", &VersionState::StaleVersion},
                 {"Known Bad", &VersionState::BadVersion}};
    for (const auto& k : known) {
        const auto alone = GDVersionQuery::Judge(
            input.buildId, ByteArray::fromString(std::string(k.label) + ",\"" + text + "\"\n"));
        if (&alone->state() != k.state)
            fuzz::fault("our own version under a known label", k.label);
    }
    return 0;
}
