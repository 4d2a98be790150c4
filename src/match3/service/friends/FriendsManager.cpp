/*
 * Collects friends' uids from registered networks and fetches public profiles, then hands both to
 * global Lua functions. An update runs through the source's process: the provider is queried,
 * ReadUids() checks the answer and Report() calls the scripts. Profiles take a separate path from
 * the save service through ReadProfiles(), where failures become false entries, so the scripts
 * still get a table. Continuations capture the weak Lua context and copies of keys or uids, not
 * the manager, and CallScripts() checks the context at the moment of each call.
 */
#include "match3/service/friends/FriendsManager.h"

#include "data/Base64.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/service/save/PublicDataSnapshot.h"
#include "match3/service/save/SaveService.h"
#include "promise/Promise.h"
#include "promise/SyncProcess.h"

namespace match3 {

using kestrel::Log;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// Owned through sources_. Its process stores a callback that refers back to the source, which is
// why that reference is weak.
struct FriendsManager::Source {
    std::string key;
    std::shared_ptr<IFriendsProvider> provider;
    std::unique_ptr<kestrel::SyncProcess> process;
};

namespace {

ValueArray Texts(const std::vector<std::string>& texts) {
    return ValueArray(texts.begin(), texts.end());
}

// Calls the scripts' global with one pushed argument list, protected, while the context is
// usable; a context that went or was disposed gets nothing.
template <class Push>
void CallScripts(const std::weak_ptr<kestrel::LuaContext>& lua, const char* name, int nargs,
                 Push push) {
    // The locked pointer keeps the context alive until the call is over, even if its other owners
    // release it meanwhile.
    const std::shared_ptr<kestrel::LuaContext> state = lua.lock();
    if (!state || state->disposed())
        return;
    // The stack height is restored on every path, including a throw halfway through the pushes.
    // With a height of 3, a global and one argument pushed before the throw make 5, and the final
    // setTop brings it back to 3.
    const int top = state->getTop();
    try {
        state->getGlobal(name);
        // The callable must push exactly nargs values; pcall takes that many from the stack and
        // expects the function right below them.
        push(*state);
        state->pcall(nargs, 0, name);
    } catch (const std::exception& e) {
        // A value Lua cannot hold (nesting past its stack, say) reaches nobody.
        Log.warning("friends", "$(global) not called: $(err)",
                    Record{{"global", std::string(name)}, {"err", std::string(e.what())}});
    }
    state->setTop(top);
}

void Report(const std::weak_ptr<kestrel::LuaContext>& lua, const std::string& key,
            const std::vector<std::string>& friends) {
    CallScripts(lua, "OnFriendsListUpdated", 2, [&](kestrel::LuaState& state) {
        state.pushString(key);
        state.pushArray(Texts(friends));
    });
}

}  // namespace

FriendsManager::FriendsManager(std::weak_ptr<kestrel::LuaContext> lua, SaveService& save)
    : lua_(std::move(lua)), save_(save) {}

FriendsManager::~FriendsManager() = default;

void FriendsManager::register_friends_provider(const std::string& key,
                                               std::shared_ptr<IFriendsProvider> provider) {
    auto source = std::make_shared<Source>();
    source->key = key;
    source->provider = std::move(provider);
    // A strong pointer in the callback would form a cycle, source to process to callback to
    // source, and the source would not be freed with the manager.
    std::weak_ptr<Source> weak = source;
    std::weak_ptr<kestrel::LuaContext> lua = lua_;
    source->process = std::make_unique<kestrel::SyncProcess>([weak, lua, key]() -> PromisePtr {
        const std::shared_ptr<Source> alive = weak.lock();
        if (!alive)
            return kestrel::Promise::Reject(Value(std::string("the friends source is gone")));
        const std::string sender = "friends-" + key;
        PromisePtr queried;
        // A provider that throws instead of returning a promise is turned into a rejection, so it
        // passes through the same warning as a failed query.
        try {
            queried = alive->provider->query_friend_uids();
        } catch (const std::exception& e) {
            queried = kestrel::Promise::Reject(Value(std::string(e.what())));
        }
        // The steps are chained so that a throw from ReadUids() in the first reaches the failure
        // handler of the second, and a malformed answer is logged like a failed query.
        return queried
            ->then([sender](const Value& result) {
                Log.info(sender, "got friends uids: $(list)", Record{{"list", result}});
                return Value(Texts(ReadUids(result)));
            })
            ->then(
                [lua, key](const Value& uids) {
                    // No kind checks are needed here: the previous step either produced an array
                    // of texts or threw.
                    std::vector<std::string> texts;
                    for (const Value& uid : *uids.asArray())
                        texts.push_back(uid.asString());
                    Report(lua, key, texts);
                    return Value();
                },
                [sender](const Value& reason) {
                    Log.warning(sender, "Failed to resolve friensd: $(err)",
                                Record{{"err", kestrel::DebugFormat::Format(reason)}});
                    // Rejected again after logging, so the process sees the run as failed rather
                    // than completed.
                    return Value(kestrel::Promise::Reject(reason));
                });
    });
    sources_.push_back(std::move(source));
}

void FriendsManager::request_update() {
    for (const std::shared_ptr<Source>& source : sources_) {
        // The failure is logged by the run; the next request tries again.
        source->process->request()->then({}, [](const Value&) { return Value(); });
    }
}

void FriendsManager::report_friends(const std::string& key,
                                    const std::vector<std::string>& friends) {
    Report(lua_, key, friends);
}

void FriendsManager::resolve_friends(const std::vector<std::string>& uids) {
    Log.info("friends", "resolving the following friends uids: $(list)",
             Record{{"list", Texts(uids)}});
    std::weak_ptr<kestrel::LuaContext> lua = lua_;
    PromisePtr fetched;
    // A synchronous throw joins the rejection path, so the scripts are answered in that case as
    // well.
    try {
        fetched = save_.fetchPublicProfiles(uids);
    } catch (const std::exception& e) {
        fetched = kestrel::Promise::Reject(Value(std::string(e.what())));
    }
    // The failure handler comes after ReadProfiles(), so it covers a failed fetch as well as an
    // answer that is no list. It returns a normal value, so the last step runs after success and
    // failure alike.
    fetched->then([uids](const Value& answer) { return Value(ReadProfiles(answer, uids)); })
        ->then({},
               [uids](const Value& reason) {
                   Log.info("friends", "friends resolution failed: $(err)",
                            Record{{"err", kestrel::DebugFormat::Format(reason)}});
                   // For the uids "a" and "b" the scripts receive a = false and b = false, the
                   // same shape as a successful answer with no usable profile.
                   Record none;
                   for (const std::string& uid : uids)
                       none.set(uid, Value(false));
                   return Value(std::move(none));
               })
        ->then([lua](const Value& profiles) {
            CallScripts(lua, "OnFriendsProfilesResolved", 1,
                        [&](kestrel::LuaState& state) { state.push(profiles); });
            return Value();
        });
}

std::vector<std::string> FriendsManager::keys() const {
    std::vector<std::string> out;
    for (const std::shared_ptr<Source>& source : sources_)
        out.push_back(source->key);
    return out;
}

// Registration accepts a key that is already present; the source registered first is the one found
// here. The pointer is borrowed and stays owned by the source.
IFriendsProvider* FriendsManager::provider(const std::string& key) const {
    for (const std::shared_ptr<Source>& source : sources_)
        if (source->key == key)
            return source->provider.get();
    return nullptr;
}

std::vector<std::string> FriendsManager::ReadUids(const Value& collection) {
    std::vector<std::string> out;
    auto add = [&out](const Value& uid) {
        // Numbers are not converted: a uid given as 42 refuses the whole collection instead of
        // being skipped.
        if (!uid.isString())
            throw kestrel::Error("friend uid is not a text: " + kestrel::DebugFormat::Format(uid));
        out.push_back(uid.asString());
    };
    if (collection.isArray()) {
        for (const Value& uid : *collection.asArray())
            add(uid);
    } else if (collection.isRecord()) {
        for (const auto& [name, uid] : *collection.asRecord())
            add(uid);
    } else {
        throw kestrel::Error("the friends answer is no list: " +
                             kestrel::DebugFormat::Format(collection));
    }
    return out;
}

// Takes the answer's members first and fills the gaps last. For the requested uids a, b and c,
// with a good record for a, damaged data for b and nothing for c, the result is a's record, b =
// false and c = false. A returned uid that was not requested is kept too.
Record FriendsManager::ReadProfiles(const Value& answer, const std::vector<std::string>& uids) {
    if (!answer.isArray())
        throw kestrel::Error("the public profiles answer is no list: " +
                             kestrel::DebugFormat::Format(answer));
    Record profiles;
    ValueArray records;
    for (const Value& member : *answer.asArray()) {
        const Value* uid = member.isRecord() ? member.asRecord()->find("uid") : nullptr;
        if (!uid || !uid->isString()) {
            Log.warning("friends", "a public profile without a uid is left out: $(record)",
                        Record{{"record", kestrel::DebugFormat::Format(member)}});
            continue;
        }
        // Works on a copy, as the answer is const. The uid pointer refers to the answer's member,
        // so it stays valid while the copy is changed and later moved away.
        Record record = *member.asRecord();
        try {
            const Value* data = record.find("data");
            if (!data || !data->isString())
                throw kestrel::Error("public data: no Base64 text");
            record.set("data",
                       PublicDataSnapshot::Unpack(kestrel::Base64::decode(data->asString())));
        } catch (const kestrel::Error& e) {
            // One damaged profile costs only its own entry.
            Log.warning("friends", "the public profile of $(uid) cannot be read: $(err)",
                        Record{{"uid", *uid}, {"err", std::string(e.what())}});
            profiles.set(uid->asString(), Value(false));
            continue;
        }
        Value entry(std::move(record));
        // The entry goes to the log list as a copy first, because the next step moves it into the
        // map.
        records.push_back(entry);
        profiles.set(uid->asString(), std::move(entry));
    }
    Log.info("friends", "got friends profiles: $(list)",
             Record{{"list", Value(std::move(records))}});
    // Checking for presence, not for a usable value, keeps the decoded records and the false
    // entries set above.
    for (const std::string& uid : uids)
        if (!profiles.has(uid))
            profiles.set(uid, Value(false));
    return profiles;
}

}  // namespace match3
