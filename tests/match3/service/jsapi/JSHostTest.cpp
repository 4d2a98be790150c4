/*
 * Drives JSHost, which turns C++ calls into calls of page functions, against a FakePage that
 * records the arguments as JSON text and supplies the answers. An answer is either set beforehand
 * with answer(), or left open with answerLater() and given by settle() under the id of the last
 * call. Promise results become visible once Promise::ProcessAll() has run, so the tests pump it
 * after settling. The JSHost instance and the promise state are process-wide, and the fixture
 * clears both between tests.
 */
#include "match3/service/jsapi/JSHost.h"

#include <gtest/gtest.h>

#include "data/JsonText.h"
#include "match3/service/ads/AdResult.h"
#include "match3/service/jsapi/JSLogHandler.h"
#include "support/FakePage.h"
#include "support/LogCapture.h"

namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;
using match3::AdResult;
using match3::JSApi;
using match3::JSHost;
using testing_support::FakePage;

class JSHostTest : public ::testing::Test {
protected:
    void SetUp() override { Promise::ResetForTesting(); }
    void TearDown() override {
        // The log handler tests install a host built on this fixture's api, so it is removed
        // before the fixture's members are destroyed.
        JSHost::SetInstance(nullptr);
        Promise::ResetForTesting();
    }

    // Call this after the page has been settled: it runs the pending promise work and then expects
    // fulfilment, which makes a rejected ad call a test failure. The status check does not stop
    // the test, so callers check the returned pointer themselves.
    std::shared_ptr<AdResult> Settled(const PromisePtr& p) {
        Promise::ProcessAll();
        EXPECT_EQ(p->status(), Promise::StatusFulfilled);
        return p->result().objectAs<AdResult>();
    }

    // The order of the three members matters: api is built on page and host on api, and they are
    // destroyed in reverse.
    FakePage page;
    JSApi api{page};
    JSHost host{api};
};

TEST_F(JSHostTest, ReloadsTellThePageTheReason) {
    page.answer("reload", "null");
    host.reloadPageWithError();
    host.reloadPageWithOutOfSync();
    host.reloadPageNewVersion();
    host.reloadPageWithFirstLoginFailed();
    host.reloadWithSoftware();
    host.reloadWithBadGPU();
    // argsOf() holds one JSON array per call in call order, so this compares both the reasons and
    // their sequence under the single page function "reload".
    EXPECT_EQ(page.argsOf("reload"),
              (std::vector<std::string>{"[\"error\"]", "[\"out_of_sync\"]", "[\"new_version\"]",
                                        "[\"first_login_failed\"]", "[\"gpu_software\"]",
                                        "[\"gpu_error\"]"}));
}

TEST_F(JSHostTest, PlainCallsPassTheirArgumentsAndAnswers) {
    for (const char* name : {"set_locale", "allow_offline_cache", "report_context_state", "log"})
        page.answer(name, "null");
    page.answer("get_locale", "\"ru-RU\"");
    // The doubled backslash leaves a JSON escape in the answer, which decoding turns into the real
    // line break expected below.
    page.answer("get_collected_log", "\"line 1\\nline 2\"");
    page.answer("get_extra_info", "{\"browser\":\"x\"}");
    host.setLocale("de-DE");
    host.allowOfflineCache();
    host.reportContextState("lost");
    host.log("warning", "text");
    EXPECT_EQ(host.getLocale().asString(), "ru-RU");
    EXPECT_EQ(host.get_collected_log(), "line 1\nline 2");
    EXPECT_EQ(kestrel::JsonText::compact(host.get_extra_info()), "{\"browser\":\"x\"}");
    EXPECT_EQ(page.argsOf("set_locale"), std::vector<std::string>{"[\"de-DE\"]"});
    // A call without arguments still sends an empty array.
    EXPECT_EQ(page.argsOf("allow_offline_cache"), std::vector<std::string>{"[]"});
    EXPECT_EQ(page.argsOf("report_context_state"), std::vector<std::string>{"[\"lost\"]"});
    EXPECT_EQ(page.argsOf("log"), std::vector<std::string>{"[\"warning\",\"text\"]"});
    // No page answer is set up for these two questions, yet both are true.
    EXPECT_TRUE(host.hasRewardAd());
    EXPECT_TRUE(host.hasVideoAd());
}

