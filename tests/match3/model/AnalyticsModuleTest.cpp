// The scripts' analytics module: the same table as the global and the module, the order of
// delayed events, the conversions of properties and user properties, and the refused
// AppMetrica channel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "analytics/FacebookAnalyticsManager.h"
#include "analytics/IFBAConnection.h"
#include "ane/TessaroANE.h"
#include "ane/utils/ExtensionBase.h"
#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "match3/model/network/LuaAnalytics.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/ads/YandexMobile.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"
#include "support/LogCapture.h"
#include "support/RecordingAnalytics.h"

namespace match3 {
namespace {

// Keeps each Facebook event as one line, the name followed by its parameters as compact JSON, for
// tests to compare.
class RecordingFBA : public kestrel::IFBAConnection {
public:
    void send_event(const std::string& event, const kestrel::Record& params) override {
        lines.push_back(event + " " + kestrel::JsonText::compact(kestrel::Value(params)));
    }
    std::vector<std::string> lines;
};

// Gives each test a Lua context that can load the analytics module, with recorders in place of the
// analytics sink and the Facebook connection.
class AnalyticsModuleTest : public promise_testing::PromiseTest {
protected:
    AnalyticsModuleTest() {
        // The sink and the connection go into process-wide objects, so the destructor has to take
        // them out again or later tests would report to them.
        kestrel::Analytics::Install(sink);
        kestrel::FacebookAnalyticsManager::Instance().set_connection(fba);
        lua->openLibs();
        // The module is only registered here. A script must call require('core.analytics') before
        // it can use the module or the analytics global.
        auto preload = std::make_shared<kestrel::LuaPreload>();
        preload->registerModule(LuaAnalytics::Name, std::make_shared<LuaAnalytics>());
        lua->addProvider(preload);
    }
    ~AnalyticsModuleTest() override {
        kestrel::Analytics::Install(nullptr);
        kestrel::FacebookAnalyticsManager::Instance().set_connection(nullptr);
        HostSession::Instance() = HostSession{};
    }
    // Runs a chunk and keeps no results. The leading "=" makes Lua use "test" as the chunk name as
    // it stands. Errors leave as C++ exceptions.
    void run(const std::string& source) {
        lua->loadNamedString("=test", source);
        lua->call(0, 0);
    }
    // Returns the error text of a script that is expected to fail. The stack goes back to its
    // earlier height, so that one failure leaves nothing behind for the next script.
    std::string errorOf(const std::string& source) {
        const int top = lua->getTop();
        try {
            run(source);
        } catch (const std::exception& e) {
            lua->setTop(top);
            return e.what();
        }
        return "no error";
    }

