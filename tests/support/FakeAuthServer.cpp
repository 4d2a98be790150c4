/*
 * Answers batches of auth calls in tests, keeping accounts, identities, temporary keys and issued
 * tokens in memory. The constructor registers reply() with the game server; reply() takes the
 * requests in order, uses a scripted answer where there is one and serve() otherwise, and packs
 * the entries into one response. serve() first handles the methods that carry no "token" argument,
 * then resolves that token to a uid for the rest. Test and server threads share the state under
 * mutex_: public methods that touch it take the lock, while serve(), clock(), issue(), tokenUid()
 * and the answer builders expect it held and must not call those that lock.
 */
#include "support/FakeAuthServer.h"

#include <chrono>
#include <cmath>

#include "crypto/SHA1.h"
#include "data/Base64.h"
#include "data/JsonText.h"

namespace testing_support {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// The identity logins and the argument that carries the player's network credential.
const std::map<std::string, std::string>& IdentityCredentials() {
    static const std::map<std::string, std::string> credentials = {
        {"login_fb", "request"},
        {"login_vk", "vk_auth_token"},
        {"login_ok", "ok_auth_token"},
        {"login_my", "my_auth_token"},
        {"login_google", "google_auth_token"},
        {"login_yandex", "signature"},
        {"login_gamepush", "signature"},
        {"login_y8", "y8_auth_token"}};
    return credentials;
}

// The friends lookups: the list's argument, the provider type and its uid key.
struct FriendsLookup {
    const char* list;
    const char* type;
    const char* uidKey;
};
const std::map<std::string, FriendsLookup>& FriendsLookups() {
    static const std::map<std::string, FriendsLookup> lookups = {
        {"resolve_fb_users", {"fb_uids", "facebook", "fb_uid"}},
        {"resolve_vk_users", {"vk_uids", "vk", "vk_uid"}},
        {"resolve_ok_users", {"ok_uids", "ok", "ok_uid"}},
        {"resolve_my_users", {"my_uids", "my", "my_uid"}},
        {"resolve_y8_users", {"y8_uids", "y8", "y8_uid"}}};
    return lookups;
}

// Null both for a missing argument and for one that is not text, so callers refuse the two alike.
// The pointer refers into args and lasts no longer than it.
const std::string* textArg(const Record& args, const char* key) {
    const Value* v = args.find(key);
    return v && v->isString() ? &v->asString() : nullptr;
}

}  // namespace

FakeAuthServer::FakeAuthServer() {
    // The handler keeps this, so the object has to stay at one address while game serves.
    game.service(Path, [this](const FakeGameServer::Batch& batch) { return reply(batch); });
}

FakeAuthServer::~FakeAuthServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Runs before the member game is destroyed, and under the mutex that the waits in reply() hold
    // when they test ending_.
    end();
}

void FakeAuthServer::addAccount(const std::string& uid, const std::string& pkey,
                                ValueArray providers) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces an account already held for the uid, which also switches its sendKey off; call
    // sendKeyWith() afterwards.
    accounts_[uid] = Account{pkey, std::move(providers), false};
}

bool FakeAuthServer::hasAccount(const std::string& uid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accounts_.count(uid) != 0;
}

void FakeAuthServer::addIdentity(const std::string& method, const std::string& credential,
                                 const std::string& uid) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The method is part of the key because credentials are told apart per network: login_yandex
    // and login_gamepush both read "signature", and the same text may lead to different accounts.
    identities_[method + "\n" + credential] = uid;
}

void FakeAuthServer::sendKeyWith(const std::string& uid) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The account should exist by now. For an unknown uid this makes one with an empty key, and
    // keyedAccount() then finds it and refuses the device's real key instead of creating the
    // account.
    accounts_[uid].sendKey = true;
}

void FakeAuthServer::setTokenLifetime(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    lifetime_ = seconds;
}

void FakeAuthServer::setNow(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    now_ = seconds;
    // A set offset takes precedence in clock(), so it is dropped for the fixed time to count.
    systemOffset_.reset();
}

void FakeAuthServer::followSystemClock(double offsetSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    systemOffset_ = offsetSeconds;
}

double FakeAuthServer::clock() const {
    if (!systemOffset_)
        return now_;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Floored after the offset is added: 100.7 s with an offset of 5.5 gives 106.
    return std::floor(std::chrono::duration<double>(since).count() + *systemOffset_);
}

std::string FakeAuthServer::issueToken(const std::string& uid) {
    std::lock_guard<std::mutex> lock(mutex_);
    return issue(uid);
}

void FakeAuthServer::revokeTokens() {
    std::lock_guard<std::mutex> lock(mutex_);
    issued_.clear();
}

