/*
 * Puts the native push context behind one process-wide object that gives out tokens in two ways:
 * on request through a promise, and on announcement through a replaceable handler. The constructor
 * wires the context's callbacks, Instance() builds the object on demand, and queryToken() lets
 * callers that come close together share a promise. The handler and the current query sit behind
 * shared pointers which the callbacks hold weakly, so a late callback finds them gone instead of
 * touching a destroyed object.
 */
#include "match3/service/push/Firebase.h"

#include "ane/TessaroANE.h"
#include "app/Platform.h"
#include "error/Error.h"
#include "log/Logger.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

namespace {
std::unique_ptr<Firebase>& Installed() {
    static std::unique_ptr<Firebase> firebase;
    return firebase;
}
}  // namespace

Firebase::Firebase(std::shared_ptr<kestrel::IFirebase> context) : context_(std::move(context)) {
    if (!context_)
        return;
    context_->initialize(
        [](const std::string& message) {
            kestrel::Log.trace("firebase", "Firebase ANE: $(message)",
                               kestrel::Record{{"message", message}});
        },
        [] {}, AppId);
    std::weak_ptr<TokenHandler> handler = handler_;
    // The handler is looked up at each announcement, so a replacement works without registering
    // again. An empty one is skipped because calling an empty std::function throws.
    context_->onNewToken([handler](const std::string& token) {
        if (auto h = handler.lock(); h && *h)
            (*h)(token);
    });
}

Firebase& Firebase::Instance() {
    std::unique_ptr<Firebase>& installed = Installed();
    // Every host but a web page asks the facade, which gives no context without an extension.
    if (!installed) {
        std::shared_ptr<kestrel::IFirebase> context;
        if (!kestrel::Platform::Current().isPellucid()) {
            try {
                context = kestrel::TessaroANE::Instance().getFirebase();
            } catch (...) {
                kestrel::Log.warning("firebase",
                                     "The Firebase context cannot be opened: $(error); no push "
                                     "token on this run",
                                     kestrel::Record{{"error", kestrel::CurrentErrorText()}});
            }
        }
        // Also reached after a failed open, with a null context, so the failure is kept and later
        // calls do not try again.
        installed = std::make_unique<Firebase>(std::move(context));
    }
    return *installed;
}

void Firebase::SetInstanceForTesting(std::unique_ptr<Firebase> firebase) {
    Installed() = std::move(firebase);
}

PromisePtr Firebase::queryToken() {
    if (shared_->query)
        return shared_->query;
    if (!context_) {
        shared_->query = Promise::Reject(
            Value::error(kestrel::Error("firebase is not available on the platform")));
        // Shared for good: each caller handles its own use of it.
        shared_->query->suppress();
        return shared_->query;
    }
    std::shared_ptr<kestrel::IFirebase> context = context_;
    std::weak_ptr<Shared> state = shared_;
    // The start compares the stored promise with its own resolver by address, so it clears only
    // its own entry and not a newer query.
    PromisePtr query = Promise::Create(
        [context, state](const std::shared_ptr<kestrel::IPromiseResolver>& resolver) {
            context->queryToken([resolver](bool success, const std::string& value) {
                if (success)
                    resolver->resolve(value);
                else
                    resolver->reject(value);
            });
            // Later queries start a request of their own.
            if (auto s = state.lock();
                s && s->query &&
                static_cast<kestrel::IPromiseResolver*>(s->query.get()) == resolver.get())
                s->query.reset();
        });
    // Stored before the start runs, since the start looks for it here.
    shared_->query = query;
    return query;
}

// Assigns through the shared pointer instead of replacing it, so the callback registered in the
// constructor sees the change.
void Firebase::setNewTokenHandler(TokenHandler handler) {
    *handler_ = std::move(handler);
}

}  // namespace match3
