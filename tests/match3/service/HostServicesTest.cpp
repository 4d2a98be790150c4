// The services the host session chooses: providers, analytics sinks, connections, managers,
// image loads and the update source, for every web portal and every application.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsAmplitude.h"
#include "analytics/AnalyticsMulticast.h"
#include "analytics/FacebookAnalyticsManager.h"
#include "ane/IDebug.h"
#include "ane/IFacebook.h"
#include "ane/IFacebookStock.h"
#include "ane/IOK.h"
#include "ane/IVK.h"
#include "app/EnvironmentConfig.h"
#include "app/Platform.h"
#include "config/DeveloperData.h"
#include "display/texture/BitmapLoader.h"
#include "display/texture/ResourceLoadingSemaphore.h"
#include "error/Error.h"
#include "match3/debug/TessaroANEDebug.h"
#include "match3/game/theme/CurrentThemeGuard.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/ProviderFactory.h"
#include "match3/service/ads/DebugAds.h"
#include "match3/service/ads/PlaceholderAds.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookJSInterface.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookNullInterface.h"
#include "match3/service/facebook/FacebookStockANEInterface.h"
#include "match3/service/facebook/FacebookTessaroANEInterface.h"
#include "match3/service/inapp/DebugInapp.h"
#include "match3/service/inapp/InappDummy.h"
#include "match3/service/inapp/InappGD.h"
#include "match3/service/inapp/InappGamePush.h"
#include "match3/service/inapp/InappYandex.h"
#include "match3/service/jsapi/JSHost.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKConnectionJS.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/ok/OKTessaroANE.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKConnectionJS.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKTessaroANEInterface.h"
#include "match3/service/y8/Y8Connection.h"
#include "serialize/JsonParser.h"
#include "support/FakePage.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"
#include "updater/VersionChecker.h"