std::optional<std::string> FakeAuthServer::uidOfToken(const std::string& token) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = issued_.find(token);
    if (found == issued_.end())
        return std::nullopt;
    return found->second;
}

std::string FakeAuthServer::FirstSegment(const std::string& uid, double expiresAt) {
    const std::string json =
        kestrel::JsonText::compact(Record{{"uid", uid}, {"expires_at", expiresAt}});
    std::string text = kestrel::Base64::encode(kestrel::ByteArray::fromString(json));
    // Padding goes first, then the two characters that differ in the URL-safe alphabet are
    // swapped.
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    for (char& c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    return text;
}

void FakeAuthServer::hold(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted, so two calls of hold() keep back the next two calls of the method.
    ++holds_[method];
}

void FakeAuthServer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A count rather than a flag: each waiting reply compares it with the value it saw, so one
    // release frees all replies waiting now and none that start waiting later.
    ++releases_;
    released_.notify_all();
}

LoopbackHttpServer::Response FakeAuthServer::reply(const FakeGameServer::Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    ValueArray entries;
    bool held = false;
    for (const Record& request : batch.requests) {
        const Value* id = request.find("id");
        const std::string* method = textArg(request, "method");
        const Value* args = request.find("args");
        if (!method || !args || !args->isRecord()) {
            // A malformed request is refused on its own, with a null id if it has none; the rest
            // of the batch is still answered.
            entries.push_back(FakeGameServer::Refusal(id ? *id : Value(), Code("bad_request")));
            continue;
        }
        // Recorded before any hold or stall, so a test can see a call whose answer is still
        // waiting.
        calls_.push_back({*method, *args->asRecord()});
        if (auto hold = holds_.find(*method); hold != holds_.end() && hold->second > 0) {
            --hold->second;
            held = true;
        }
        if (stalls_.count(*method)) {
            // The wait gives up the lock, so other calls and the test's own methods go on
            // meanwhile. The whole batch then ends in 503, dropping entries already made, though
            // their effects on the state remain.
            released_.wait(lock, [this] { return ending_; });
            return {503, "ending", {}};
        }
        std::optional<Value> refusal;
        Value result;
        // A scripted answer bypasses serve(), so it issues no token and changes no account.
        if (!takeScripted(*method, result, refusal))
            result = serve(*method, *args->asRecord(), refusal);
        entries.push_back(refusal ? FakeGameServer::Refusal(id ? *id : Value(), *refusal)
                                  : FakeGameServer::Result(id ? *id : Value(), result));
    }
    if (held) {
        // The answers are already computed here, so tokens issued for a held call are accepted
        // before it is sent. One held call delays its whole batch. The lock is held from computing
        // the answers up to the wait, so a release cannot slip in between unnoticed.
        const int seen = releases_;
        released_.wait(lock, [this, seen] { return ending_ || releases_ != seen; });
        if (ending_)
            return {503, "ending", {}};
    }
    return FakeGameServer::Answer(batch, std::move(entries));
}

