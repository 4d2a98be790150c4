// The device's account record as stored, read by SharedObjectLocalAuth::loadState in an
// application (no page). The input is the record's entries, key and value texts alternating,
// each ended by a zero byte. The outcome is an account (a record with a non-empty "uid" and
// "pkey" text, holding exactly the stored keys), none (null), or a rejection naming a stored
// key; it settles at once and never raises.
#include <cstddef>
#include <cstdint>
#include <string>

#include "error/Error.h"
#include "match3/service/auth/SharedObjectLocalAuth.h"
#include "promise/Promise.h"
#include "support/FuzzCheck.h"
#include "support/MemoryRecords.h"

using namespace kestrel;

namespace {

bool nonEmptyText(const Record& record, const char* key) {
    const Value* value = record.find(key);
    return value && value->isString() && !value->asString().empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    testsupport::MemoryRecords records;
    platform::LocalRecords::Entries& entries = records.records["gemvale/user@/"];
    std::string pending;
    bool haveKey = false;
    for (size_t start = 0; start < input.size();) {
        size_t end = input.find('\0', start);
        if (end == std::string_view::npos)
            end = input.size();
        std::string text(input.substr(start, end - start));
        start = end + 1;
        if (!haveKey) {
            pending = std::move(text);
            haveKey = true;
            continue;
        }
        haveKey = false;
        bool repeated = false;
        for (const auto& [key, value] : entries)
            repeated = repeated || key == pending;
        if (!repeated)  // a store keeps its keys distinct
            entries.emplace_back(std::move(pending), std::move(text));
    }
    platform::LocalRecords* previous = platform::LocalRecords::install(&records);
    Promise::ResetForTesting();
    PromisePtr loaded;
    fuzz::mustSucceed("loading the record",
                      [&] { loaded = match3::SharedObjectLocalAuth(std::nullopt).loadState(); });
    loaded->suppress();
    fuzz::mustSucceed("settling the load", [] { Promise::ProcessAll(); });
    platform::LocalRecords::install(previous);

    const Value& result = loaded->result();
    if (loaded->status() == Promise::StatusPending)
        fuzz::fault("the load did not settle");
    if (loaded->status() == Promise::StatusRejected) {
        const std::string message = result.isString() ? result.asString() : std::string();
        bool named = false;
        for (const auto& [key, value] : entries)
            named = named ||
                    message.find("the value of \"" + key + "\" is not JSON") != std::string::npos;
        if (!named)
            fuzz::fault("a rejection names no stored key", message);
    } else if (!result.isNull()) {
        if (!result.isRecord())
            fuzz::fault("an account that is not a record");
        const Record& account = *result.asRecord();
        if (!nonEmptyText(account, "uid") || !nonEmptyText(account, "pkey"))
            fuzz::fault("an account without a uid or key");
        if (account.size() != entries.size())
            fuzz::fault("an account that is not the stored record");
    }
    Promise::ResetForTesting();
    return 0;
}