namespace match3 {
namespace {

using kestrel::DeveloperData;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::SystemInfo;

// These four systems are what Platform::Detect is given in the tests. WebPage and LinuxDesktop
// differ in their first field alone, so "PlugIn" against "Desktop" is what makes one a portal page
// and the other an application. The phones also say "Desktop" and are told apart by the remaining
// fields.
const SystemInfo WebPage{"PlugIn", "Linux 6.1", "1.0", 96};
const SystemInfo LinuxDesktop{"Desktop", "Linux 6.1", "1.0", 96};
const SystemInfo IPhone{"Desktop", "iPhone OS 14", "IOS 14.2", 326};
const SystemInfo AndroidPhone{"Desktop", "Android 13", "AND 13", 420};

// A provider made by a test maker, known by the class name it was made for.
class NamedInapp final : public Inapp {
public:
    // The name is the class name the maker was registered under, so inappName() shows which class
    // the host asked the factory for.
    explicit NamedInapp(std::string name) : name(std::move(name)) {}
    bool isAvailable() override { return true; }
    // The promise calls return null: these tests look at which provider was chosen and do not buy
    // through it.
    kestrel::PromisePtr queryProducts(const std::vector<std::string>&) override { return nullptr; }
    kestrel::PromisePtr fetchPurchases() override { return nullptr; }
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr&) override { return nullptr; }
    kestrel::PromisePtr purchase(const InappProduct::Ptr&) override { return nullptr; }
    void installCallback(std::shared_ptr<InappCallback>) override {}
    std::string getRequiredNetwork() override { return ""; }
    std::string getPriceModel() override { return "other"; }
    const std::string name;
};

// An advertisement provider known by the class name it was made for. It also keeps the providers
// its maker was handed, so a test can look inside a waterfall and check the order of its networks.
class NamedAds final : public IAds {
public:
    explicit NamedAds(std::string name, std::vector<std::shared_ptr<IAds>> over = {})
        : name(std::move(name)), over(std::move(over)) {}
    kestrel::PromisePtr showRewardAd(kestrel::ApplicationContext*) override { return nullptr; }
    kestrel::PromisePtr prepareRewardAd() override { return nullptr; }
    kestrel::PromisePtr showVideoAd(kestrel::ApplicationContext*) override { return nullptr; }
    kestrel::PromisePtr prepareVideoAd() override { return nullptr; }
    bool hasRewardAd() override { return false; }
    bool hasVideoAd() override { return false; }
    const std::string name;
    // The providers the maker received as arguments.providers, in the order the host passed them;
    // empty for a provider that was given none.
    const std::vector<std::shared_ptr<IAds>> over;
};

// An analytics sink that drops what it is sent and is known by its name. registerAds makes one
// under the same name as the advertisement provider, as one maker may supply both.
class NamedSink final : public kestrel::IAnalytics {
public:
    explicit NamedSink(std::string name) : name(std::move(name)) {}
    void send(const std::string&, const Value&) override {}
    void updateUser(const std::string&, const Value&) override {}
    void resetUser(const std::optional<std::string>&, const Record&) override {}
    // A fresh empty record rather than null, so a caller can read the properties without a check.
    std::shared_ptr<Record> getProperties() override { return std::make_shared<Record>(); }
    const std::string name;
};

// The native extensions of the applications: they take every call and never answer.
struct SilentVK : kestrel::IVK {
    void set_logger(std::function<void(const std::string&)>) override {}
    kestrel::ANEFuturePtr initialize(const std::string&) override { return pending(); }
    kestrel::ANEFuturePtr login(const std::string&) override { return pending(); }
    // There is no token from the start, so a connection over this extension begins logged out.
    std::optional<kestrel::VKAccessToken> get_token() override { return std::nullopt; }
    void logout() override {}
    kestrel::ANEFuturePtr request(const std::string&, const kestrel::ANERequestParams&) override {
        return pending();
    }
    // A new future that nobody completes. Whatever waits on it stays waiting, which keeps a
    // manager's start from running on into later steps of a test. SilentOK uses it as well.
    static kestrel::ANEFuturePtr pending() { return std::make_shared<kestrel::ANEFuture>(); }
};

struct SilentOK : kestrel::IOK {
    void set_logger(std::function<void(const std::string&)>) override {}
    kestrel::ANEFuturePtr initialize(const std::string&, const std::string&) override {
        return SilentVK::pending();
    }
    kestrel::ANEFuturePtr login(const std::string&) override { return SilentVK::pending(); }
    kestrel::ANEFuturePtr get_token() override { return SilentVK::pending(); }
    void logout() override {}
    kestrel::ANEFuturePtr request(const std::string&, const kestrel::ANERequestParams&) override {
        return SilentVK::pending();
    }
};

// The Facebook extension the Android application is given. It ignores its callbacks and listeners
// and reports no token or profile, but it keeps the names of the events sent, in order, so a test
// can see that analytics reach it.
struct SilentFacebook : kestrel::IFacebook {
    void initialize(const std::string&, Logger, std::function<void()>) override {}
    void setEventListener(EventListener) override {}
    void login(const std::vector<std::string>&) override {}
    void logout() override {}
    void requestMyProfile() override {}
    std::optional<AccessToken> getAccessToken() override { return std::nullopt; }
    std::optional<Profile> getMyProfile() override { return std::nullopt; }
    void graph(const std::string&, const std::string&, const Record&, GraphCallback) override {}
    void send_event(const std::string& name, const Record&) override { events.push_back(name); }
    std::vector<std::string> events;
};

// The other Facebook extension, the one the iOS application is expected to use. The listeners
// handed to it are not called, so logins and friend requests made through it get no answer.
struct SilentFacebookStock : kestrel::IFacebookStock {
    void initialize(const std::string&, IInitListener*) override {}
    std::optional<std::string> accessToken() override { return std::nullopt; }
    bool isBasicProfileReady() override { return false; }
    std::optional<BasicProfile> basicProfile() override { return std::nullopt; }
    // One fixed id is enough, because no listener is kept and removal does nothing.
    ProfileListenerId addBasicProfileListener(std::function<void()>) override { return 1; }
    void removeBasicProfileListener(ProfileListenerId) override {}
    void loginWithReadPermissions(const std::vector<std::string>&, LoginListener) override {}
    std::vector<std::string> grantedPermissions() override { return {}; }
    std::vector<std::string> deniedPermissions() override { return {}; }
    void logout() override {}
    void requestFriends(FriendsListener) override {}
};

// Keeps the device hash it was started with and does nothing else. An empty testDeviceHash
// therefore means that it was not started, or was started with an empty hash.
struct SilentDebug : kestrel::IDebug {
    void initialize(Logger, bool, const std::string& hash, std::function<void()>) override {
        testDeviceHash = hash;
    }
    void crash() override {}
    void updateUserInfo(const std::string&, const std::string&, const std::string&) override {}
    std::string getLog() override { return ""; }
    void nativeLog(const std::string&) override {}
    std::string testDeviceHash;
};

// Counts the reads of each record.
class CountingRecords : public kestrel::testsupport::MemoryRecords {
public:
    Entries read(std::string_view name, std::string_view path) override {
        // Counted by name alone, whatever the path, and before the lookup, so a read of a record
        // that does not exist counts too.
        ++reads[std::string(name)];
        return MemoryRecords::read(name, path);
    }
    std::map<std::string, int> reads;
};

// Reads the settings file under the test data directory, whose path is fixed when the tests are
// built. The file is read again on each call, so every caller starts from the unchanged settings.
std::string TestSettingsText() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test build's constants, with the special uids given.
kestrel::EnvironmentConfig TestEnvironment(const std::vector<std::string>& specialUids = {}) {
    // The record is taken out in the same statement that parses the text, because the parsed value
    // is a temporary that ends with it.
    Record settings = *kestrel::JsonParser::parse(TestSettingsText()).asRecord();
    // With no uids given, the setting stays as the file has it; otherwise the given list is set in
    // its place.
    if (!specialUids.empty()) {
        kestrel::ValueArray uids;
        for (const std::string& uid : specialUids)
            uids.emplace_back(uid);
        settings.set("special_uids", Value(std::move(uids)));
    }
    return kestrel::EnvironmentConfig::FromSettings(Value(std::move(settings)));
}

// Embeds the host session with fake surroundings: a fake page, records in memory, silent
// extensions and test makers in the provider factory. A test sets flags, records or makers first,
// then calls embed(), then reads the choices back as short names. The session, the factory and
// several services are shared by the whole process, so the destructor has to put each of them back
// for the next test.
class HostServicesTest : public ::testing::Test {
protected:
    HostServicesTest() {
        // The records are installed for the whole process; the ones they replace are kept so that
        // the destructor can put them back.
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        // The profile queries the managers start with stay pending.
        for (const char* call : {"vk_query_profile", "ok_query_profile", "y8_get_player"})
            page.answerLater(call);
    }
    // The body runs while the members still exist, which the embed below needs, since it passes
    // the page and reads the records.
    ~HostServicesTest() override {
        // Back to a desktop run without constants, then without the test makers.
        embedOn({}, LinuxDesktop);
        // A name can be listed twice, or be unregistered already by the test itself, so Unregister
        // also gets names that are no longer there.
        for (const std::string& name : registered_)
            ProviderFactory::Unregister(name);
        // This has to follow the loop. A test maker may have taken the name of a built-in one,
        // such as InappGD, and unregistering that name leaves nothing under it until the built-in
        // makers are restored.
        ProviderFactory::RestoreBuiltIns();
        kestrel::VersionChecker::Instance().resetForTesting();
        // Each embed sets its own limit on image loads, 4 on iOS for example, so the default goes
        // back in for tests that do not embed.
        kestrel::ResourceLoadingSemaphore::Set(
            kestrel::Semaphore::Create(kestrel::ResourceLoadingSemaphore::DefaultConcurrency));
        TessaroANEDebug::ResetForTesting();
        // An Android embed sets this loader for the whole process.
        kestrel::BitmapLoader::LoadAndroidWEBP = nullptr;
        // The manager outlives the fixture, so it must let go of the connection that leads to this
        // test's fake extension.
        kestrel::FacebookAnalyticsManager::Instance().set_connection(nullptr);
        // Put back last, because the embed at the top still reads the test's records, and before
        // the records member is destroyed.
        kestrel::platform::LocalRecords::install(previousRecords_);
    }