Value FakeAuthServer::serve(const std::string& method, const Record& args,
                            std::optional<Value>& refusal) {
    // Finds the account whose key matches, creating a device account when the uid is unknown and
    // equals the SHA-1 of the key. A known uid with another key gives null. The returned pointer
    // is to the map's own key, which stays valid when other accounts are inserted.
    const auto keyedAccount = [&]() -> const std::string* {
        const std::string* uid = textArg(args, "uid");
        const std::string* pkey = textArg(args, "pkey");
        if (!uid || !pkey)
            return nullptr;
        auto found = accounts_.find(*uid);
        if (found == accounts_.end() && kestrel::SHA1::hexDigest(*pkey) == *uid)
            found = accounts_.emplace(*uid, Account{*pkey, {}, false}).first;
        return found != accounts_.end() && found->second.pkey == *pkey ? &found->first : nullptr;
    };
    if (method == "login_pkey" || method == "refresh_auth_token") {
        const std::string* uid = keyedAccount();
        if (!uid) {
            refusal = Code("bad_pkey");
            return Value();
        }
        return method == "login_pkey" ? loginAnswer(*uid, accounts_[*uid].sendKey)
                                      : Value(issue(*uid));
    }
    if (method == "get_time")
        return Record{{"timestamp", clock()}};
    if (method == "login_tempkey") {
        const std::string* tempkey = textArg(args, "tempkey");
        const auto found = tempkey ? tempkeys_.find(*tempkey) : tempkeys_.end();
        // An unknown key is answered with a null result, not a refusal; the identity logins below
        // do the same.
        if (found == tempkeys_.end())
            return nullptr;
        // Copied because erasing the entry, which makes the key single-use, destroys the text.
        const std::string uid = found->second;
        tempkeys_.erase(found);
        return loginAnswer(uid, true);
    }
    if (const auto credential = IdentityCredentials().find(method);
        credential != IdentityCredentials().end()) {
        const std::string* given = textArg(args, credential->second.c_str());
        const auto found = given ? identities_.find(method + "\n" + *given) : identities_.end();
        if (found == identities_.end())
            return nullptr;
        return loginAnswer(found->second, true);
    }
    if (const auto lookup = FriendsLookups().find(method); lookup != FriendsLookups().end()) {
        Record players;
        const Value* list = args.find(lookup->second.list);
        // Maps each asked id to the uid of an account with a matching provider record; ids without
        // a match are left out of the answer.
        if (list && list->isArray())
            for (const Value& id : *list->asArray())
                for (const auto& [uid, account] : accounts_)
                    for (const Value& p : account.providers)
                        if (id.isString() && p.isRecord() &&
                            *p.asRecord()->find("type") == Value(lookup->second.type) &&
                            p.asRecord()->find(lookup->second.uidKey) &&
                            *p.asRecord()->find(lookup->second.uidKey) == id)
                            players.set(id.asString(), uid);
        return players;
    }
    if (method == "merge_users") {
        const auto consumed = tokenUid(args, "consumed_token");
        const auto target = tokenUid(args, "target_token");
        if (!consumed || !target) {
            refusal = Code("bad_token");
            return Value();
        }
        // Merging an account into itself would append to the list being walked and then clear it.
        if (*consumed == *target) {
            refusal = Code("same_account");
            return Value();
        }
        for (const Value& p : accounts_[*consumed].providers)
            accounts_[*target].providers.push_back(p);
        // The consumed account loses its providers but stays, and its tokens are still accepted.
        accounts_[*consumed].providers.clear();
        return Record{{"uid", *target}};
    }
    // Every other method carries the account's token.
    const auto uid = tokenUid(args, "token");
    // Checked before the method name, so an unknown method without a valid token gets "bad_token",
    // not "unknown_method".
    if (!uid) {
        refusal = Code("bad_token");
        return Value();
    }
    if (method == "login_token")
        return loginAnswer(*uid, true);
    if (method == "generate_tempkey") {
        const std::string tempkey = "tempkey-" + std::to_string(++serial_);
        tempkeys_[tempkey] = *uid;
        return tempkey;
    }
    if (method == "get_user_info")
        return userObject(*uid);
    if (method == "check_merge")
        return nullptr;
    if (method == "update_firebase_key")
        return true;
    // Matches any method beginning with "connect_". The account's providers are left as they are;
    // the answer carries a fresh token.
    if (method.rfind("connect_", 0) == 0 || method == "overwrite_fb")
        return Record{{"code", "ok"}, {"user", userObject(*uid)}, {"auth_token", issue(*uid)}};
    refusal = Code("unknown_method");
    return Value();
}

Value FakeAuthServer::loginAnswer(const std::string& uid, bool withKey) {
    // Each login issues a new token and leaves the earlier ones accepted.
    Record answer{{"user", userObject(uid)}, {"token", issue(uid)}};
    if (withKey)
        answer.set("pkey", accounts_[uid].pkey);
    return answer;
}

Value FakeAuthServer::userObject(const std::string& uid) const {
    // Looked up without inserting, so an unknown uid yields an empty provider list and no account.
    const auto found = accounts_.find(uid);
    return Record{{"uid", uid},
                  {"providers", found != accounts_.end() ? found->second.providers : ValueArray{}}};
}

std::optional<std::string> FakeAuthServer::tokenUid(const Record& args, const char* key) const {
    const std::string* token = textArg(args, key);
    if (!token)
        return std::nullopt;
    // Acceptance rests on issued_ alone: the expiry written in the token is not compared with the
    // clock, and revokeTokens() is what ends it.
    const auto found = issued_.find(*token);
    if (found == issued_.end())
        return std::nullopt;
    return found->second;
}

std::string FakeAuthServer::issue(const std::string& uid) {
    // The serial keeps tokens distinct when uid and expiry are equal. With the initial clock and
    // lifetime, the first one expires at 1800000000 + 3600 = 1800003600 and ends in ".signature1".
    // Temporary keys draw on the same counter.
    const std::string token =
        FirstSegment(uid, clock() + lifetime_) + ".signature" + std::to_string(++serial_);
    issued_[token] = uid;
    return token;
}

}  // namespace testing_support
