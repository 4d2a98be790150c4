#pragma once
// The account record in the device's local records: the record "gemvale/user", or
// "gemvale/" + isolation + "/user" when an isolation text is given, at the local path "/",
// each key's value kept as JSON text. On the web the hosting page keeps a copy too
// ("load_local_user" and "store_local_user", both given the isolation token), asked for when
// the local record has no account. The record holds the private key and the token, so no
// value of it is ever logged: the messages carry only reasons.
//
// Log lines (sender "user"): trace "Successfully saved user into js storage", warnings
// "Failed to save user into js storage: $(err)" and "Failed to save user into local
// storage: $(err)".

#include <optional>
#include <string>

#include "match3/service/auth/ILocalAuthStorage.h"

namespace match3 {

class SharedObjectLocalAuth final : public ILocalAuthStorage {
public:
    static constexpr const char* LOCAL_PATH = "/";

    // isolation: none or empty for the plain record.
    explicit SharedObjectLocalAuth(const std::optional<std::string>& isolation);

    // The empty text, or the isolation text followed by "/".
    const std::string& isolationToken() const { return isolationToken_; }
    // "gemvale/" + isolationToken() + "user".
    std::string recordName() const;

    // The local record when it holds a non-empty "uid" and "pkey"; else, without a page
    // bridge, null; else the page's copy. Rejects naming the key when a stored value is not
    // JSON, and with the page's reason when the page call fails.
    kestrel::PromisePtr loadState() override;
    // A local write that fails is logged and rejects the promise (handled, since writers do
    // not wait for it); the page is told all the same.
    kestrel::PromisePtr saveState(const kestrel::Record& state) override;

private:
    std::optional<kestrel::Record> readLocal() const;
    kestrel::PromisePtr storeOnPage(const kestrel::Record& state) const;

    std::string isolationToken_;
};

}  // namespace match3
