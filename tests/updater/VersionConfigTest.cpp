/*
 * Checks which update configurations VersionChecker accepts, what it answers when there is nothing
 * to check, and which address DoUpdate opens. Records come from the test settings file through
 * EnvironmentConfig and are handed to initialize; the result is read back through config, a forced
 * check or a recording opener. No server is involved. The shared checker is reset around each
 * test, since a configuration would otherwise carry over to the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuildID.h"
#include "app/EnvironmentConfig.h"
#include "error/Error.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"
#include "updater/VersionChecker.h"

namespace kestrel {
namespace {

std::string SettingsText() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parses the settings anew on each call and returns the record by value, as c ends with the call.
// The target must be a key of UPDATES_CONFIG, because the result of find is used without a null
// test.
Value UpdateRecord(const char* target) {
    const EnvironmentConfig c = EnvironmentConfig::FromJson(SettingsText());
    return *c.get("UPDATES_CONFIG").asRecord()->find(target);
}

// Stands in for the platform's opener and keeps the addresses in call order, so a test can also
// tell that nothing was opened.
class RecordingOpener : public platform::IAddressOpener {
public:
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

class VersionConfigTest : public promise_testing::PromiseTest {
protected:
    VersionConfigTest() { VersionChecker::Instance().resetForTesting(); }
    ~VersionConfigTest() override { VersionChecker::Instance().resetForTesting(); }

    // Gives "ours | theirs | state" for a forced check. One frame is enough because these builds
    // are judged without a request; a check still pending or rejected reads "unsettled". The
    // response must hold a version of theirs, which is dereferenced here.
    std::string stateAfterCheck() {
        auto outcome = watch(VersionChecker::PerformCheck(true));
        frame(0);
        if (!outcome->settled || !outcome->success)
            return "unsettled";
        auto r = VersionResponse::From(outcome->value);
        return r->ourVersion() + " | " + *r->theirVersion() + " | " + r->state().id();
    }
};

TEST_F(VersionConfigTest, UncheckedBuildsAreGood) {
    // Three ways of having nothing to check must give this same text: no initialize at all, a null
    // configuration, and the type "none". The build's own id then stands on both sides.
    const std::string good = std::string(BuildID::ID) + " | " + BuildID::ID + " | good";
    EXPECT_EQ(stateAfterCheck(), good);
    VersionChecker::Instance().initialize(Value(nullptr), true);
    EXPECT_EQ(stateAfterCheck(), good);
    // A null configuration is held as undefined, the same as none.
    EXPECT_TRUE(VersionChecker::Instance().config().isUndefined());
    // No configuration: activations do not check.
    EXPECT_EQ(Application::Instance().stateCallbackCount(), 0u);
    VersionChecker::Instance().initialize(Record{{"type", "none"}}, false);
    EXPECT_EQ(stateAfterCheck(), good);
}

TEST_F(VersionConfigTest, TheBuildSettingsGiveTheSheetHost) {
    const Value android = UpdateRecord("android_app");
    EXPECT_EQ(android.asRecord()->find("host")->asString(), "https://sheets.example.test");
    EXPECT_EQ(android.asRecord()->find("type")->asString(), "version-googledrive");
    VersionChecker::Instance().initialize(android, false);
    EXPECT_EQ(VersionChecker::Instance().config(), android);

    const struct {
        Value value;  // undefined: removed
        const char* error;
    } cases[] = {
        {Value(), "environment setting 'updates_sheet_host' is missing"},
        {"http://sheets.example.test",
         "environment setting 'updates_sheet_host' must be a secure web address without path or "
         "trailing '/'"},
        {"https://sheets.example.test/",
         "environment setting 'updates_sheet_host' must be a secure web address without path or "
         "trailing '/'"},
    };
    // The setting is in turn missing, not https, and https with a trailing "/"; the last two share
    // one message.
    for (const auto& c : cases) {
        // Parsed again for each case, so that a removed or replaced setting does not reach the
        // next one.
        Value settings = JsonParser::parse(SettingsText());
        if (c.value.isUndefined())
            settings.asRecord()->remove("updates_sheet_host");
        else
            settings.asRecord()->set("updates_sheet_host", c.value);
        try {
            EnvironmentConfig::FromSettings(settings);
            // Reached only when the bad setting was accepted. It records the failure without
            // throwing, so the loop goes on to the remaining cases.
            ADD_FAILURE() << c.error;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST_F(VersionConfigTest, BadConfigurationsAreRefusedAndChangeNothing) {
    const Value ios = UpdateRecord("ios_app");
    // A valid configuration goes in first, so that a refused one can be seen to leave it in place.
    VersionChecker::Instance().initialize(ios, false);
    const struct {
        Value config;
        const char* error;
    } cases[] = {
        {Record{{"type", "version-check"}}, "invalid update check type"},
        {Record{{"url", "https://game.example.test/build.id"}}, "invalid update check type"},
        {Record{{"type", 3}}, "invalid update check type"},
        {Record{{"type", "version-id"}}, "update configuration: 'url' must be a text"},
        {Record{{"type", "version-list"}, {"url", ""}},
         "update configuration: 'url' must be a text"},
        {Record{{"type", "version-googledrive"}, {"key", "k"}, {"sheet", "android"}},
         "update configuration: 'host' must be a text"},
        {"version-id", "update configuration must be a record"},
    };
    // The type is judged before the rest: a record with a good 'url' but no type is refused for
    // its type. An empty 'url' counts as no text, and a sheet record with key and sheet but no
    // host is refused for 'host'.
    for (const auto& c : cases) {
        try {
            VersionChecker::Instance().initialize(c.config, false);
            ADD_FAILURE() << c.error;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // Compared after each refusal, not once at the end, so a case that overwrites the
        // configuration is caught at once. This requires initialize to validate before it stores.
        EXPECT_EQ(VersionChecker::Instance().config(), ios);
    }
}

TEST_F(VersionConfigTest, DoUpdateOpensTheInstallAddress) {
    RecordingOpener opener;
    VersionChecker::SetAddressOpener(&opener);
    // The desktop has no configuration: nothing is opened.
    VersionChecker::DoUpdate();
    EXPECT_TRUE(opener.opened.empty());

    // Each initialize replaces the configuration, so the second DoUpdate opens the android address
    // and not the ios one again.
    VersionChecker::Instance().initialize(UpdateRecord("ios_app"), false);
    VersionChecker::DoUpdate();
    VersionChecker::Instance().initialize(UpdateRecord("android_app"), false);
    VersionChecker::DoUpdate();
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{
                  "https://game.example.test/install/install-ios.html",
                  "https://play.google.com/store/apps/details?id=com.zandol.gemvale"}));

    // The android configuration is still in force, so there is an address but nothing to open it
    // with. That is an error naming the address, not a silent return.
    VersionChecker::SetAddressOpener(nullptr);
    try {
        VersionChecker::DoUpdate();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "no service for opening an address is installed, so the update at "
                  "https://play.google.com/store/apps/details?id=com.zandol.gemvale cannot be "
                  "opened");
    }
    VersionChecker::SetAddressOpener(&opener);
    // A configuration of type "none" has no install address, and DoUpdate throws, whereas without
    // any configuration it did nothing.
    VersionChecker::Instance().initialize(Record{{"type", "none"}}, false);
    EXPECT_THROW(VersionChecker::DoUpdate(), Error);
    // Still the two addresses from before: neither throwing call opened anything.
    EXPECT_EQ(opener.opened.size(), 2u);
}

}  // namespace
}  // namespace kestrel
