/*
 * Loads and saves the account record in two places, the device's local records and, where there is
 * one, the hosting page. Loading prefers the local record and asks the page only when that holds
 * no account. Saving merges into the local record and then tells the page; the two writes fail
 * independently, and only a local failure rejects the promise.
 */
#include "match3/service/auth/SharedObjectLocalAuth.h"

#include <exception>

#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/jsapi/JSApi.h"
#include "platform/LocalRecords.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;

bool hasText(const Record& record, std::string_view key) {
    const Value* value = record.find(key);
    return value && value->isString() && !value->asString().empty();
}

// The page's answer as a promise; a bridge that fails at once rejects with its reason.
PromisePtr callPage(JSApi& api, const std::string& name, const kestrel::ValueArray& args) {
    // Turns a throw into a rejection, so that callers have one failure path to handle.
    try {
        return api.invokeAsync(name, args);
    } catch (const std::exception& e) {
        return Promise::Reject(Value(std::string(e.what())));
    }
}

}  // namespace

// The slash is part of the token, so the name needs no case for a missing isolation: "a" gives
// "a/" and a name ending in "/a/user", none gives one ending in "/user".
SharedObjectLocalAuth::SharedObjectLocalAuth(const std::optional<std::string>& isolation)
    : isolationToken_(isolation && !isolation->empty() ? *isolation + "/" : std::string()) {}

std::string SharedObjectLocalAuth::recordName() const {
    return "gemvale/" + isolationToken_ + "user";
}

// Every stored value is parsed before the account is looked for, so a single unreadable one fails
// the whole load, and loadState then rejects without asking the page.
std::optional<Record> SharedObjectLocalAuth::readLocal() const {
    const std::string name = recordName();
    Record record;
    for (const auto& [key, text] : LocalRecords::current().read(name, LOCAL_PATH)) {
        try {
            record.set(key, kestrel::JsonParser::parse(text));
        } catch (const kestrel::Error& e) {
            throw kestrel::Error("local record \"" + name + "\": the value of \"" + key +
                                 "\" is not JSON: " + e.message());
        }
    }
    // A record lacking either text counts as no account, whatever else it holds.
    if (hasText(record, "uid") && hasText(record, "pkey"))
        return record;
    return std::nullopt;
}

PromisePtr SharedObjectLocalAuth::loadState() {
    std::optional<Record> local;
    try {
        local = readLocal();
    } catch (const std::exception& e) {
        return Promise::Reject(Value(std::string(e.what())));
    }
    if (local)
        return Promise::Resolve(Value(std::move(*local)));
    JSApi* api = JSApi::Instance();
    if (!api)
        return Promise::Resolve(Value(nullptr));
    return callPage(*api, "load_local_user", {isolationToken_});
}

// Reads, merges and writes back: if the record has "uid" and "token" and state has only "token",
// the token is replaced and "uid" stays. A failure is kept in a variable instead of returned at
// once, so that the page is still told.
PromisePtr SharedObjectLocalAuth::saveState(const Record& state) {
    const std::string name = recordName();
    std::optional<std::string> failure;
    try {
        LocalRecords& records = LocalRecords::current();
        LocalRecords::Entries entries = records.read(name, LOCAL_PATH);
        for (const auto& [key, value] : state) {
            // The text is made before the entry is touched; readLocal parses it back from JSON.
            std::string text = kestrel::JsonText::compact(value);
            auto it = entries.begin();
            while (it != entries.end() && it->first != key)
                ++it;
            if (it == entries.end())
                entries.emplace_back(key, std::move(text));
            else
                it->second = std::move(text);
        }
        records.write(name, LOCAL_PATH, entries);
    } catch (const std::exception& e) {
        failure = e.what();
        Log.warning("user", "Failed to save user into local storage: $(err)",
                    Record{{"err", *failure}});
    }
    const HostTarget* target = HostSession::Instance().target;
    // Targets are compared by address, so only the HostTarget::Web object itself counts as the
    // web.
    PromisePtr page = target == &HostTarget::Web ? storeOnPage(state) : Promise::Resolve(true);
    if (!failure)
        return page;
    // storeOnPage turns a failed page call into false, so this step is reached after a page
    // failure too, and the local reason is the one reported.
    return page->then([failure](const Value&) -> Value { throw kestrel::Error(*failure); })
        ->suppress();
}

// A page failure is logged and resolves with false; without a bridge there is nothing to store,
// which counts as success.
PromisePtr SharedObjectLocalAuth::storeOnPage(const Record& state) const {
    JSApi* api = JSApi::Instance();
    if (!api)
        return Promise::Resolve(true);
    return callPage(*api, "store_local_user", {Value(state), isolationToken_})
        ->then(
            [](const Value&) -> Value {
                Log.trace("user", "Successfully saved user into js storage");
                return true;
            },
            [](const Value& reason) -> Value {
                Log.warning("user", "Failed to save user into js storage: $(err)",
                            Record{{"err", reason}});
                return false;
            });
}

}  // namespace match3