    // Embeds with the test build's constants, on a web page unless another system is given.
    // androidEmbed names the store an Android build is for.
    void embed(const Record& parameters, const SystemInfo& system = WebPage,
               const std::string& androidEmbed = "googleplay") {
        // Cleared first, so that servicesLines() tells about the latest embed and what followed
        // it, not about earlier ones in the same test.
        log.lines.clear();
        embedOn(parameters, system, androidEmbed, &environment);
    }
    // Embeds without clearing the log. Leaving constants null stands for a build without
    // constants, which is also the state the destructor returns to.
    void embedOn(const Record& parameters, const SystemInfo& system,
                 const std::string& androidEmbed = "googleplay",
                 const kestrel::EnvironmentConfig* constants = nullptr) {
        const kestrel::Platform platform = kestrel::Platform::Detect(system);
        // The flags are made from the records for each embed, so a flag set between two embeds
        // counts for the second.
        const DeveloperData flags(records);
        HostSession::Surroundings around{platform, bridge, flags, androidEmbed, constants};
        // The order is that of the session's extension fields. A test resets one of these pointers
        // to play an application in which that extension is not linked.
        around.extensions = {facebookStock, facebook, vk, ok, debug};
        HostSession::Embed(parameters, around);
    }

    // Test makers under class names; they make a NamedInapp, or a NamedAds (also a NamedSink
    // when asked) and keep the settings they were given.
    void registerInapp(const std::string& name) {
        registered_.push_back(name);
        // Made holds a purchase provider, an advertisement provider and an analytics sink, in that
        // order; this maker fills only the first.
        ProviderFactory::Register(name, [name](const ProviderFactory::Arguments&) {
            return ProviderFactory::Made{std::make_shared<NamedInapp>(name), nullptr, nullptr};
        });
    }
    // The maker captures the fixture to note its settings, so it must not stay registered after
    // the test; the destructor sees to that through registered_.
    void registerAds(const std::string& name, bool alsoAnalytics = false) {
        registered_.push_back(name);
        ProviderFactory::Register(name, [this, name, alsoAnalytics](const auto& arguments) {
            settingsGiven[name] = arguments.settings;
            std::shared_ptr<kestrel::IAnalytics> sink;
            // Without alsoAnalytics the sink stays null, meaning that this class brings no
            // analytics.
            if (alsoAnalytics)
                sink = std::make_shared<NamedSink>(name);
            return ProviderFactory::Made{
                nullptr, std::make_shared<NamedAds>(name, arguments.providers), sink};
        });
    }
    // The four classes an Android embed asks the factory for. YandexMobile is the one that also
    // brings a sink, which is why it shows up in the sink names of the Android rows.
    void registerAndroidProviders() {
        registerInapp("InappTessaroANE");
        registerAds("YandexMobile", true);
        registerAds("AdMobMobile");
        registerAds("WaterfallAds");
    }
    // The value is JSON text, so "true" is the boolean. Entries are appended, not replaced: a test
    // that changes a flag erases "developer@/" first. The key is the record's name and its path,
    // joined by "@".
    void setFlag(const char* name, const char* json) {
        records.records["developer@/"].emplace_back(name, json);
    }
    // Replaces the whole user record. The uid is JSON text: "\"u-other\"" stores a text, "77" a
    // number and "{" a damaged value.
    void storeUid(const char* json) { records.records["gemvale/user@/"] = {{"uid", json}}; }

