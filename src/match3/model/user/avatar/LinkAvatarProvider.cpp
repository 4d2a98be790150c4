/*
 * Turns a reference into a checked address and starts a loader for it. A disallowed address is
 * answered with a warning and an unavailable request, without a loader. Fetch checks nothing
 * itself, so whoever calls it must have settled the address before. Whether a JSHost instance
 * exists decides, at each fetch, between the page and a direct HTTP load.
 */
#include "match3/model/user/avatar/LinkAvatarProvider.h"

#include "log/Logger.h"
#include "match3/model/user/avatar/AvatarReferences.h"
#include "match3/model/user/avatar/LinkAvatarLoader.h"
#include "match3/service/jsapi/JSHost.h"

namespace match3 {

AvatarProviderRequestPtr LinkAvatarProvider::request(std::shared_ptr<IAvatarListener> listener,
                                                     const AvatarSize&, std::string_view scheme,
                                                     std::string_view reference) {
    const std::string_view address = AddressOf(reference);
    if (!AvatarReferences::IsLinkAddressAllowed(address)) {
        AvatarLoader::WarnUnableFrom(scheme, "address not allowed");
        return AvatarLoader::Unavailable(std::move(listener));
    }
    return Fetch(std::move(listener), scheme, std::string(address));
}

AvatarProviderRequestPtr LinkAvatarProvider::Fetch(std::shared_ptr<IAvatarListener> listener,
                                                   std::string_view scheme,
                                                   const std::string& address) {
    auto loader = std::make_shared<LinkAvatarLoader>(std::move(listener));
    if (JSHost* host = JSHost::Instance()) {
        // The scheme is captured as a string of its own: the view passed in may no longer be valid
        // when the page answers.
        loader->startThroughPage(
            *host, address, [scheme = std::string(scheme)](const kestrel::Value& reason) {
                kestrel::Log.warning(
                    "ava", "Unable to load avatar from $(scheme): $(reason)",
                    kestrel::Value(kestrel::Record{{"scheme", scheme}, {"reason", reason}}));
            });
        return loader;
    }
    // No redirect is followed: a public address must not lead to a private one.
    loader->start(std::move(kestrel::HttpRequest::URL(address).withRedirects(false)));
    return loader;
}

// The reference plays no part, so all pictures of a scheme share one group: scheme "x" gives
// "x:*".
std::string LinkAvatarProvider::toGroup(std::string_view scheme, std::string_view) const {
    return std::string(scheme) + ":*";
}

// Compares only the text before the first colon: "17:a" and "17:b" are the same source, "17:a" and
// "18:a" are not. A reference without a colon counts as having an empty user id.
bool LinkAvatarProvider::isSameSource(std::string_view reference1,
                                      std::string_view reference2) const {
    const auto userOf = [](std::string_view reference) {
        const size_t colon = reference.find(':');
        return colon == std::string_view::npos ? std::string_view() : reference.substr(0, colon);
    };
    return userOf(reference1) == userOf(reference2);
}

// Only the first colon separates, so later ones stay in the address: "17:a:b" gives "a:b". The
// result is a view into the reference and lives no longer than its text.
std::string_view LinkAvatarProvider::AddressOf(std::string_view reference) {
    const size_t colon = reference.find(':');
    return colon == std::string_view::npos ? reference : reference.substr(colon + 1);
}

}  // namespace match3
