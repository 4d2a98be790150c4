/*
 * Rebuilds the process-wide session record on each Embed and swaps the services that belong to it.
 * The record is reset and the old services are released, then control takes either the page path,
 * which reads text parameters and installs the bridge, analytics sink and pixel, or the
 * application path, which goes by operating system. Both paths meet again for the default
 * providers, the skin flag, the themes and the managers. The order matters because later steps
 * read what earlier ones set, such as the skin that the theme selection compares by address.
 */
#include "match3/service/HostSession.h"

#include <memory>

#include "analytics/Analytics.h"
#include "analytics/FacebookAnalyticsManager.h"
#include "app/Platform.h"
#include "log/Logger.h"
#include "match3/game/theme/ThemeSelection.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSkin.h"
#include "match3/service/HostTarget.h"
#include "match3/service/jsapi/AnalyticsJS.h"
#include "match3/service/jsapi/FBPixel.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/JSHost.h"
#include "render/GpuWorkarounds.h"

namespace match3 {
namespace {

constexpr const char* Sender = "host";

// The portals of the page parameter "embed", which names them by their ids.
struct WebHost {
    const HostEmbed* embedder;
    const char* line;
};

// Holds addresses of the fixed portal objects, so an id is read only when a search runs. The
// Android stores are not listed here.
constexpr WebHost WebHosts[] = {
    {&HostEmbed::Facebook, "Hosted on facebook"},
    {&HostEmbed::VK, "Hosted on VK"},
    {&HostEmbed::OK, "Hosted on OK"},
    {&HostEmbed::MY, "Hosted on MY"},
    {&HostEmbed::GameDistribution, "Hosted on gamedistribution"},
    {&HostEmbed::Poki, "Hosted on poki"},
    {&HostEmbed::CrazyGames, "Hosted on crazygames"},
    {&HostEmbed::Y8, "Hosted on y8"},
    {&HostEmbed::GamePush, "Hosted on gamepush"},
    {&HostEmbed::Yandex, "Hosted on yandex"},
    {&HostEmbed::External, "Hosted on external website"},
};

// Null stands both for an absent parameter and for an id outside the table, so the caller treats
// the two alike. A result points into the static table and stays valid.
const WebHost* FindWebHost(const std::optional<std::string>& embed) {
    if (embed)
        for (const WebHost& host : WebHosts)
            if (*embed == host.embedder->id)
                return &host;
    return nullptr;
}

// The page parameter's text when the page gives a non-empty one; a value of another kind is
// refused by name.
std::optional<std::string> PageText(const kestrel::Record& parameters, const char* name) {
    const kestrel::Value* value = parameters.find(name);
    // An absent or nullish value is passed over silently; only a value of the wrong kind is
    // logged.
    if (!value || value->isNullish())
        return std::nullopt;
    if (!value->isString()) {
        kestrel::Log.warning(Sender, "The page parameter $(name) is not a text; it is ignored",
                             kestrel::Record{{"name", name}});
        return std::nullopt;
    }
    // Empty text counts as absent, so a caller that gets a text can rely on it having content.
    if (value->asString().empty())
        return std::nullopt;
    return value->asString();
}

// Presence decides, not meaning: the texts "0" and "false" turn the flag on, while a boolean true
// is refused by PageText and leaves it off.
bool PageFlag(const kestrel::Record& parameters, const char* name) {
    return PageText(parameters, name).has_value();
}

kestrel::Value TextOrNull(const std::optional<std::string>& text) {
    return text ? kestrel::Value(*text) : kestrel::Value(nullptr);
}

// Drops the page services of an earlier Embed, sinks before the bridge they call.
void DropPageServices() {
    kestrel::Analytics::Install(nullptr);
    kestrel::FacebookAnalyticsManager::Instance().set_connection(nullptr);
    // JSHost is constructed with the JSApi, so it goes before it.
    JSHost::SetInstance(nullptr);
    JSApi::SetInstance(nullptr);
}

// Builds in the opposite order to DropPageServices: the JSApi comes first because the other three
// are constructed with a reference to it.
void CreatePageServices(kestrel::platform::PageBridge& page) {
    JSApi::SetInstance(std::make_unique<JSApi>(page));
    JSApi& api = *JSApi::Instance();
    JSHost::SetInstance(std::make_unique<JSHost>(api));
    kestrel::Analytics::Install(std::make_shared<AnalyticsJS>(api));
    kestrel::FacebookAnalyticsManager::Instance().set_connection(std::make_shared<FBPixel>(api));
}

void EmbedInPage(HostSession& session, const kestrel::Record& parameters,
                 kestrel::platform::PageBridge* page) {
    // A missing bridge only turns the services off; the parameters below are read either way.
    if (page)
        CreatePageServices(*page);
    else
        kestrel::Log.warning(Sender, "The page gives no bridge; the page's services are off");

    // This switch and the image loader's are process-wide, and each page Embed assigns them anew,
    // so a page without the parameter turns them off again.
    kestrel::GpuWorkarounds::NeedIOS14Fix = PageFlag(parameters, "need_ios14_fix");
    if (kestrel::GpuWorkarounds::NeedIOS14Fix)
        kestrel::Log.info("ios14fix", "Applied IOS 14 rendering fix");
    kestrel::Platform::UseExternalImageLoader = PageFlag(parameters, "use_external_image_loader");
    if (kestrel::Platform::UseExternalImageLoader)
        kestrel::Log.info("external-loader", "Using external image loader");

    session.assets_url = PageText(parameters, "assets_url");
    // With assets_url "a/b" and resid "42" the index address becomes "a/b/index/list.42". The
    // parts are joined as given, so a trailing slash in assets_url is kept.
    if (std::optional<std::string> resid = PageText(parameters, "resid")) {
        if (session.assets_url)
            session.indexUrl = *session.assets_url + "/index/list." + *resid;
        else
            kestrel::Log.warning(Sender,
                                 "The page parameter resid comes without assets_url; the content "
                                 "index has no address");
    }
    session.referrer = PageText(parameters, "referrer");
    session.skin = &HostSkin::Find(PageText(parameters, "skin"));
    kestrel::Log.info("referrer", "Referrer: $(ref)",
                      kestrel::Record{{"ref", TextOrNull(session.referrer)}});

    session.target = &HostTarget::Web;
    // External is reached in two ways: by its own id, with the info line, or as the fallback for
    // an absent or unknown id, with the warning.
    if (const WebHost* host = FindWebHost(PageText(parameters, "embed"))) {
        session.embedder = host->embedder;
        kestrel::Log.info(Sender, host->line);
    } else {
        session.embedder = &HostEmbed::External;
        kestrel::Log.warning(Sender, "Invalid host, defaults to external website");
    }

    session.locale = PageText(parameters, "lc");
}

// Matches the ids exactly; any other text gives External without a log line.
const HostEmbed& AndroidStore(const std::string& androidEmbed) {
    if (androidEmbed == HostEmbed::GooglePlay.id)
        return HostEmbed::GooglePlay;
    if (androidEmbed == HostEmbed::MIGetApps.id)
        return HostEmbed::MIGetApps;
    return HostEmbed::External;
}

void EmbedInApplication(HostSession& session, const kestrel::Platform& platform,
                        const std::string& androidEmbed) {
    kestrel::Log.info(Sender, "Host platform is standalone");
    session.skin = &HostSkin::Default;
    // Only the Android branch sets embedder. On iOS and the desktop it keeps the null from Embed's
    // reset, so readers must check it.
    if (platform.os() == "ios") {
        session.target = &HostTarget::IOSApp;
    } else if (platform.os() == "android") {
        session.target = &HostTarget::AndroidApp;
        session.embedder = &AndroidStore(androidEmbed);
    } else {
        session.target = &HostTarget::DesktopApp;
    }
}

}  // namespace

// Embed assigns over this one object, so a reference obtained earlier stays valid while its
// contents change.
HostSession& HostSession::Instance() {
    // Never destroyed: the services chosen here live as long as the process, and tearing them
    // down among the other process-wide objects at exit would reach objects already gone (the
    // Amplitude client leaves the session's listeners).
    static HostSession* const instance = new HostSession;
    return *instance;
}

void HostSession::Embed(const kestrel::Record& parameters, const Surroundings& surroundings) {
    HostSession& session = Instance();
    // Puts the fields back to their defaults, so a path that leaves one unset, such as embedder on
    // iOS, shows nothing from an earlier Embed. The caller must not pass the session's own
    // parameters, which are emptied here.
    session = HostSession();
    session.parameters = parameters;
    ReleaseServices();
    // Runs before the branch, so an application Embed that follows a page Embed does not keep the
    // page's sink or pixel.
    DropPageServices();
    if (surroundings.platform.isPlugin()) {
        EmbedInPage(session, parameters, surroundings.page);
        session.setUpPageServices(parameters, surroundings);
    } else {
        EmbedInApplication(session, surroundings.platform, surroundings.androidEmbed);
        session.setUpApplicationServices(surroundings);
    }
    session.chooseDefaultProviders(surroundings.flags);

    // Find maps unknown names to Default, so the flag can also take a skin away: a page skin
    // "valdrune" with the flag "other" ends as Default.
    if (std::optional<std::string> skin = ThemeSelection::FlagText(surroundings.flags, "skin"))
        session.skin = &HostSkin::Find(skin);
    // Needs the final skin, hence its place after the flag. Comparing addresses works because Find
    // returns the fixed objects themselves.
    ThemeSelection::Select(session.skin == &HostSkin::Valdrune, surroundings.flags);
    session.createManagers();

    kestrel::Log.trace(Sender, "Skin: $(skin)", kestrel::Record{{"skin", session.skin->id}});
    kestrel::Log.trace(Sender, "Host sesstion init completed");
}

}  // namespace match3
