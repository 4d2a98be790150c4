#pragma once
// The device's push token from the native extension's Firebase context. Without a context
// (web pages, and hosts whose build has no native extension) every token query fails with
// "firebase is not available on the platform".

#include <functional>
#include <memory>
#include <string>

#include "ane/IFirebase.h"
#include "promise/Promise.h"

namespace match3 {

class Firebase {
public:
    static constexpr const char* AppId = "com.zandol.gemvale";
    using TokenHandler = std::function<void(const std::string& token)>;

    // Initialises the context (when there is one) and passes its new-token announcements to
    // the handler set at the time.
    explicit Firebase(std::shared_ptr<kestrel::IFirebase> context);
    Firebase(const Firebase&) = delete;
    Firebase& operator=(const Firebase&) = delete;

    // Made at first use with the extension facade's context, asked on every host but a web
    // page (which, like a host without an extension, has none). A context that fails to open
    // leaves this run without one (a warning).
    static Firebase& Instance();
    // Tests: the instance from now on (null: the next use makes the host's own).
    static void SetInstanceForTesting(std::unique_ptr<Firebase> firebase);

    // The push token. Queries before the shared one started share its native request; the
    // rejection without a context is shared for good.
    kestrel::PromisePtr queryToken();
    // None (empty) drops the handler.
    void setNewTokenHandler(TokenHandler handler);
    bool hasContext() const { return context_ != nullptr; }

private:
    std::shared_ptr<kestrel::IFirebase> context_;
    // Shared with the context's announcement callback, which may outlive this object.
    std::shared_ptr<TokenHandler> handler_ = std::make_shared<TokenHandler>();
    // The shared query; its start, which may run after this object is gone, drops it.
    struct Shared {
        kestrel::PromisePtr query;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace match3
