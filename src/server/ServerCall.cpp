/*
 * Posts a body through the HTTP loader and turns the loader's callbacks into a promise, and adds
 * token handling on top of a batch call. Post checks the address before it builds a request, and
 * PostListener carries the outcome back. WithToken does not post by itself: it queues through
 * ClientAPIBatch::call and filters the rejection of the promise it gets.
 */
#include "server/ServerCall.h"

#include <memory>

#include "config/DeveloperData.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "net/http/HttpLoadData.h"
#include "net/http/SecureAddress.h"
#include "server/ClientAPIBatch.h"

namespace kestrel {
namespace {

// Hands the loader's outcome to the promise.
class PostListener : public IHttpLoadDataListener {
public:
    explicit PostListener(std::shared_ptr<IPromiseResolver> resolver)
        : resolver_(std::move(resolver)) {}

    void onCompleted(const std::string&) override {}
    void onProgress(double, double) override {}
    void onDataReady(const Value& data) override { resolver_->resolve(data); }
    void onError(const std::string& code, const Value& error) override {
        // The same two keys are used for a refused address in Post and read by
        // ClientAPIBatch::fail for its warning, so they must change together.
        resolver_->reject(Record{{"internal_code", code}, {"error_data", error}});
    }

private:
    std::shared_ptr<IPromiseResolver> resolver_;
};

// The server's refusal of a token: an error record whose "code" is "bad_token".
bool isBadToken(const Value& reason) {
    if (!reason.isRecord())
        return false;
    const Value* code = reason.asRecord()->find("code");
    return code && code->isString() && code->asString() == "bad_token";
}

}  // namespace

std::optional<std::string> ServerCall::Refusal(const std::string& url) {
    // A developer build accepts any address; the address test counts in the other builds.
    if (DeveloperData::DeveloperBuild || IsSecureOrLoopback(url))
        return std::nullopt;
    return "the game server is reached over https only, not at " + url;
}

PromisePtr ServerCall::Post(const std::string& url, std::string body) {
    if (auto refusal = Refusal(url))
        return Promise::Reject(
            Record{{"internal_code", "security_error"}, {"error_data", *refusal}});
    // The address and body are captured by value, so the executor does not depend on the caller's
    // strings.
    return Promise::Create([url, body = std::move(body)](
                               const std::shared_ptr<IPromiseResolver>& resolver) {
        // Built in place: the chain returns references, and copying its result would copy
        // the body once more.
        HttpRequest request = HttpRequest::URL(url);
        request.withMethod(HttpMethod::POST)
            .withHeader("Content-Type", "text/plain;charset=UTF-8")
            .withRedirects(false)
            .withData(body);
        HttpLoadData::Make(std::move(request), std::make_shared<PostListener>(resolver))->load();
    });
}

const Value& ServerCall::InvalidToken() {
    // Built once, on the first call, and kept until exit. A new record with the same content would
    // not compare equal, so rejections must use this object.
    static const Value invalidToken(Record{{"code", "invalid_token"}});
    return invalidToken;
}

PromisePtr ServerCall::WithToken(ClientAPIBatch& batch, const std::shared_ptr<IServerToken>& token,
                                 const std::string& method, const Value& args) {
    if (!args.isRecord())
        throw Error("the arguments of server call " + method + " are a " + args.typeName() +
                    ", not a record");
    // The token goes into a copy, leaving the caller's arguments unchanged. Its text is read now,
    // when the call is queued, not when the batch is sent.
    Record withToken = *args.asRecord();
    withToken.set("token", token->getToken());
    // The handler shares ownership of the token, so it still exists when the answer arrives.
    return batch.call(method, Value(std::move(withToken)))
        ->except([token](const Value& reason) -> Value {
            if (isBadToken(reason)) {
                Log.trace("auth", "Token invalidated by remote service");
                // Invalidated before the rejection is returned, so callers that see InvalidToken
                // find the token already marked. Several calls refused with one token do no harm,
                // as later invalidations have no effect.
                token->invalidateToken();
                return Value(Promise::Reject(InvalidToken()));
            }
            // Returning a rejected promise keeps the failure a failure; returning the plain reason
            // would resolve the promise with it.
            return Value(Promise::Reject(reason));
        });
}

}  // namespace kestrel