    static const HostSession& session() { return HostSession::Instance(); }
    // The class name of a test-made provider, or the kind of a built-in one.
    static std::string inappName() {
        // Test-made providers are tried first, so a registered maker shows its class name even
        // where it stands in for a built-in class. "none" is a null provider; "other" is one this
        // function does not know.
        Inapp* inapp = session().inapp.get();
        if (auto* named = dynamic_cast<NamedInapp*>(inapp))
            return named->name;
        if (dynamic_cast<FacebookJSInterface*>(inapp))
            return "facebook page";
        if (dynamic_cast<VKConnectionJS*>(inapp))
            return "vk page";
        if (dynamic_cast<OKConnectionJS*>(inapp))
            return "ok page";
        // Compared by address, as the provider must be the one shared connection. The null check
        // comes first: with no provider and no connection, both sides would be null and the answer
        // would be "my page" instead of "none".
        if (inapp && inapp == MYConnection::Instance())
            return "my page";
        if (dynamic_cast<InappDummy*>(inapp))
            return "dummy";
        if (dynamic_cast<DebugInapp*>(inapp))
            return "debug";
        if (dynamic_cast<InappYandex*>(inapp))
            return "yandex store";
        if (dynamic_cast<InappGamePush*>(inapp))
            return "gamepush store";
        if (dynamic_cast<InappGD*>(inapp))
            return "gamedistribution store";
        return inapp ? "other" : "none";
    }
    static std::string adsName(const std::shared_ptr<IAds>& ads) {
        if (auto* named = dynamic_cast<NamedAds*>(ads.get()))
            return named->name;
        // The placeholder is one shared object, so its address identifies it.
        if (ads.get() == &PlaceholderAds::Instance())
            return "placeholder";
        // The page itself may be the advertisement provider. Without the check for a host, a null
        // provider would equal a null host and read as "page" instead of "none".
        if (JSHost::Instance() && ads.get() == JSHost::Instance())
            return "page";
        if (dynamic_cast<DebugAds*>(ads.get()))
            return "debug";
        return ads ? "other" : "none";
    }
    static std::string adsName() { return adsName(session().ads); }
    // Joins the sinks in the order the session holds them, so the tests check the order too.
    // Amplitude is shown with its filter rate in percent: a rate of 0.2 gives 20, plus 0.5 is
    // 20.5, cut to "Amplitude 20". The added half keeps a product just under a whole number from
    // being cut to the one below.
    static std::string sinkNames() {
        std::string out;
        for (const auto& sink : session().analyticsSinks) {
            if (!out.empty())
                out += ", ";
            if (auto* named = dynamic_cast<NamedSink*>(sink.get()))
                out += named->name;
            else if (auto* amplitude = dynamic_cast<kestrel::AnalyticsAmplitude*>(sink.get()))
                out += "Amplitude " +
                       std::to_string(static_cast<int>(amplitude->filterRate() * 100 + 0.5));
            else
                out += "other";
        }
        return out;
    }
    // The connection each manager was handed: "-" for none.
    static std::string facebookKind() {
        // "null" and "-" are different answers. "null" is a FacebookNullInterface, a connection
        // object that exists, and it makes the manager available on the desktop; "-" means that
        // there is no connection at all.
        IFacebookConnection* c = session().connections.facebook.get();
        if (!c)
            return "-";
        if (dynamic_cast<FacebookJSInterface*>(c))
            return "page";
        if (dynamic_cast<FacebookStockANEInterface*>(c))
            return "stock extension";
        if (dynamic_cast<FacebookTessaroANEInterface*>(c))
            return "maker extension";
        return dynamic_cast<FacebookNullInterface*>(c) ? "null" : "other";
    }
    static std::string vkKind() {
        IVKConnection* c = session().connections.vk.get();
        if (!c)
            return "-";
        if (dynamic_cast<VKConnectionJS*>(c))
            return "page";
        return dynamic_cast<VKTessaroANEInterface*>(c) ? "maker extension" : "other";
    }
    static std::string okKind() {
        IOKConnection* c = session().connections.ok.get();
        if (!c)
            return "-";
        if (dynamic_cast<OKConnectionJS*>(c))
            return "page";
        return dynamic_cast<OKTessaroANE*>(c) ? "maker extension" : "other";
    }
    // Tells only whether there is a connection, since Y8 has just the page kind here.
    static std::string y8Kind() { return session().connections.y8 ? "page" : "-"; }
    // The four managers exist, each available exactly when it has a connection.
    static void expectManagers() {
        // A failed ASSERT leaves this helper but not the test that called it. It stops the checks
        // below from dereferencing a manager that is missing.
        ASSERT_TRUE(FacebookManager::Instance());
        ASSERT_TRUE(VKManager::Instance());
        ASSERT_TRUE(OKManager::Instance());
        ASSERT_TRUE(Y8Manager::Instance());
        EXPECT_EQ(FacebookManager::Instance()->isAvailable(), facebookKind() != "-");
        EXPECT_EQ(VKManager::Instance()->isAvailable(), vkKind() != "-");
        EXPECT_EQ(OKManager::Instance()->isAvailable(), okKind() != "-");
        EXPECT_EQ(Y8Manager::Instance()->isAvailable(), y8Kind() != "-");
    }
    static int imageLoads() { return kestrel::ResourceLoadingSemaphore::Get()->concurrency(); }
    // Keeps the lines sent by the provider factory's sender or by "ad", each as level, sender and
    // text, for example "warning ad: unknown ad provider: ironsource". Other senders are left out,
    // so a test can compare the whole list.
    std::vector<std::string> servicesLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.lines)
            if (l.sender == ProviderFactory::Sender || l.sender == "ad")
                out.push_back(l.level + " " + l.sender + ": " + l.text);
        return out;
    }

    CountingRecords records;
    testing::CurrentThemeGuard guard;
    testing_support::FakePage page;
    // The page the embeds are given.
    testing_support::FakePage* bridge = &page;
    testing_support::LogCapture log;
    // embed() passes the address of this member, so a test that needs other constants assigns them
    // here before it embeds.
    kestrel::EnvironmentConfig environment = TestEnvironment();
    std::shared_ptr<SilentFacebookStock> facebookStock = std::make_shared<SilentFacebookStock>();
    std::shared_ptr<SilentFacebook> facebook = std::make_shared<SilentFacebook>();
    std::shared_ptr<SilentVK> vk = std::make_shared<SilentVK>();
    std::shared_ptr<SilentOK> ok = std::make_shared<SilentOK>();
    std::shared_ptr<SilentDebug> debug = std::make_shared<SilentDebug>();
    // The settings each test maker was given, by class name.
    std::map<std::string, Value> settingsGiven;

private:
    // Each name given to a test maker, for the destructor to unregister.
    std::vector<std::string> registered_;
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
};

