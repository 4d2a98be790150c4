#pragma once
// Test helper: the game server's save service "Save:0.0.1" at "/api/save", next to the auth
// service it takes its tokens from (`auth`, on the same fake game server). Per account (the
// uid of the token a call carries) it keeps the cloud's hash chain, the public data and the
// pending patches; a token the auth service did not issue is refused with {"code":
// "bad_token"}.
//
// The chain: a commit whose "parent" is the current hash (the empty text or null while the
// chain is empty) is appended ("ok"); a commit of the current hash is "not_modified"; a
// commit from the device that made the current save is appended over it ("same_device");
// anything else is a "conflict" naming the current hash. A read is null without a save,
// "not_modified" when its "hash" is the current one, "same_device" when its "device_id"
// committed the current save, else "ok" with the save's Base64 "data".
//
// "save_public" keeps the Base64 data when its "hash" is the SHA-1 of the bytes (refused
// with {"code": "bad_hash"} otherwise); "fetch_public" answers [{"uid", "data"}] for the uids
// it knows, in the order asked. "get_patch" answers the account's oldest pending patch
// {"hash", "data": Base64 of its JSON text} or null; "consume_patch" drops the patch of the
// "hash".
//
// Per method, tests script the next answers (ScriptedService); a stall waits until release()
// or the server ends. Replies run on the server's threads.

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "support/FakeAuthServer.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedService.h"

namespace testing_support {

class FakeSaveServer : public ScriptedService {
public:
    static constexpr const char* Path = "/api/save";

    // One save of the chain, its data as the Base64 text it was committed with.
    struct Commit {
        std::string hash;
        std::string parent;
        std::string deviceId;
        std::string data;
    };
    FakeSaveServer();
    ~FakeSaveServer();
    FakeSaveServer(const FakeSaveServer&) = delete;
    FakeSaveServer& operator=(const FakeSaveServer&) = delete;

    // The save service's address.
    std::string url() const { return auth.game.url(Path); }

    // The account's chain, oldest first.
    std::vector<Commit> chain(const std::string& uid) const;
    // Appends a save to the account's chain as if a device had committed it.
    void putSave(const std::string& uid, const Commit& commit);
    // The account's public data as uploaded (Base64), if any.
    std::optional<std::string> publicData(const std::string& uid) const;
    // Sets the account's public data (Base64 of the zlib-compressed JSON) as an upload would.
    void putPublicData(const std::string& uid, const std::string& data);
    // A pending patch of the account: its hash and the JSON object it carries.
    void addPatch(const std::string& uid, const std::string& hash, const kestrel::Value& data);
    size_t patchCount(const std::string& uid) const;

    // A stalled method answers again.
    void release(const std::string& method);

private:
    struct Account {
        std::vector<Commit> chain;
        std::optional<std::string> publicData;
        std::deque<std::pair<std::string, kestrel::Value>> patches;
    };

    LoopbackHttpServer::Response reply(const FakeGameServer::Batch& batch);
    // The service's own behaviour, under the lock; fills refusal when it refuses.
    kestrel::Value serve(const std::string& method, const kestrel::Record& args,
                         std::optional<kestrel::Value>& refusal);
    kestrel::Value read(const Account& account, const kestrel::Record& args) const;
    kestrel::Value commit(Account& account, const kestrel::Record& args,
                          std::optional<kestrel::Value>& refusal);

    std::map<std::string, Account> accounts_;

public:
    // Declared last, so that the server's threads stop before the state they use goes.
    FakeAuthServer auth;
};

}  // namespace testing_support