TEST_F(JSHostTest, AdCallsBecomeAdResults) {
    struct Case {
        std::function<PromisePtr()> call;
        const char* name;
        const char* kind;
    };
    // Rewarded and interstitial ads share the page functions show_ad and prepare_ad, and the kind
    // travels as the sole argument.
    const std::vector<Case> cases = {
        {[&] { return host.showRewardAd(nullptr); }, "show_ad", "rewarded"},
        {[&] { return host.prepareRewardAd(); }, "prepare_ad", "rewarded"},
        {[&] { return host.showVideoAd(nullptr); }, "show_ad", "interstitial"},
        {[&] { return host.prepareVideoAd(); }, "prepare_ad", "interstitial"},
    };
    page.answerLater("show_ad");
    page.answerLater("prepare_ad");
    for (const Case& c : cases) {
        PromisePtr p = c.call();
        EXPECT_EQ(page.argsOf(c.name).back(), std::string("[\"") + c.kind + "\"]");
        // The click count of 2.7 is deliberately fractional: the result drops the fraction and
        // reports 2, not 3.
        page.settle(page.lastId(), true,
                    "{\"status\":\"success\",\"source\":\"portal\",\"error\":null,\"clicks\":2.7}");
        auto r = Settled(p);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->getStatus(), "success");
        EXPECT_EQ(r->getSource().asString(), "portal");
        EXPECT_TRUE(r->getError().isNull());
        EXPECT_TRUE(r->doesDetectClicks());
        EXPECT_EQ(r->getClickCount(), 2);
    }
}

// Settled() expects fulfilment for each row, so a page failure arrives as an AdResult with status
// "failed" and not as a rejected promise.
TEST_F(JSHostTest, AdAnswersWithoutClicksOrThatFailAreResultsToo) {
    struct Case {
        bool success;
        const char* value;
        const char* status;
        const char* error;  // null: none
        bool clicks;
    };
    // An unknown status such as "odd" passes through unchanged, and a missing "error" reads as
    // null. A rejection with text keeps that text as the error, while a rejected object is written
    // out as JSON. The answer 7 counts as failed although the page reported success, because it is
    // no object.
    for (const Case& c : {
             Case{true, "{\"status\":\"canceled\",\"source\":\"p\",\"error\":null}", "canceled",
                  nullptr, false},
             Case{true, "{\"status\":\"failed-blocked\",\"error\":\"adblock\",\"clicks\":0}",
                  "failed-blocked", "adblock", true},
             Case{true, "{\"status\":\"odd\"}", "odd", nullptr, false},
             Case{false, "\"no fill\"", "failed", "no fill", false},
             Case{false, "{\"code\":3}", "failed", "{\"code\":3}", false},
             Case{true, "7", "failed", "the ad answer 7 is no object", false},
         }) {
        page.answerLater("show_ad");
        PromisePtr p = host.showRewardAd(nullptr);
        page.settle(page.lastId(), c.success, c.value);
        auto r = Settled(p);
        ASSERT_TRUE(r) << c.value;
        EXPECT_EQ(r->getStatus(), c.status) << c.value;
        if (c.error) {
            EXPECT_EQ(r->getError().asString(), c.error) << c.value;
        } else {
            EXPECT_TRUE(r->getError().isNull()) << c.value;
        }
        // Click detection depends on the field being present, not on its value: "clicks":0 gives
        // true with a count of 0, and a missing field gives false with the same count.
        EXPECT_EQ(r->doesDetectClicks(), c.clicks) << c.value;
        EXPECT_EQ(r->getClickCount(), 0);
    }
}

TEST_F(JSHostTest, AnAdCallThePageCannotTakeIsAFailedResult) {
    // No answer is set up for show_ad, so the call fails at once; the error names the page
    // function with its jsapi_ prefix.
    PromisePtr p = host.showRewardAd(nullptr);
    auto r = Settled(p);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getStatus(), "failed");
    EXPECT_EQ(r->getError().asString(), "the page has no function jsapi_show_ad");
}

