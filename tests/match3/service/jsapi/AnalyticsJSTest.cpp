/*
 * Analytics operations are driven from the sink through the bridge to a scripted page, and the
 * tests compare the JSON argument arrays the page received. They also check what stays on the
 * game's side: the user properties, one warning per refused function, and no pending call once a
 * late answer has come. Pixel events take another route, through a process-wide manager whose
 * connection must be set before sending and cleared afterwards. The promise queue and the
 * application are shared between tests too, so the fixture resets them.
 */
#include "match3/service/jsapi/AnalyticsJS.h"

#include <gtest/gtest.h>

#include "analytics/FacebookAnalyticsManager.h"
#include "data/JsonText.h"
#include "lifecycle/Application.h"
#include "match3/service/jsapi/FBPixel.h"
#include "support/FakePage.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::Record;
using kestrel::Value;
using testing_support::FakePage;

class AnalyticsJSTest : public ::testing::Test {
protected:
    // The page refuses functions it has no answer for, so the four used here get a "null" answer
    // up front. A test that wants other behaviour scripts the name again.
    AnalyticsJSTest() {
        Promise::ResetForTesting();
        for (const char* name : {"analytics_send", "analytics_update_user", "analytics_reset_user",
                                 "fbpixel_send_event"})
            page.answer(name, "null");
    }
    ~AnalyticsJSTest() override {
        Promise::ResetForTesting();
        kestrel::Application::Instance().resetForTesting();
    }

    // Declaration order matters: the bridge is built on the page and the sink on the bridge, and
    // destruction runs the other way round.
    FakePage page;
    JSApi api{page};
    AnalyticsJS sink{api};
};

// Absent values keep their shape on the way out: null data is sent as null, an empty record as {},
// and a missing user id as null in first position.
TEST_F(AnalyticsJSTest, EveryOperationIsAPageCallWithItsArguments) {
    auto nested = std::make_shared<Record>(Record{{"x", 1}});
    sink.send("Level.Start", Record{{"level", 3}, {"nested", Value(nested)}});
    sink.send("Null", nullptr);
    sink.updateUser("coins", 40);
    sink.resetUser("u1", Record{{"tier", "gold"}});
    sink.resetUser(std::nullopt, Record{});
    EXPECT_EQ(page.argsOf("analytics_send"),
              (std::vector<std::string>{"[\"Level.Start\",{\"level\":3,\"nested\":{\"x\":1}}]",
                                        "[\"Null\",null]"}));
    EXPECT_EQ(page.argsOf("analytics_update_user"), std::vector<std::string>{"[\"coins\",40]"});
    EXPECT_EQ(page.argsOf("analytics_reset_user"),
              (std::vector<std::string>{"[\"u1\",{\"tier\":\"gold\"}]", "[null,{}]"}));
}

TEST_F(AnalyticsJSTest, PropertiesAreKeptHereAfterThePageCall) {
    auto nested = std::make_shared<Record>(Record{{"x", 1}});
    Record data{{"tier", "gold"}, {"nested", Value(nested)}};
    sink.resetUser("u1", data);
    // These are the live properties, not a snapshot: coins, written later, shows up in props as
    // well. The copy made by resetUser is shallow, so tier stays "gold" after the caller changes
    // its own record, while the nested record is shared and shows x as 2.
    auto props = sink.getProperties();
    data.set("tier", "silver");
    nested->set("x", 2);
    sink.updateUser("coins", 1);
    sink.updateUser("coins", 2);
    EXPECT_EQ(sink.getProperties(), props);
    EXPECT_EQ(kestrel::JsonText::compact(Value(props)),
              "{\"tier\":\"gold\",\"nested\":{\"x\":2},\"coins\":2}");
}

// A host page without the analytics functions (or whose function throws) must not stop the
// game: each refused function is logged once and the properties are still kept here.
TEST_F(AnalyticsJSTest, APageThatRefusesACallIsLoggedOnceAndTheGameGoesOn) {
    // No function is scripted on this page, so each call below is refused.
    FakePage bare;
    JSApi bareApi{bare};
    AnalyticsJS bareSink{bareApi};
    auto bareConnection = std::make_shared<FBPixel>(bareApi);
    testing_support::LogCapture log;
    EXPECT_NO_THROW(bareSink.updateUser("coins", 1));
    EXPECT_NO_THROW(bareSink.updateUser("coins", 2));
    EXPECT_NO_THROW(bareSink.send("Level.Start", nullptr));
    EXPECT_NO_THROW(bareConnection->send_event("Open", Record{}));
    EXPECT_EQ(kestrel::JsonText::compact(Value(bareSink.getProperties())), "{\"coins\":2}");
    std::vector<std::string> warnings;
    for (const auto& line : log.at("warning"))
        warnings.push_back(line.text);
    // Four calls give three warnings, because the second refusal of analytics_update_user is not
    // logged again. Its value was still stored, hence coins is 2.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "The page refused analytics_update_user, its events are dropped: the page has "
                  "no function jsapi_analytics_update_user",
                  "The page refused analytics_send, its events are dropped: the page has no "
                  "function jsapi_analytics_send",
                  "The page refused fbpixel_send_event, its events are dropped: the page has no "
                  "function jsapi_fbpixel_send_event"}));
}

TEST_F(AnalyticsJSTest, LateAnswersAreIgnoredEvenWhenTheyFail) {
    page.answerLater("analytics_send");
    sink.send("Late", nullptr);
    // The false flag makes this a rejection that no caller handles. Running the queue must not
    // raise it, and the call's slot must be free afterwards.
    page.settle(page.lastId(), false, "\"page busy\"");
    EXPECT_NO_THROW(Promise::ProcessAll());
    EXPECT_EQ(api.pendingCount(), 0u);
}

TEST_F(AnalyticsJSTest, ThePixelGetsFlattenedFacebookEvents) {
    auto pixel = std::make_shared<FBPixel>(api);
    kestrel::FacebookAnalyticsManager& manager = kestrel::FacebookAnalyticsManager::Instance();
    manager.set_connection(pixel);
    // Nested keys are joined with dots and list positions count from zero, so the first tag
    // becomes item.tags.0. Null data arrives as {} here, unlike in the sink, which passes null on.
    manager.send_event("Purchase",
                       Record{{"item", Record{{"id", 7}, {"tags", kestrel::ValueArray{"a"}}}}});
    manager.send_event("Open", nullptr);
    // The manager outlives the test, so it must let go of a pixel that is built on this fixture's
    // bridge.
    manager.set_connection(nullptr);
    EXPECT_EQ(page.argsOf("fbpixel_send_event"),
              (std::vector<std::string>{"[\"Purchase\",{\"item.id\":7,\"item.tags.0\":\"a\"}]",
                                        "[\"Open\",{}]"}));
}

}  // namespace
}  // namespace match3