// Embeds each portal in turn on the web page system. The rows share one process and one session,
// so a row also shows that nothing of the row before is left: the VK connection has to be gone
// once the OK portal is embedded.
TEST_F(HostServicesTest, EveryPortalGetsItsPurchaseProviderAndConnections) {
    // Test makers take the names of the three store classes, so the rows show the class name the
    // host asked for. ThePortalStoresAreTheBuildsOwnProviders checks the real classes.
    registerInapp("InappGD");
    registerInapp("InappGamePush");
    registerInapp("InappYandex");
    struct Row {
        Record parameters;
        std::string inapp, facebook, vk, ok, y8;
    };
    // Most portals sell through the Facebook page connection. Game Distribution does so too until
    // gd_inapp is "1", which selects InappGD. "Poki" with a capital letter and a page without the
    // embed parameter both end with the same choices as "external".
    const std::vector<Row> rows = {
        {{{"embed", "facebook"}}, "facebook page", "page", "-", "-", "-"},
        {{{"embed", "vk"}, {"vk_app", Record{{"app-id", "1000000"}}}},
         "vk page",
         "-",
         "page",
         "-",
         "-"},
        {{{"embed", "ok"}, {"ok_app", Record{{"app-id", "100000000000"}}}},
         "ok page",
         "-",
         "-",
         "page",
         "-"},
        {{{"embed", "my"}, {"my_app", Record{{"app-id", "m1"}}}}, "my page", "-", "-", "-", "-"},
        {{{"embed", "gamedistribution"}}, "facebook page", "page", "-", "-", "-"},
        {{{"embed", "gamedistribution"}, {"gd_inapp", "1"}}, "InappGD", "page", "-", "-", "-"},
        {{{"embed", "poki"}}, "facebook page", "page", "-", "-", "-"},
        {{{"embed", "crazygames"}}, "facebook page", "page", "-", "-", "-"},
        {{{"embed", "external"}}, "facebook page", "page", "-", "-", "-"},
        {{{"embed", "y8"}, {"y8_app", Record{{"app-id", "y1"}}}},
         "facebook page",
         "page",
         "-",
         "-",
         "page"},
        {{{"embed", "gamepush"}, {"gamepush_app", Record{{"projectId", "7"}}}},
         "InappGamePush",
         "-",
         "-",
         "-",
         "-"},
        {{{"embed", "yandex"}, {"yandex_app", Record{{"app-id", "ya"}}}},
         "InappYandex",
         "-",
         "-",
         "-",
         "-"},
        {{{"embed", "Poki"}}, "facebook page", "page", "-", "-", "-"},
        {{}, "facebook page", "page", "-", "-", "-"},
    };
    for (const Row& row : rows) {
        // The last row has no embed parameter, so the lookup gives null and the trace says
        // "(none)".
        const Value* embedParameter = row.parameters.find("embed");
        SCOPED_TRACE(embedParameter ? embedParameter->asString() : "(none)");
        embed(row.parameters);
        EXPECT_EQ(inappName(), row.inapp);
        EXPECT_EQ(facebookKind(), row.facebook);
        EXPECT_EQ(vkKind(), row.vk);
        EXPECT_EQ(okKind(), row.ok);
        EXPECT_EQ(y8Kind(), row.y8);
        expectManagers();
        // On each portal the page shows the advertisements, whoever handles the purchases, and
        // there are no providers to select by name.
        EXPECT_EQ(adsName(), "page");
        EXPECT_EQ(imageLoads(), 128);
        EXPECT_TRUE(session().adProviders.empty());
        // The page's own sink serves; there is no fan-out and no update source.
        EXPECT_TRUE(session().analyticsSinks.empty());
        EXPECT_TRUE(kestrel::VersionChecker::Instance().config().isNullish());
    }
}

