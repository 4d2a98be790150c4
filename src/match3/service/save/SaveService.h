#pragma once
// The client of the game server's save service "Save:0.0.1": commits onto the cloud's hash
// chain, reads of the cloud save (the account's own, or another account's with its token),
// the public data of accounts, and the server's patches of the player data. Every operation
// opens its own batch, queues one call and submits it; byte values travel as Base64 texts.
// The client imposes no time limit; its callers do.
//
// Answers (promises):
// - fetch: a FetchResult (a native object of the Value, objectAs<FetchResult>()); an
//   unknown "status" rejects with the error "invalid fetch response", an answer that is no
//   record or whose fields have the wrong types with that text, a colon and what was wrong.
// - doSave: a SaveResult ("same_device" becomes "same_device_override"); an empty answer or
//   an unknown status rejects with the error "invalid save response" (malformed fields as
//   for fetch).
// - fetchWithToken: a SaveSnapshot or null; any answer but null or "ok" rejects with the
//   text "invalid response".
// - get_patch: a SavePatch or null; consume_patch, savePublic: the answer, unused.
// - fetchPublicProfiles: the answer as received.
//
// Tokens: fetch runs through the holder's withToken (a token within its timeout, at most
// Authorization::MaxTokenRuns runs while the server refuses the token). get_patch,
// consume_patch and savePublic query the holder for a token and, when the server refuses
// it, query again and call again, also at most MaxTokenRuns runs in all (a server that
// refuses every token gets InvalidToken, not a call a second for ever). doSave makes one
// call with the token it is given; InvalidToken goes to the caller.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "promise/Promise.h"
#include "utils/ByteArray.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class AuthToken;
class Authorization;
struct PublicDataSnapshot;
class SavePatch;

class SaveService {
public:
    static constexpr const char* Api = "Save:0.0.1";

    struct Settings {
        // The service's address: the game server's base address and "/api/save".
        std::string url;

        // SAVE_URL.
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };

    explicit SaveService(Settings settings);
    SaveService(const SaveService&) = delete;
    SaveService& operator=(const SaveService&) = delete;

    void configure(Settings settings) { settings_ = std::move(settings); }
    const Settings& settings() const { return settings_; }

    // "read" of the account's cloud save; hash is the parent hash the caller holds.
    kestrel::PromisePtr fetch(Authorization& auth, const std::string& deviceID,
                              const std::optional<std::string>& hash);
    // "commit" of the save bytes with their hash on top of parentHash.
    kestrel::PromisePtr doSave(const std::shared_ptr<AuthToken>& token, const std::string& deviceID,
                               const std::optional<std::string>& parentHash,
                               const std::optional<std::string>& hash,
                               const kestrel::ByteArray& data);
    // "read" of another account's save with that account's token text.
    kestrel::PromisePtr fetchWithToken(const std::string& token);
    kestrel::PromisePtr savePublic(Authorization& auth, const PublicDataSnapshot& data);
    kestrel::PromisePtr fetchPublicProfiles(const std::vector<std::string>& uids);
    kestrel::PromisePtr get_patch(Authorization& auth);
    kestrel::PromisePtr consume_patch(Authorization& auth, const SavePatch& patch);

    // The readers of the answers, for the client and the fuzz target: each returns the
    // result as the operation resolves with it, or raises what the operation rejects with.
    static kestrel::Value ReadFetchAnswer(const kestrel::Value& answer, const std::string& uid);
    static kestrel::Value ReadSaveAnswer(const kestrel::Value& answer);
    static kestrel::Value ReadForeignAnswer(const kestrel::Value& answer);
    static kestrel::Value ReadPatchAnswer(const kestrel::Value& answer);

private:
    // One call in its own batch, without the account's token.
    kestrel::PromisePtr call(const std::string& method, kestrel::Record args);
    // One token-carrying call with a token queried from the holder, run again with a new
    // token while the server refuses it, at most MaxTokenRuns runs.
    kestrel::PromisePtr callWithQueriedToken(Authorization& auth, const std::string& method,
                                             kestrel::Record args);

    Settings settings_;
};

}  // namespace match3
