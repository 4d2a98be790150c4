// An answer of the save service, as JSON text, read by each of its readers: the cloud read,
// the commit, the read of another account's save and the patch. Each either raises a
// kestrel::Error that names the answer it refuses ("invalid fetch response", "invalid save
// response", "invalid response", "invalid patch response", or the save reader's "save data: "
// for a foreign save that is no player object) or gives a result of its kind: a read of the
// token's account with one of the four statuses, bytes only with "ok", and a snapshot that
// descends from itself; a commit status of the four; a foreign save or null; a patch with a
// hash, or null.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/Value.h"
#include "error/Error.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/SavePatch.h"
#include "match3/service/save/SaveResult.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/save/SaveSnapshot.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;
using match3::SaveService;
using kestrel::fuzz::fault;

namespace {

// Runs one reader: true with its result, false after a clean refusal beginning with one of
// the prefixes.
template <class Read>
bool readOrRefuse(Read read, Value& result, std::initializer_list<const char*> prefixes) {
    try {
        result = read();
        return true;
    } catch (const Error& e) {
        const std::string message = e.message();
        for (const char* prefix : prefixes)
            if (message.rfind(prefix, 0) == 0)
                return false;
        fault("a refusal that does not name the answer", message);
    }
}

void checkFetch(const Value& answer) {
    Value value;
    if (!readOrRefuse([&] { return SaveService::ReadFetchAnswer(answer, "uid-1"); }, value,
                      {"invalid fetch response"}))
        return;
    const auto result = value.objectAs<match3::FetchResult>();
    if (!result)
        fault("a read without a fetch result");
    const std::string& status = result->status;
    if (status != "ok" && status != "empty" && status != "not_modified" && status != "same_device")
        fault("a read with an unknown status", status);
    if (result->uid != "uid-1")
        fault("a read of another account");
    if (result->data.has_value() != (status == "ok"))
        fault("save bytes with a status other than ok, or ok without them");
    if (status == "empty" && (result->hash || result->deviceID))
        fault("an empty read with a hash or a device");
    const auto snapshot = result->toSnapshot();
    if (snapshot->parentHash != result->hash || snapshot->hash != result->hash)
        fault("a cloud snapshot that does not descend from itself");
}

void checkCommit(const Value& answer) {
    Value value;
    if (!readOrRefuse([&] { return SaveService::ReadSaveAnswer(answer); }, value,
                      {"invalid save response"}))
        return;
    const auto result = value.objectAs<match3::SaveResult>();
    if (!result)
        fault("a commit without a save result");
    const std::string& status = result->status;
    if (status != "ok" && status != "not_modified" && status != "same_device_override" &&
        status != "conflict")
        fault("a commit with an unknown status", status);
}

void checkForeign(const Value& answer) {
    Value value;
    if (!readOrRefuse([&] { return SaveService::ReadForeignAnswer(answer); }, value,
                      {"invalid response", "save data: "}))
        return;
    if (!value.isNull() && !value.objectAs<match3::SaveSnapshot>())
        fault("a foreign read that is neither a save nor null");
}

void checkPatch(const Value& answer) {
    Value value;
    if (!readOrRefuse([&] { return SaveService::ReadPatchAnswer(answer); }, value,
                      {"invalid patch response"}))
        return;
    if (value.isNull())
        return;
    if (!value.objectAs<match3::SavePatch>())
        fault("a patch read that is neither a patch nor null");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value answer;
    if (!fuzz::readsCleanly([&] { answer = JsonParser::parse(fuzz::textOf(data, size)); }))
        return 0;
    checkFetch(answer);
    checkCommit(answer);
    checkForeign(answer);
    checkPatch(answer);
    return 0;
}
