/*
 * Turns a user id into a picture request to the Graph API. The id and the configured base are
 * checked before an address is built, and a failed check ends in a warning and an unavailable
 * picture. A request that passes goes through the page's host when there is one, otherwise out as
 * a direct HTTP request with the same three parameters.
 */
#include "match3/model/user/avatar/FacebookAvatarProvider.h"

#include "app/EnvironmentConfig.h"
#include "log/Logger.h"
#include "match3/model/user/avatar/AvatarLoader.h"
#include "match3/model/user/avatar/AvatarReferences.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/LinkAvatarLoader.h"
#include "match3/service/jsapi/JSHost.h"

namespace match3 {

namespace {

AvatarProviderRequestPtr Refuse(std::shared_ptr<IAvatarListener> listener, const char* reason) {
    kestrel::Log.warning("fbava", "Unable to load avatar from facebook: $(reason)",
                         kestrel::Value(kestrel::Record{{"reason", std::string(reason)}}));
    return AvatarLoader::Unavailable(std::move(listener));
}

}  // namespace

FacebookAvatarProvider::Settings FacebookAvatarProvider::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    // A value that is absent or not a string becomes an empty base, which request refuses later.
    const kestrel::Value base = environment.get("FACEBOOK_GRAPH_BASE");
    return Settings{base.isString() ? base.asString() : std::string()};
}

FacebookAvatarProvider::Settings& FacebookAvatarProvider::Configured() {
    // One instance serves the whole process. The constructor's default argument copies it, so a
    // change made here does not reach providers that already exist.
    static Settings settings;
    return settings;
}

AvatarProviderRequestPtr FacebookAvatarProvider::request(std::shared_ptr<IAvatarListener> listener,
                                                         const AvatarSize& size, std::string_view,
                                                         std::string_view reference) {
    if (!AvatarReferences::IsFacebookUserId(reference))
        return Refuse(std::move(listener), "bad user id");
    if (settings_.graphBase.empty())
        return Refuse(std::move(listener), "no Graph API address is configured");
    const std::string side = std::to_string(size.side());
    const std::string address =
        settings_.graphBase + "/v6.0/" + std::string(reference) + "/picture";
    auto loader = std::make_shared<LinkAvatarLoader>(std::move(listener));
    if (JSHost* host = JSHost::Instance()) {
        // The host is given one finished address, so the query is written into it: a stored side
        // of 200 gives "?type=square&width=200&height=200". The callback logs the reason it
        // receives under the same warning as Refuse.
        loader->startThroughPage(*host, address + "?type=square&width=" + side + "&height=" + side,
                                 [](const kestrel::Value& reason) {
                                     kestrel::Log.warning(
                                         "fbava", "Unable to load avatar from facebook: $(reason)",
                                         kestrel::Value(kestrel::Record{{"reason", reason}}));
                                 });
        return loader;
    }
    kestrel::HttpRequest request = kestrel::HttpRequest::URL(address);
    request.withParam("type", "square").withParam("width", side).withParam("height", side);
    loader->start(std::move(request));
    return loader;
}

std::string FacebookAvatarProvider::toGroup(std::string_view scheme, std::string_view) const {
    // The user id is ignored, so the whole scheme shares one group: "fb" gives "fb:*".
    return std::string(scheme) + ":*";
}

}  // namespace match3
