#pragma once
// One POST of a request body to the game server, checked: a release build posts only over
// https (and to the loopback addresses 127.0.0.1 and [::1], where test servers run), no
// redirect is followed (a redirect would resend the body elsewhere; it fails like any other
// status), and the answer is limited to the HTTP client's size for service answers
// (16 MiB), past which the transfer fails.
//
// The promise resolves with the answer's text and rejects with {internal_code, error_data}:
// the HTTP loader's failure code ("io_error", "security_error", "exception", "cancelled")
// and its error; an address refused by the check rejects with "security_error" and a text
// naming the address.
//
// WithToken queues one token-carrying call in a batch: the call's arguments get "token",
// and the server's "bad_token" error invalidates the token and becomes InvalidToken, the
// one shared rejection value {"code": "invalid_token"} that callers recognise by identity.

#include <memory>
#include <optional>
#include <string>

#include "promise/Promise.h"
#include "server/IServerToken.h"

namespace kestrel {

class ClientAPIBatch;

class ServerCall {
public:
    // Why the address may not be posted to in this build, or nothing when it may.
    static std::optional<std::string> Refusal(const std::string& url);
    static PromisePtr Post(const std::string& url, std::string body);

    // The same object every time; compare with == (identity of records).
    static const Value& InvalidToken();
    static bool IsInvalidToken(const Value& reason) { return reason == InvalidToken(); }
    // Queues the call with the token's text added to a copy of args (a record; anything else
    // raises); the caller submits the batch. Resolves with the call's result; "bad_token"
    // logs the trace "Token invalidated by remote service" (sender "auth"), invalidates the
    // token and rejects with InvalidToken; any other failure passes through unchanged.
    static PromisePtr WithToken(ClientAPIBatch& batch, const std::shared_ptr<IServerToken>& token,
                                const std::string& method, const Value& args);
};

}  // namespace kestrel
