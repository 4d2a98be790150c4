// The services half of HostSession::Embed: the purchase and advertisement providers, the
// analytics sinks, the portal and social connections with their managers, the limit on
// concurrent image loads and the version check's update source, chosen once per process.
//
// A connection or a provider that cannot be made (its settings missing or malformed, its
// native extension not linked, its class not in this build) is logged with a warning naming
// it (sender "services") and left out: the managers then report themselves unavailable, and
// the dummy purchase provider or the placeholder advertisement provider serves.

#include <exception>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsAmplitude.h"
#include "analytics/AnalyticsMulticast.h"
#include "analytics/FacebookAnalyticsManager.h"
#include "app/EnvironmentConfig.h"
#include "app/Platform.h"
#include "config/DeveloperData.h"
#include "data/JsonText.h"
#include "display/texture/BitmapLoader.h"
#include "display/texture/ResourceLoadingSemaphore.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/debug/TessaroANEDebug.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostSkin.h"
#include "match3/service/HostTarget.h"
#include "match3/service/ProviderFactory.h"
#include "match3/service/ads/DebugAds.h"
#include "match3/service/ads/PlaceholderAds.h"
#include "match3/service/app/AndroidSupport.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookJSInterface.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookNullInterface.h"
#include "match3/service/facebook/FacebookStockANEInterface.h"
#include "match3/service/facebook/FacebookTessaroANEInterface.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/inapp/InappDummy.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/JSHost.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKConnectionJS.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/ok/OKTessaroANE.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKConnectionJS.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKSocialService.h"
#include "match3/service/vk/VKTessaroANEInterface.h"
#include "match3/service/y8/Y8Connection.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexAppInfo.h"
#include "platform/LocalRecords.h"
#include "promise/Promise.h"
#include "promise/Semaphore.h"
#include "serialize/JsonParser.h"
#include "updater/VersionChecker.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;

constexpr const char* Sender = ProviderFactory::Sender;

// A process-wide object that its own class owns, handed on without taking it over.
template <typename T>
std::shared_ptr<T> Unowned(T* object) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), object);
}

std::shared_ptr<IAds> Placeholder() {
    return Unowned<IAds>(&PlaceholderAds::Instance());
}

void Warn(const std::string& what, const std::string& reason) {
    kestrel::Log.warning(Sender, "$(what): $(reason)", Record{{"what", what}, {"reason", reason}});
}

// Runs one step of the set-up; a failure is logged naming the step and the rest goes on.
template <typename F>
void Step(const std::string& what, F&& step) {
    try {
        step();
    } catch (...) {
        Warn(what, kestrel::CurrentErrorText());
    }
}

// A build constant; undefined without an environment or for an unknown name.
Value Constant(const kestrel::EnvironmentConfig* environment, const char* name) {
    return environment ? environment->get(name) : Value();
}

Value Field(const Value& record, const char* key) {
    if (!record.isRecord())
        return Value();
    const Value* found = record.asRecord()->find(key);
    return found ? *found : Value();
}

double Rate(const Value& constant, double fallback) {
    return constant.isNumber() ? constant.asNumber() : fallback;
}

// A page parameter as given (a record of settings, or a text); undefined when absent.
Value PageValue(const Record& parameters, const char* name) {
    const Value* value = parameters.find(name);
    return value ? *value : Value();
}

bool PageFlag(const Record& parameters, const char* name) {
    const Value value = PageValue(parameters, name);
    return value.isString() ? !value.asString().empty() : value.isBool() && value.asBool();
}

bool DeveloperFlag(const kestrel::DeveloperData& flags, const char* name) {
    const std::optional<Value> value = flags.read(name);
    return value && value->isBool() && value->asBool();
}

void LimitImageLoads(int concurrency) {
    kestrel::ResourceLoadingSemaphore::Set(kestrel::Semaphore::Create(concurrency));
}

