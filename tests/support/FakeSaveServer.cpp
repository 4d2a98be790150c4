/*
 * Keeps, for each account, a chain of commits, an optional public text and a queue of patches, all
 * in memory under one lock. Calls come in through reply and answerCalls to serve, which answers
 * "fetch_public" for anyone, then resolves the token to an account for the rest and passes "read"
 * and "commit" on to their own methods. Tests fill and inspect the same accounts through the
 * public methods. The last commit of a chain is the current save.
 */
#include "support/FakeSaveServer.h"

#include "crypto/SHA1.h"
#include "data/Base64.h"
#include "data/JsonText.h"

namespace testing_support {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// Points into args, so the result must not outlive them. Null stands for a missing argument as
// well as for one that is no string.
const std::string* textArg(const Record& args, const char* key) {
    const Value* v = args.find(key);
    return v && v->isString() ? &v->asString() : nullptr;
}

// A text argument, with null or absence read as the empty text.
std::optional<std::string> optionalText(const Record& args, const char* key) {
    // No value at all is returned only for an argument of a wrong type, which lets commit refuse
    // it while accepting a missing parent.
    const Value* v = args.find(key);
    if (!v || v->isNullish())
        return std::string();
    if (!v->isString())
        return std::nullopt;
    return v->asString();
}

// The SHA-1 of the bytes of a Base64 text, or none when it is no Base64.
std::optional<std::string> digestOf(const std::string& base64) {
    try {
        return kestrel::SHA1::hexDigest(kestrel::Base64::decode(base64).bytes());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

FakeSaveServer::FakeSaveServer() {
    // The handler holds a bare this, so no batch may arrive for the path once this object is gone.
    auth.game.service(Path, [this](const FakeGameServer::Batch& batch) { return reply(batch); });
}

FakeSaveServer::~FakeSaveServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    end();
}

std::vector<FakeSaveServer::Commit> FakeSaveServer::chain(const std::string& uid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = accounts_.find(uid);
    return found != accounts_.end() ? found->second.chain : std::vector<Commit>{};
}

void FakeSaveServer::putSave(const std::string& uid, const Commit& commit) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Appended without the parent check a "commit" call goes through, so a test can set up any
    // history.
    accounts_[uid].chain.push_back(commit);
}

void FakeSaveServer::putPublicData(const std::string& uid, const std::string& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_[uid].publicData = data;
}

std::optional<std::string> FakeSaveServer::publicData(const std::string& uid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = accounts_.find(uid);
    return found != accounts_.end() ? found->second.publicData : std::nullopt;
}

void FakeSaveServer::addPatch(const std::string& uid, const std::string& hash, const Value& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_[uid].patches.emplace_back(hash, data);
}

size_t FakeSaveServer::patchCount(const std::string& uid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = accounts_.find(uid);
    return found != accounts_.end() ? found->second.patches.size() : 0;
}

void FakeSaveServer::release(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Erased before the wake-up and under the lock, so that a call waiting in the stall finds it
    // gone when it looks again.
    stalls_.erase(method);
    released_.notify_all();
}

LoopbackHttpServer::Response FakeSaveServer::reply(const FakeGameServer::Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    return answerCalls(
        batch, lock,
        [this](const std::string& method, const Record& args, std::optional<Value>& refusal) {
            return serve(method, args, refusal);
        });
}

Value FakeSaveServer::serve(const std::string& method, const Record& args,
                            std::optional<Value>& refusal) {
    if (method == "fetch_public") {
        ValueArray found;
        const Value* uids = args.find("uids");
        if (uids && uids->isArray())
            for (const Value& uid : *uids->asArray()) {
                // Looked up with find, so asking creates no account. Unknown accounts and those
                // without public data are left out, and the answer can be shorter than "uids";
                // each entry carries its uid for that reason.
                const auto account =
                    uid.isString() ? accounts_.find(uid.asString()) : accounts_.end();
                if (account != accounts_.end() && account->second.publicData)
                    found.push_back(Record{{"uid", uid}, {"data", *account->second.publicData}});
            }
        return found;
    }
    // Every other method carries the account's token.
    const std::string* token = textArg(args, "token");
    // The auth server is asked while this service's lock is held, so nothing may call in here
    // while holding the auth server's lock.
    const auto uid = token ? auth.uidOfToken(*token) : std::nullopt;
    if (!uid) {
        refusal = Code("bad_token");
        return Value();
    }
    // Creates an empty account at the first call with a valid token, whatever the method.
    Account& account = accounts_[*uid];
    if (method == "read")
        return read(account, args);
    if (method == "commit")
        return commit(account, args, refusal);
    if (method == "save_public") {
        const std::string* hash = textArg(args, "hash");
        const std::string* data = textArg(args, "data");
        // The hash is taken over the decoded bytes, not over the Base64 text. A mismatch leaves
        // the earlier public data in place.
        if (!hash || !data || !digestOf(*data) || *digestOf(*data) != *hash) {
            refusal = Code("bad_hash");
            return Value();
        }
        account.publicData = *data;
        return true;
    }
    if (method == "get_patch") {
        if (account.patches.empty())
            return nullptr;
        // The oldest patch is answered but not removed, so the same one comes back until
        // "consume_patch" names its hash. That hash is the one given to addPatch; it is not
        // computed from the data.
        const auto& [hash, data] = account.patches.front();
        const std::string text = kestrel::JsonText::compact(data);
        return Record{{"hash", hash},
                      {"data", kestrel::Base64::encode(kestrel::ByteArray::fromString(text))}};
    }
    if (method == "consume_patch") {
        const std::string* hash = textArg(args, "hash");
        // Removes the first match only, so two patches with one hash take two calls. The loop must
        // stop after the erase, which invalidates the iterator. A hash that matches nothing still
        // answers true.
        for (auto it = account.patches.begin(); it != account.patches.end(); ++it)
            if (hash && it->first == *hash) {
                account.patches.erase(it);
                break;
            }
        return true;
    }
    refusal = Code("unknown_method");
    return Value();
}

Value FakeSaveServer::read(const Account& account, const Record& args) const {
    if (account.chain.empty())
        return nullptr;
    const Commit& current = account.chain.back();
    const std::optional<std::string> hash = optionalText(args, "hash");
    const std::optional<std::string> device = optionalText(args, "device_id");
    Record answer{{"hash", current.hash}, {"device_id", current.deviceId}};
    // The hash is compared before the device. With current save h2 from device A, a reader holding
    // h2 gets "not_modified", one holding h1 on A gets "same_device", and one holding h1 on B gets
    // "ok". Only "ok" carries the data.
    if (hash && *hash == current.hash)
        answer.set("status", "not_modified");
    else if (device && !device->empty() && *device == current.deviceId)
        answer.set("status", "same_device");
    else {
        answer.set("status", "ok");
        answer.set("data", current.data);
    }
    return answer;
}

Value FakeSaveServer::commit(Account& account, const Record& args, std::optional<Value>& refusal) {
    const std::optional<std::string> parent = optionalText(args, "parent");
    const std::string* hash = textArg(args, "hash");
    const std::string* device = textArg(args, "device_id");
    const std::string* data = textArg(args, "data");
    // The parent may be null or absent, as in a first commit, but the other three must be present
    // as text.
    if (!parent || !hash || !device || !data) {
        refusal = Code("bad_request");
        return Value();
    }
    // An empty chain counts as an empty current hash, which is what a missing parent reads as, so
    // the first commit of an account passes the parent check below.
    const std::string current = account.chain.empty() ? "" : account.chain.back().hash;
    const Commit next{*hash, *parent, *device, *data};
    // Tested before the parent, so sending the current commit again does not lengthen the chain.
    if (*hash == current)
        return Record{{"status", "not_modified"}, {"hash", current}};
    if (*parent == current) {
        account.chain.push_back(next);
        return Record{{"status", "ok"}, {"hash", *hash}};
    }
    // The device that made the current save may commit on an older parent. With the chain h1, h2
    // and h2 from device A, a commit h3 on parent h1 is appended when it comes from A, while from
    // B it is a conflict. The parent in a stored commit is therefore not always the entry before
    // it.
    if (!account.chain.empty() && !device->empty() && *device == account.chain.back().deviceId) {
        account.chain.push_back(next);
        return Record{{"status", "same_device"}, {"hash", *hash}};
    }
    // Nothing is stored here; the answer names the current hash, which the client can use as
    // parent for its next commit.
    return Record{{"status", "conflict"}, {"hash", current}};
}

}  // namespace testing_support