TEST_F(HostServicesTest, EveryApplicationGetsItsProvidersSinksConnectionsAndUpdateSource) {
    registerAndroidProviders();
    // The update settings hold one entry for iOS and one for Android; the rows below expect
    // exactly these entries.
    const Value updates = environment.get("UPDATES_CONFIG");
    struct Row {
        const char* name;
        SystemInfo system;
        std::string store;
        int imageLoads;
        std::string inapp, ads, sinks, facebook, vk, ok;
        // A default Value means that this application has no update source.
        Value updateSource;
    };
    // The two Android rows differ only in the store. With "googleplay" the update source is the
    // Android entry, with "mi" there is none, and all the other choices are equal. Amplitude's
    // rate is 20 percent on Android and 100 on iOS and the desktop.
    const std::vector<Row> rows = {
        {"ios", IPhone, "googleplay", 4, "dummy", "placeholder", "Amplitude 100", "stock extension",
         "-", "-", *updates.asRecord()->find("ios_app")},
        {"android", AndroidPhone, "googleplay", 32, "InappTessaroANE", "WaterfallAds",
         "YandexMobile, Amplitude 20", "maker extension", "maker extension", "maker extension",
         *updates.asRecord()->find("android_app")},
        {"android, another store", AndroidPhone, "mi", 32, "InappTessaroANE", "WaterfallAds",
         "YandexMobile, Amplitude 20", "maker extension", "maker extension", "maker extension",
         Value()},
        {"desktop", LinuxDesktop, "googleplay", 16, "dummy", "placeholder", "Amplitude 100", "null",
         "-", "-", Value()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        embed({}, row.system, row.store);
        EXPECT_EQ(imageLoads(), row.imageLoads);
        EXPECT_EQ(inappName(), row.inapp);
        EXPECT_EQ(adsName(), row.ads);
        EXPECT_EQ(sinkNames(), row.sinks);
        EXPECT_EQ(facebookKind(), row.facebook);
        EXPECT_EQ(vkKind(), row.vk);
        EXPECT_EQ(okKind(), row.ok);
        EXPECT_EQ(y8Kind(), "-");
        expectManagers();
        EXPECT_EQ(kestrel::VersionChecker::Instance().config(), row.updateSource);
        // The fan-out is the process-wide sink, and Amplitude has the build's key.
        EXPECT_TRUE(dynamic_cast<kestrel::AnalyticsMulticast*>(&kestrel::Analytics::Instance()));
        // Amplitude is the last sink in each row, after YandexMobile on Android, so the back of
        // the list is the one to look at.
        auto* amplitude =
            dynamic_cast<kestrel::AnalyticsAmplitude*>(session().analyticsSinks.back().get());
        ASSERT_TRUE(amplitude);
        EXPECT_EQ(amplitude->getApiKey(), environment.text("AMPLITUDE_API_KEY"));
        ASSERT_TRUE(FacebookAppInfo::Instance());
        // The Facebook app id is the same for all four rows; it does not depend on the system or
        // the store.
        EXPECT_EQ(FacebookAppInfo::Instance()->get_appid(), "100000000000000");
    }
}

TEST_F(HostServicesTest, TheAndroidWaterfallAsksAdMobFirstAndIsSelectableByName) {
    registerAndroidProviders();
    embed({}, AndroidPhone);
    auto* waterfall = dynamic_cast<NamedAds*>(session().ads.get());
    ASSERT_TRUE(waterfall);
    // Checked with ASSERT, as the two lines after it index the list.
    ASSERT_EQ(waterfall->over.size(), 2u);
    EXPECT_EQ(adsName(waterfall->over[0]), "AdMobMobile");
    EXPECT_EQ(adsName(waterfall->over[1]), "YandexMobile");
    // Equal pointers: the provider that serves and the one registered as "waterfall-android" are
    // one object, so choosing that name later goes back to the same waterfall.
    EXPECT_EQ(session().adProviders.at("waterfall-android"), session().ads);
    // Each network's maker got its build constants.
    EXPECT_EQ(settingsGiven.at("YandexMobile"), environment.get("YANDEX_MOBILE"));
    EXPECT_EQ(settingsGiven.at("AdMobMobile"), environment.get("ADMOB_CONFIG"));
    // The native debug bridge started with the build's test device hash.
    ASSERT_TRUE(TessaroANEDebug::Instance());
    EXPECT_EQ(debug->testDeviceHash, "0123456789ABCDEF0123456789ABCDEF");
    // The Facebook extension carries the Facebook analytics events; WebP images load natively.
    kestrel::FacebookAnalyticsManager::Instance().send_event("Purchase", Record{});
    EXPECT_EQ(facebook->events, std::vector<std::string>{"Purchase"});
    EXPECT_TRUE(kestrel::BitmapLoader::LoadAndroidWEBP);

    struct Choice {
        std::string name, ads;
    };
    for (const Choice& c : std::vector<Choice>{{"yandex", "YandexMobile"},
                                               {"admob", "AdMobMobile"},
                                               {"fake", "placeholder"},
                                               {"waterfall-android", "WaterfallAds"}}) {
        // Each choice replaces the one before, and the last returns to the waterfall the embed had
        // started with.
        HostSession::Instance().setAdProvider(c.name);
        EXPECT_EQ(adsName(), c.ads) << c.name;
    }
    // All four names are known here and their networks are present, so neither the embed nor the
    // choices may have logged a warning.
    EXPECT_TRUE(servicesLines().empty());
}

TEST_F(HostServicesTest, AnUnknownAdProviderIsThePlaceholderAndAMissingNetworkNoneWithAWarning) {
    // A desktop embed has no advertisement networks, so "yandex" and "admob" are names the host
    // knows but cannot serve.
    embed({}, LinuxDesktop);
    struct Choice {
        std::string name, ads, line;
    };
    // An unknown name, the empty one included, falls back to the placeholder. A known network that
    // this host lacks gives no provider at all. The warning differs between the two cases.
    for (const Choice& c : std::vector<Choice>{
             {"ironsource", "placeholder", "warning ad: unknown ad provider: ironsource"},
             {"yandex", "none", "warning ad: The ad provider yandex is not on this host"},
             {"admob", "none", "warning ad: The ad provider admob is not on this host"},
             {"", "placeholder", "warning ad: unknown ad provider: "}}) {
        // A provider that is none of the expected results goes in first. The desktop starts with
        // the placeholder, so without this step a call that changed nothing would pass the
        // "placeholder" rows.
        HostSession::Instance().ads = std::make_shared<DebugAds>();
        log.lines.clear();
        HostSession::Instance().setAdProvider(c.name);
        EXPECT_EQ(adsName(), c.ads) << c.name;
        EXPECT_EQ(servicesLines(), std::vector<std::string>{c.line});
    }
    // "fake" serves again after a network that is not here.
    HostSession::Instance().setAdProvider("fake");
    EXPECT_EQ(adsName(), "placeholder");
}

TEST_F(HostServicesTest, ProvidersMissingFromTheBuildAreTheDummyAndThePlaceholderWithWarnings) {
    // Unregistered by name, so the test has the same start whether or not the build has these
    // classes. The fixture's destructor restores the built-in ones.
    ProviderFactory::Unregister("InappTessaroANE");
    ProviderFactory::Unregister("AdMobMobile");
    ProviderFactory::Unregister("YandexMobile");
    ProviderFactory::Unregister("WaterfallAds");
    embed({}, AndroidPhone);
    EXPECT_EQ(inappName(), "dummy");
    EXPECT_EQ(adsName(), "placeholder");
    // The name stays selectable although its class is missing; the placeholder stands behind it.
    EXPECT_EQ(adsName(session().adProviders.at("waterfall-android")), "placeholder");
    // The YandexMobile sink comes from the same maker as its advertisements, so it is gone as well
    // and Amplitude is left alone.
    EXPECT_EQ(sinkNames(), "Amplitude 20");
    // The order of the warnings is the order of the requests: purchases first, then the two
    // networks, then the waterfall that is built over them. A missing network has one line; a
    // missing purchase provider or waterfall has a second line that names the fallback.
    EXPECT_EQ(servicesLines(),
              (std::vector<std::string>{
                  "warning services: InappTessaroANE is not in this build",
                  "warning services: No purchase provider InappTessaroANE; purchases are "
                  "unavailable",
                  "warning services: YandexMobile is not in this build",
                  "warning services: AdMobMobile is not in this build",
                  "warning services: WaterfallAds is not in this build",
                  "warning services: No advertisement provider WaterfallAds; the placeholder "
                  "provider serves",
              }));
    // Asked for by name, the missing network gives no provider, unlike the waterfall, which the
    // placeholder replaces.
    HostSession::Instance().setAdProvider("yandex");
    EXPECT_EQ(adsName(), "none");
}

TEST_F(HostServicesTest, PortalsWithTheirOwnAccountsHaveNoFacebookConnection) {
    for (const char* embedName : {"yandex", "vk", "ok", "my", "gamepush"}) {
        SCOPED_TRACE(embedName);
        // Only the embed name is given, without the portal's app record, so the name alone is
        // enough to rule out a Facebook connection.
        embed(Record{{"embed", embedName}});
        EXPECT_EQ(facebookKind(), "-");
        ASSERT_TRUE(FacebookManager::Instance());
        EXPECT_FALSE(FacebookManager::Instance()->isAvailable());
    }
}

TEST_F(HostServicesTest, GameDistributionSellsThroughItsProviderUnlessTheStoredUidIsSpecial) {
    registerInapp("InappGD");
    // Special uids are texts in the settings, while a stored uid may be a number. The row with the
    // stored number 77 shows that it still matches the text "77".
    environment = TestEnvironment({"u-special", "77"});
    struct Case {
        const char* name;
        const char* gdInapp;
        const char* storedUid;  // JSON, null for no record
        std::string inapp;
        // How often the embed may read the user record: once when gd_inapp is set, and not at all
        // when it is empty, because the uid then makes no difference.
        int reads;
    };
    // Only a uid found in the list turns the purchases back to the Facebook page. A missing record
    // or a uid that cannot be parsed counts as not special, so InappGD sells.
    const std::vector<Case> cases = {
        {"special uid", "1", "\"u-special\"", "facebook page", 1},
        {"special numeric uid", "1", "77", "facebook page", 1},
        {"other uid", "1", "\"u-other\"", "InappGD", 1},
        {"no stored account", "1", nullptr, "InappGD", 1},
        {"damaged uid", "1", "{", "InappGD", 1},
        {"flag unset", "", "\"u-special\"", "facebook page", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the uid of the row before; the row without a stored account depends on it.
        records.records.erase("gemvale/user@/");
        if (c.storedUid)
            storeUid(c.storedUid);
        // Cleared just before the embed, so the count below covers that embed alone.
        records.reads.clear();
        embed(Record{{"embed", "gamedistribution"}, {"gd_inapp", c.gdInapp}});
        EXPECT_EQ(inappName(), c.inapp);
        // A name that was not read has no entry yet; the lookup adds one with 0, which is what the
        // last row expects.
        EXPECT_EQ(records.reads["gemvale/user"], c.reads);
        EXPECT_EQ(facebookKind(), "page");
    }
}

// No test makers are registered here, so the factory uses the build's own and inappName() reports
// the kind of the real class.
TEST_F(HostServicesTest, ThePortalStoresAreTheBuildsOwnProviders) {
    const std::vector<std::pair<Record, std::string>> rows = {
        {{{"embed", "yandex"}, {"yandex_app", Record{{"app-id", "ya"}}}}, "yandex store"},
        {{{"embed", "gamepush"}, {"gamepush_app", Record{{"projectId", "7"}}}}, "gamepush store"},
        {{{"embed", "gamedistribution"}, {"gd_inapp", "1"}}, "gamedistribution store"},
    };
    for (const auto& [parameters, inapp] : rows) {
        SCOPED_TRACE(inapp);
        embed(parameters);
        EXPECT_EQ(inappName(), inapp);
        // A fallback to the dummy would log this text, so its absence shows that the class was
        // found and not replaced.
        for (const auto& line : log.lines)
            EXPECT_EQ(line.text.find("No purchase provider"), std::string::npos) << line.text;
    }
}

// The choice of provider and the permission to buy are separate. With "html5_ios" the VK
// connection is still the provider, and only allow_inapps in the app info turns purchases off. The
// second embed replaces that app info, so "html5_android" allows them again.
TEST_F(HostServicesTest, VKOnIOSKeepsTheVKConnectionAsProviderButForbidsPurchases) {
    const Record vkApp{{"app-id", "1000000"}};
    embed(Record{{"embed", "vk"}, {"vk_app", vkApp}, {"vk_platform", "html5_ios"}});
    EXPECT_EQ(inappName(), "vk page");
    ASSERT_TRUE(VKAppInfo::Instance());
    EXPECT_FALSE(VKAppInfo::Instance()->allow_inapps);
    embed(Record{{"embed", "vk"}, {"vk_app", vkApp}, {"vk_platform", "html5_android"}});
    EXPECT_TRUE(VKAppInfo::Instance()->allow_inapps);
}

TEST_F(HostServicesTest, FakeAdsOnAndroidKeepTheWaterfallSelectableByName) {
    registerAndroidProviders();
    setFlag("fake-ads", "true");
    embed({}, AndroidPhone);
    // The flag works in developer builds only; in other builds it is ignored and the waterfall
    // serves as usual.
    EXPECT_EQ(adsName(), DeveloperData::DeveloperBuild ? "debug" : "WaterfallAds");
    // The flag changes which provider serves, not what is registered by name, so the waterfall can
    // still be chosen below.
    EXPECT_EQ(adsName(session().adProviders.at("waterfall-android")), "WaterfallAds");
    HostSession::Instance().setAdProvider("waterfall-android");
    EXPECT_EQ(adsName(), "WaterfallAds");
}

TEST_F(HostServicesTest, IOSAndDesktopHaveTheDummyUnlessDebugPurchasesAreOn) {
    for (const SystemInfo& system : {IPhone, LinuxDesktop}) {
        SCOPED_TRACE(system.osText);
        // Drops the flag that the loop's first round set, so the second system also starts without
        // it.
        records.records.erase("developer@/");
        embed({}, system);
        EXPECT_EQ(inappName(), "dummy");
        EXPECT_EQ(adsName(), "placeholder");

        setFlag("debug-inapp", "true");
        embed({}, system);
        // The debug provider's maker is in developer builds only.
        EXPECT_EQ(inappName(), DeveloperData::DeveloperBuild ? "debug" : "dummy");
        // Without its class in the build the debug provider is the dummy too, with a warning.
        ProviderFactory::Unregister("DebugInapp");
        embed({}, system);
        EXPECT_EQ(inappName(), "dummy");
        // With a test maker under the same name, the result shows that the host asks the factory
        // for the class "DebugInapp". Builds that are not for developers do not ask for it even
        // when a maker is there.
        registerInapp("DebugInapp");
        embed({}, system);
        EXPECT_EQ(inappName(), DeveloperData::DeveloperBuild ? "DebugInapp" : "dummy");
        EXPECT_EQ(adsName(), "placeholder");
        // Takes the test maker away and brings back the built-in one, so the next system in the
        // loop starts with the same factory.
        ProviderFactory::Unregister("DebugInapp");
        ProviderFactory::RestoreBuiltIns();
    }
}

TEST_F(HostServicesTest, WithoutConstantsOrExtensionsTheApplicationStillStarts) {
    // The stock Facebook extension stays linked. The Android application does not take it as a
    // substitute, so its Facebook connection is missing below.
    facebook.reset();
    vk.reset();
    ok.reset();
    debug.reset();
    // embedOn does not clear the log as embed() does, so it is cleared here.
    log.lines.clear();
    embedOn({}, AndroidPhone, "googleplay", nullptr);
    // No connection at all, not the "null" kind that the desktop gets. The managers are still made
    // and report that they are not available.
    EXPECT_EQ(facebookKind(), "-");
    EXPECT_EQ(vkKind(), "-");
    EXPECT_EQ(okKind(), "-");
    expectManagers();
    // Amplitude has no address or key to send with; the fan-out is still the process-wide
    // sink.
    EXPECT_EQ(sinkNames(), "");
    EXPECT_TRUE(dynamic_cast<kestrel::AnalyticsMulticast*>(&kestrel::Analytics::Instance()));
    EXPECT_TRUE(kestrel::VersionChecker::Instance().config().isNullish());
    const std::vector<std::string> lines = servicesLines();
    // Looks for single lines instead of comparing the whole list, since this embed logs other
    // lines besides these.
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("info services: No build constants: the services that need them are off"));
    EXPECT_TRUE(has("warning services: native debug bridge: the debug extension is not linked"));
    EXPECT_TRUE(has("warning services: VK connection: the VK extension is not linked"));
    EXPECT_TRUE(has("warning services: OK connection: the OK extension is not linked"));
}

TEST_F(HostServicesTest, AManagerWhoseConnectionCannotStartIsMadeWithoutOne) {
    // A page without the profile call the OK manager starts with.
    testing_support::FakePage bare;
    bridge = &bare;
    embed(Record{{"embed", "ok"}, {"ok_app", Record{{"app-id", "100000000000"}}}});
    // The connection itself was made and the session keeps it; it is the manager that has to do
    // without. That is why expectManagers(), which ties the two together, is not used here.
    EXPECT_EQ(okKind(), "page");
    ASSERT_TRUE(OKManager::Instance());
    EXPECT_FALSE(OKManager::Instance()->isAvailable());
    // The one warning names the page function that was not found, with its "jsapi_" prefix.
    EXPECT_EQ(servicesLines(),
              std::vector<std::string>{"warning services: OK manager: the page has no function "
                                       "jsapi_ok_query_profile"});
    // The bare page ends with this test body, before the fixture's destructor embeds again. So the
    // session is embedded anew while that page still exists, and bridge then points back at the
    // fixture's own page.
    embedOn({}, LinuxDesktop);
    bridge = &page;
}

TEST_F(HostServicesTest, MalformedSpecialUidsAreRefusedNamingTheSetting) {
    Record settings = *kestrel::JsonParser::parse(TestSettingsText()).asRecord();
    // Three ways to be wrong: a text that is not in a list, a list holding a number, and a list
    // holding an empty text. A number is refused here even though a stored uid may be one.
    for (const Value& bad : {Value("u1"), Value(kestrel::ValueArray{Value(5)}),
                             Value(kestrel::ValueArray{Value("")})}) {
        settings.set("special_uids", bad);
        try {
            kestrel::EnvironmentConfig::FromSettings(Value(settings));
            // Reached only when the settings were accepted, as a refusal leaves the try block by
            // the exception.
            ADD_FAILURE() << "accepted";
        } catch (const kestrel::Error& e) {
            // The message has to name the setting and the allowed form, so that whoever edits the
            // settings can find the mistake.
            EXPECT_STREQ(e.what(),
                         "environment setting 'special_uids' must be a list of texts of 1 to 64 "
                         "characters");
        }
    }
}

}  // namespace
}  // namespace match3