// Whether the account uid is one of SPECIAL_UIDS (texts, or numbers compared by their text).
bool IsSpecialUid(const kestrel::EnvironmentConfig* environment, const std::string& uid) {
    const Value list = Constant(environment, "SPECIAL_UIDS");
    if (!list.isArray())
        return false;
    for (const Value& entry : *list.asArray()) {
        if (entry.isString() ? entry.asString() == uid
                             : entry.isNumber() && kestrel::JsonText::compact(entry) == uid)
            return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> HostSession::prefetch_uid() {
    kestrel::platform::LocalRecords::Entries entries;
    try {
        entries = kestrel::platform::LocalRecords::current().read(UserRecord, "/");
    } catch (const kestrel::Error& e) {
        Warn("the stored account", e.what());
        return std::nullopt;
    }
    for (const auto& [key, text] : entries) {
        if (key != "uid")
            continue;
        try {
            const Value uid = kestrel::JsonParser::parse(text);
            if (uid.isString() && !uid.asString().empty())
                return uid.asString();
            if (uid.isNumber())
                return kestrel::JsonText::compact(uid);
        } catch (const kestrel::Error&) {
            // A damaged value counts as no stored account.
        }
        kestrel::Log.warning(Sender, "The stored account's uid is not readable; none is used");
    }
    return std::nullopt;
}

void HostSession::ReleaseServices() {
    // The managers and the MY connection hold connections over the page bridge of the earlier
    // run; they go before the bridge does.
    FacebookManager::InitializeInstance(nullptr);
    VKManager::InitializeInstance(nullptr);
    OKManager::InitializeInstance(nullptr);
    Y8Manager::InitializeInstance(nullptr);
    MYConnection::SetInstance(nullptr);
}

void HostSession::setUpPageServices(const Record& parameters, const Surroundings& surroundings) {
    // 1. The Facebook application of the page, when it gives one.
    const Value fbApp = PageValue(parameters, "fb_app");
    if (!fbApp.isUndefined() && !fbApp.isNull()) {
        Step("page parameter fb_app", [&] {
            if (!fbApp.isRecord())
                throw kestrel::Error("not a settings record");
            FacebookAppInfo::Initialize(*fbApp.asRecord());
        });
    }

    // Without a bridge (already warned about) there are no page connections, and the dummy
    // purchase provider serves.
    JSApi* api = JSApi::Instance();

    // 2. The page's Facebook connection, except on the portals with their own accounts.
    const bool ownAccounts = embedder == &HostEmbed::Yandex || embedder == &HostEmbed::VK ||
                             embedder == &HostEmbed::OK || embedder == &HostEmbed::MY ||
                             embedder == &HostEmbed::GamePush;
    std::shared_ptr<FacebookJSInterface> facebook;
    if (api && !ownAccounts)
        facebook = std::make_shared<FacebookJSInterface>(*api);

    // 3. The portal's purchase provider and connections.
    if (embedder == &HostEmbed::VK) {
        Step("VK settings", [&] { VKAppInfo::Initialize(PageValue(parameters, "vk_app")); });
        if (api) {
            auto vk = std::make_shared<VKConnectionJS>(*api, InappService::Instance(),
                                                       VKSocialService::Instance());
            inapp = vk;
            connections.vk = vk;
        }
        // The VK page on iOS may not sell: the connection stays the provider and tells.
        const Value platform = PageValue(parameters, "vk_platform");
        if (platform.isString() && platform.asString() == "html5_ios" && VKAppInfo::Instance())
            VKAppInfo::Instance()->allow_inapps = false;
    } else if (embedder == &HostEmbed::OK) {
        Step("OK settings", [&] { OKAppInfo::Initialize(PageValue(parameters, "ok_app")); });
        if (api) {
            auto ok = std::make_shared<OKConnectionJS>(*api, InappService::Instance());
            inapp = ok;
            connections.ok = ok;
        }
    } else if (embedder == &HostEmbed::MY) {
        Step("MY settings", [&] { MYAppInfo::Initialize(PageValue(parameters, "my_app")); });
        if (api) {
            MYConnection::SetInstance(std::make_unique<MYConnection>(api));
            inapp = Unowned<Inapp>(MYConnection::Instance());
        }
    } else if (embedder == &HostEmbed::GamePush) {
        const Value settings = PageValue(parameters, "gamepush_app");
        Step("GamePush settings", [&] { GamePushAppInfo::Initialize(settings); });
        inapp = ProviderFactory::MakeInapp("InappGamePush", {settings, {}});
    } else if (embedder == &HostEmbed::Yandex) {
        const Value settings = PageValue(parameters, "yandex_app");
        Step("Yandex settings", [&] { YandexAppInfo::Initialize(settings); });
        inapp = ProviderFactory::MakeInapp("InappYandex", {settings, {}});
    } else {
        if (embedder == &HostEmbed::GameDistribution && PageFlag(parameters, "gd_inapp")) {
            // The stored account is read only here, and an account without a uid is never
            // listed.
            const std::optional<std::string> uid = prefetch_uid();
            if (!uid || !IsSpecialUid(surroundings.environment, *uid))
                inapp = ProviderFactory::MakeInapp("InappGD", {});
        }
        if (embedder == &HostEmbed::Y8) {
            Step("Y8 settings", [&] { Y8AppInfo::Initialize(PageValue(parameters, "y8_app")); });
            connections.y8 = &Y8Connection::Instance();
        }
        if (!inapp)
            inapp = facebook;
        connections.facebook = facebook;
    }

    // 4. The page's advertisements and the web's image loads (the page's analytics sink and
    // pixel came with the bridge).
    if (JSHost* host = JSHost::Instance())
        ads = Unowned<IAds>(host);
    else
        ads = Placeholder();
    LimitImageLoads(WebImageLoads);
}

void HostSession::setUpApplicationServices(const Surroundings& surroundings) {
    const kestrel::EnvironmentConfig* environment = surroundings.environment;
    // A run without the build's constants (tools, tests) says so once; what needs them is
    // left out: the Facebook settings and Amplitude.
    if (!environment)
        kestrel::Log.info(Sender, "No build constants: the services that need them are off");
    extensions = surroundings.extensions;
    const std::string& os = surroundings.platform.os();

    // 1. and 2.
    if (environment)
        Step("FACEBOOK_APP", [&] {
            const Value app = Constant(environment, "FACEBOOK_APP");
            if (!app.isRecord())
                throw kestrel::Error("not a settings record");
            FacebookAppInfo::Initialize(*app.asRecord());
        });
    double rate = Rate(Constant(environment, "EXTERNAL_ANALYTICS_RATE"), 100);
    auto multicast = std::make_shared<kestrel::AnalyticsMulticast>();
    const Value updates = Constant(environment, "UPDATES_CONFIG");

    // 3. By the operating system.
    if (os == "ios") {
        LimitImageLoads(IOSImageLoads);
        ads = Placeholder();
        Step("Facebook connection", [&] {
            connections.facebook =
                std::make_shared<FacebookStockANEInterface>(extensions.facebookStock);
        });
        updateSource = Field(updates, "ios_app");
    } else if (os == "android") {
        LimitImageLoads(AndroidImageLoads);
        inapp = ProviderFactory::MakeInapp("InappTessaroANE", {});
        Step("native debug bridge", [&] {
            if (!extensions.debug)
                throw kestrel::Error("the debug extension is not linked");
            const Value hash = Constant(environment, "TEST_DEVICE_HASH");
            TessaroANEDebug::Initialize(extensions.debug, hash.isString() ? hash.asString() : "");
        });
        kestrel::BitmapLoader::LoadAndroidWEBP = [](const std::string& path) {
            if (AndroidSupport* support = AndroidSupport::Instance())
                return support->loadWebp(path);
            return kestrel::Promise::Reject(
                Value::error(kestrel::Error("no Android support to load " + path)));
        };

        // The Yandex network is an advertisement provider and an analytics sink; the
        // waterfall asks AdMob first. The makers give both the rewarded unit "main" and keep
        // a rewarded advertisement preloaded.
        std::vector<std::shared_ptr<IAds>> networks;
        if (std::optional<ProviderFactory::Made> yandex = ProviderFactory::Make(
                "YandexMobile", {Constant(environment, "YANDEX_MOBILE"), {}})) {
            yandexAds = yandex->ads;
            if (yandex->analytics) {
                multicast->addInstance(yandex->analytics);
                analyticsSinks.push_back(yandex->analytics);
            }
        }
        if (std::optional<ProviderFactory::Made> admob =
                ProviderFactory::Make("AdMobMobile", {Constant(environment, "ADMOB_CONFIG"), {}}))
            admobAds = admob->ads;
        if (admobAds)
            networks.push_back(admobAds);
        if (yandexAds)
            networks.push_back(yandexAds);
        ads = ProviderFactory::MakeAds("WaterfallAds", {Value(), networks});
        adProviders["waterfall-android"] = ads;

        Step("VK_APP", [&] { VKAppInfo::Initialize(Constant(environment, "VK_APP")); });
        Step("OK_APP", [&] { OKAppInfo::Initialize(Constant(environment, "OK_APP")); });
        std::shared_ptr<FacebookTessaroANEInterface> facebook;
        Step("Facebook connection", [&] {
            facebook = std::make_shared<FacebookTessaroANEInterface>(extensions.facebook);
        });
        connections.facebook = facebook;
        Step("VK connection", [&] {
            if (!extensions.vk)
                throw kestrel::Error("the VK extension is not linked");
            connections.vk = std::make_shared<VKTessaroANEInterface>(*extensions.vk);
        });
        Step("OK connection", [&] {
            if (!extensions.ok)
                throw kestrel::Error("the OK extension is not linked");
            connections.ok = std::make_shared<OKTessaroANE>(*extensions.ok);
        });
        if (facebook)
            kestrel::FacebookAnalyticsManager::Instance().set_connection(facebook);
        rate = Rate(Constant(environment, "ANDROID_ANALYTICS_RATE"), AndroidAnalyticsRate);
        if (embedder == &HostEmbed::GooglePlay)
            updateSource = Field(updates, "android_app");
    } else {
        LimitImageLoads(DesktopImageLoads);
        ads = Placeholder();
        connections.facebook = std::make_shared<FacebookNullInterface>();
    }

    // 4.
    if (!ads)
        ads = Placeholder();

    // 5. Amplitude last in the fan-out, which becomes the process-wide sink.
    if (environment)
        Step("Amplitude", [&] {
            kestrel::AnalyticsAmplitude::Surroundings about;
            const Value base = Constant(environment, "AMPLITUDE_API_BASE");
            about.apiBase = base.isString() ? base.asString() : "";
            about.platform = os == "android" ? "Android" : os == "ios" ? "ios" : "desktop";
            about.osName = os;
            about.skin = skin ? skin->id : HostSkin::Default.id;
            if (os == "android") {
                if (embedder)
                    about.partner = kestrel::AnalyticsAmplitude::PartnerOf(embedder->id);
                about.debugBridge = [](const std::optional<std::string>& uid) {
                    if (TessaroANEDebug* debug = TessaroANEDebug::Instance())
                        debug->updateUserInfo(uid.value_or(""));
                };
            }
            auto amplitude = std::make_shared<kestrel::AnalyticsAmplitude>(rate, std::move(about));
            const Value key = Constant(environment, "AMPLITUDE_API_KEY");
            if (key.isString() && !key.asString().empty())
                amplitude->initialize(key.asString());
            else
                kestrel::Log.warning(Sender,
                                     "No AMPLITUDE_API_KEY: analytics events wait for a key");
            multicast->addInstance(amplitude);
            analyticsSinks.push_back(amplitude);
        });
    kestrel::Analytics::Install(multicast);
}

void HostSession::chooseDefaultProviders(const kestrel::DeveloperData& flags) {
    if (!inapp) {
        if (DeveloperFlag(flags, "debug-inapp"))
            inapp = ProviderFactory::MakeInapp("DebugInapp", {});
        else
            inapp = std::make_shared<InappDummy>();
    }
    // The named providers stay selectable.
    if (DeveloperFlag(flags, "fake-ads"))
        ads = std::make_shared<DebugAds>();
}

namespace {

// Makes the manager with its connection; when that fails (a page without the calls the
// manager starts with), the manager is made without one, so that it exists and reports itself
// unavailable.
template <typename Connection>
void MakeManager(const char* what, void (*make)(Connection), Connection connection) {
    try {
        make(connection);
    } catch (...) {
        Warn(what, kestrel::CurrentErrorText());
        make(Connection());
    }
}

}  // namespace

void HostSession::createManagers() {
    MakeManager("Facebook manager", &FacebookManager::InitializeInstance, connections.facebook);
    MakeManager("VK manager", &VKManager::InitializeInstance, connections.vk);
    MakeManager("OK manager", &OKManager::InitializeInstance, connections.ok);
    MakeManager("Y8 manager", &Y8Manager::InitializeInstance, connections.y8);
    // Only the applications check again at every activation.
    const bool application = target == &HostTarget::IOSApp || target == &HostTarget::AndroidApp;
    Step("version checker",
         [&] { kestrel::VersionChecker::Instance().initialize(updateSource, application); });
}

void HostSession::setAdProvider(const std::string& name) {
    std::shared_ptr<IAds> chosen;
    if (name == "yandex" || name == "admob") {
        // The Android networks, or none where they do not exist: the scripts then see no ads.
        ads = name == "yandex" ? yandexAds : admobAds;
        if (!ads)
            kestrel::Log.warning("ad", "The ad provider $(type) is not on this host",
                                 Record{{"type", name}});
        return;
    }
    if (name == "fake") {
        chosen = Placeholder();
    } else if (const auto found = adProviders.find(name);
               found != adProviders.end() && found->second) {
        chosen = found->second;
    } else {
        kestrel::Log.warning("ad", "unknown ad provider: $(type)", Record{{"type", name}});
    }
    ads = chosen ? chosen : Placeholder();
}

}  // namespace match3