    std::shared_ptr<testing_support::RecordingAnalytics> sink =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<RecordingFBA> fba = std::make_shared<RecordingFBA>();
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
};

TEST_F(AnalyticsModuleTest, TheGlobalAndTheModuleAreOneTableAndDelayedEventsComeLater) {
    run(R"(
        local module = require('core.analytics')
        same = module == analytics and module.send == analytics.send
        analytics.sendDelayed('Level.Start', {level = 4})
        module.send('Shop.Open')
    )");
    lua->getGlobal("same");
    EXPECT_TRUE(lua->toBoolean(-1));
    lua->pop();
    // Sent during the call, and without properties: null.
    EXPECT_EQ(sink->lines, std::vector<std::string>{"send Shop.Open null"});
    // One frame runs the delayed queue. Level.Start was queued first but arrives after Shop.Open,
    // which was sent during the call.
    frame(0);
    EXPECT_EQ(sink->lines,
              (std::vector<std::string>{"send Shop.Open null", "send Level.Start {\"level\":4}"}));
}

TEST_F(AnalyticsModuleTest, PropertiesAndUserPropertiesConvertAsTheBridgeDoes) {
    run(R"(
        local analytics = require('core.analytics')
        analytics.send(7, {'a', 'b', {deep = true}})
        analytics.updateUser({gold = 10, name = 'Ann'})
        analytics.updateUser({'first', 'second'})
        analytics.updateUser('level', 12)
        analytics.updateUser('nothing')
        analytics.updateUser('tags', {x = 1})
        analytics.fba_send('Purchase', {item = {id = 'gem'}})
    )");
    // One send, two lines for each of the two updateUser tables, and three for the single
    // updateUser calls make 8. The fba_send call goes to the other recorder.
    ASSERT_EQ(sink->lines.size(), 8u);
    // The number 7 is accepted as an event id and turned into text, and a Lua list becomes a JSON
    // array.
    EXPECT_EQ(sink->lines[0], "send 7 [\"a\",\"b\",{\"deep\":true}]");
    // The table's entries in its enumeration order, one call each.
    const std::vector<std::string> named(sink->lines.begin() + 1, sink->lines.begin() + 3);
    EXPECT_TRUE(
        (named == std::vector<std::string>{"updateUser gold 10", "updateUser name \"Ann\""}) ||
        (named == std::vector<std::string>{"updateUser name \"Ann\"", "updateUser gold 10"}));
    // Lua lists start at 1, but the keys arrive counted from 0.
    EXPECT_EQ(sink->lines[3], "updateUser 0 \"first\"");
    EXPECT_EQ(sink->lines[4], "updateUser 1 \"second\"");
    EXPECT_EQ(sink->lines[5], "updateUser level 12");
    EXPECT_EQ(sink->lines[6], "updateUser nothing null");
    EXPECT_EQ(sink->lines[7], "updateUser tags {\"x\":1}");
    // Facebook parameters are flattened: the nested id inside item becomes the single key
    // "item.id".
    EXPECT_EQ(fba->lines, std::vector<std::string>{"Purchase {\"item.id\":\"gem\"}"});

    const struct {
        const char* call;
        const char* error;
    } misuses[] = {
        {"analytics.send('e', 5)", "not a table"},
        {"analytics.sendDelayed('e', 'text')", "not a table"},
        {"analytics.updateUser('k', print)", "can't convert function"},
        {"analytics.send({}, nil)", "core.analytics: expected a text, got table"},
    };
    // The second errorOf runs only when the check fails, since the message is not built otherwise.
    for (const auto& m : misuses)
        EXPECT_NE(errorOf(m.call).find(m.error), std::string::npos)
            << m.call << ": " << errorOf(m.call);
    // A refused delayed event leaves nothing queued.
    frame(0);
    EXPECT_EQ(sink->lines.size(), 8u);
}

TEST_F(AnalyticsModuleTest, AppMetricaTakesTheEventAloneOnAndroidAndIsRefusedElsewhere) {
    run("require('core.analytics')");
    HostSession::Instance().target = &HostTarget::DesktopApp;
    // Both refusals name sendMetrica, but the reason depends on the session: first the wrong
    // target, then an Android target on which no Yandex network has been started.
    EXPECT_NE(errorOf("analytics.sendMetrica('e', {})")
                  .find("core.analytics.sendMetrica: AppMetrica exists only in the Android app"),
              std::string::npos);
    HostSession::Instance().target = &HostTarget::AndroidApp;
    EXPECT_NE(errorOf("analytics.sendMetrica('e', {})")
                  .find("core.analytics.sendMetrica: the Yandex network did not start on this "
                        "device"),
              std::string::npos);

    // The Yandex network over a scripted context whose AppMetrica starts at once.
    kestrel::platform::ScriptedNativeExtension::Script script;
    script.extensionId = kestrel::ExtensionBase::ExtensionID;
    // Calls with no scripted answer are accepted and do nothing. The next line adds an empty
    // "yandex" context just by looking it up in the map.
    script.unscripted = [](const std::string&, const std::string&) {};
    script.contexts["yandex"];
    kestrel::platform::ScriptedNativeExtension native(script);
    // Installed by address, so it must be uninstalled before native goes out of scope, which the
    // end of the test does.
    kestrel::platform::NativeExtension::install(&native);
    {
        // The inner block ends the network's life before the shared extension state is reset and
        // the native extension is taken out.
        YandexMobile yandex(kestrel::JsonParser::parse(R"({"metrica_id": "key"})"));
        frame(0);
        run("analytics.sendMetrica('Shop.Open', {item = 'gem'})");
        // The function in the table fails to convert before anything reaches the native side, so
        // the last recorded call is still the one for Shop.Open.
        EXPECT_NE(errorOf("analytics.sendMetrica('Bad', {f = print})").find("can't convert"),
                  std::string::npos);
        const auto& last = native.calls().back();
        EXPECT_EQ(last.name, "metrica_send_event");
        ASSERT_EQ(last.args.size(), 2u);
        EXPECT_EQ(last.args[0].text, "Shop.Open");
        EXPECT_EQ(last.args[1].text, "{\"item\":\"gem\"}");
    }
    kestrel::TessaroANE::Instance().resetForTesting();
    kestrel::platform::NativeExtension::install(nullptr);
    // AppMetrica events go to the native extension alone and never to the general analytics sink.
    EXPECT_TRUE(sink->lines.empty());
}

// A sink that refuses every event.
class FailingSink : public testing_support::RecordingAnalytics {
public:
    void send(const std::string& eventId, const kestrel::Value&) override {
        throw kestrel::Error("the sink cannot take " + eventId);
    }
};

TEST_F(AnalyticsModuleTest, ASinkFailingADelayedEventIsLoggedAndTheQueueGoesOn) {
    // Replaces the fixture's recording sink for this test. The fixture's destructor uninstalls
    // whichever sink is in place.
    kestrel::Analytics::Install(std::make_shared<FailingSink>());
    testing_support::LogCapture log;
    run(R"(
        require('core.analytics')
        analytics.sendDelayed('Level.Start')
        failedInCall = not pcall(analytics.send, 'Level.End')
    )");
    lua->getGlobal("failedInCall");
    EXPECT_TRUE(lua->toBoolean(-1));
    lua->pop();
    bool later = false;
    // Registered after the delayed event, so its turn comes later in the queue. It runs only if
    // the failure before it did not stop the frame.
    kestrel::Async::Instance().register_once([&later] { later = true; });
    frame(0);
    EXPECT_TRUE(later);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].sender, "analytics");
    EXPECT_EQ(errors[0].text,
              "The delayed event Level.Start failed: the sink cannot take "
              "Level.Start");
}

}  // namespace
}  // namespace match3
