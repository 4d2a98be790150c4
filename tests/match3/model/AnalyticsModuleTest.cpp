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
#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "match3/model/network/LuaAnalytics.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "promise/PromiseTestFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingAnalytics.h"

namespace match3 {
namespace {

class RecordingFBA : public kestrel::IFBAConnection {
public:
    void send_event(const std::string& event, const kestrel::Record& params) override {
        lines.push_back(event + " " + kestrel::JsonText::compact(kestrel::Value(params)));
    }
    std::vector<std::string> lines;
};

class AnalyticsModuleTest : public promise_testing::PromiseTest {
protected:
    AnalyticsModuleTest() {
        kestrel::Analytics::Install(sink);
        kestrel::FacebookAnalyticsManager::Instance().set_connection(fba);
        lua->openLibs();
        auto preload = std::make_shared<kestrel::LuaPreload>();
        preload->registerModule(LuaAnalytics::Name, std::make_shared<LuaAnalytics>());
        lua->addProvider(preload);
    }
    ~AnalyticsModuleTest() override {
        kestrel::Analytics::Install(nullptr);
        kestrel::FacebookAnalyticsManager::Instance().set_connection(nullptr);
        HostSession::Instance() = HostSession{};
    }
    void run(const std::string& source) {
        lua->loadNamedString("=test", source);
        lua->call(0, 0);
    }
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
    ASSERT_EQ(sink->lines.size(), 8u);
    EXPECT_EQ(sink->lines[0], "send 7 [\"a\",\"b\",{\"deep\":true}]");
    // The table's entries in its enumeration order, one call each.
    const std::vector<std::string> named(sink->lines.begin() + 1, sink->lines.begin() + 3);
    EXPECT_TRUE(
        (named == std::vector<std::string>{"updateUser gold 10", "updateUser name \"Ann\""}) ||
        (named == std::vector<std::string>{"updateUser name \"Ann\"", "updateUser gold 10"}));
    EXPECT_EQ(sink->lines[3], "updateUser 0 \"first\"");
    EXPECT_EQ(sink->lines[4], "updateUser 1 \"second\"");
    EXPECT_EQ(sink->lines[5], "updateUser level 12");
    EXPECT_EQ(sink->lines[6], "updateUser nothing null");
    EXPECT_EQ(sink->lines[7], "updateUser tags {\"x\":1}");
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
    for (const auto& m : misuses)
        EXPECT_NE(errorOf(m.call).find(m.error), std::string::npos)
            << m.call << ": " << errorOf(m.call);
    // A refused delayed event leaves nothing queued.
    frame(0);
    EXPECT_EQ(sink->lines.size(), 8u);
}

TEST_F(AnalyticsModuleTest, AppMetricaIsRefusedByNameAndSendsNothing) {
    run("require('core.analytics')");
    HostSession::Instance().target = &HostTarget::DesktopApp;
    EXPECT_NE(errorOf("analytics.sendMetrica('e', {})")
                  .find("core.analytics.sendMetrica: AppMetrica exists only in the Android app"),
              std::string::npos);
    HostSession::Instance().target = &HostTarget::AndroidApp;
    EXPECT_NE(errorOf("analytics.sendMetrica('e', {})")
                  .find("core.analytics.sendMetrica: the AppMetrica sink is not built yet"),
              std::string::npos);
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