TEST_F(JSHostTest, ProxyLoadDecodesThePagesBase64) {
    page.answerLater("proxy_load");
    PromisePtr p = host.proxyLoad("https://pics.example/a.png");
    EXPECT_EQ(page.argsOf("proxy_load").back(), "[\"https://pics.example/a.png\"]");
    // The text decodes to the seven bytes of "Gemvale": two full groups of three bytes, then one
    // byte padded with two equals signs.
    page.settle(page.lastId(), true, "\"R2VtdmFsZQ==\"");
    Promise::ProcessAll();
    ASSERT_EQ(p->status(), Promise::StatusFulfilled);
    ASSERT_TRUE(p->result().isBytes());
    EXPECT_EQ(p->result().asBytes()->toString(), "Gemvale");
}

TEST_F(JSHostTest, ProxyLoadRejectsAnAnswerThatIsNoBase64Text) {
    page.answerLater("proxy_load");
    // The first answer is a JSON number and not text; the second is text, but the asterisk is
    // outside the base64 alphabet.
    for (const char* answer : {"12", "\"R2V*\""}) {
        PromisePtr p = host.proxyLoad("a.png");
        // The rejection is expected and nothing else handles it, so it is suppressed before the
        // page settles the call.
        p->suppress();
        page.settle(page.lastId(), true, answer);
        Promise::ProcessAll();
        EXPECT_EQ(p->status(), Promise::StatusRejected) << answer;
    }
}

TEST_F(JSHostTest, TheLogHandlerSendsLinesToThePageOnlyWhileAHostExists) {
    // The handler is created before any host exists and works once one is installed, so it looks
    // the instance up at each use.
    match3::JSLogHandler handler;
    page.answer("log", "null");
    EXPECT_FALSE(handler.willAccept(kestrel::LogLevel::INFO));
    EXPECT_EQ(handler.getCollectedLog().length(), 0u);
    JSHost::SetInstance(std::make_unique<JSHost>(api));
    EXPECT_TRUE(handler.willAccept(kestrel::LogLevel::TRACE));
    const kestrel::LogLevel* levels[] = {&kestrel::LogLevel::TRACE, &kestrel::LogLevel::DEBUG,
                                         &kestrel::LogLevel::INFO,  &kestrel::LogLevel::WARNING,
                                         &kestrel::LogLevel::ERROR, &kestrel::LogLevel::CRITICAL};
    for (const kestrel::LogLevel* level : levels)
        handler.log(*level, "net", "got $(n)", kestrel::Record{{"n", 2}, {"x", "y"}});
    // The placeholder $(n) takes its value from the record, and the field x, which the text does
    // not use, is appended after "extra:".
    const std::string line = "\"net: got 2 extra: x=y\"]";
    // The page is given "error" for both ERROR and CRITICAL, so the last two entries are equal.
    EXPECT_EQ(page.argsOf("log"),
              (std::vector<std::string>{"[\"trace\"," + line, "[\"debug\"," + line,
                                        "[\"info\"," + line, "[\"warning\"," + line,
                                        "[\"error\"," + line, "[\"error\"," + line}));
}

TEST_F(JSHostTest, TheCollectedLogIsThePagesText) {
    match3::JSLogHandler handler;
    JSHost::SetInstance(std::make_unique<JSHost>(api));
    page.answer("get_collected_log", "\"abc\\u00e9\"");
    // The JSON escape for one accented letter becomes its two UTF-8 bytes, c3 a9.
    EXPECT_EQ(handler.getCollectedLog().toString(), "abc\xc3\xa9");
    page.answer("get_collected_log", "\"\"");
    EXPECT_EQ(handler.getCollectedLog().length(), 0u);
    // A null answer reads as an empty log, just like the empty text above.
    page.answer("get_collected_log", "null");
    EXPECT_EQ(handler.getCollectedLog().length(), 0u);
}

}  // namespace
