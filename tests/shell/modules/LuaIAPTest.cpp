// The scripts' purchases, "core.game.iap", in a started game over a provider whose promises
// the tests settle: the host questions, the three calls and their callbacks, the handles, the
// argument errors, the provider's own reports through OnPurchase, and a reload in between.
#include "match3/service/inapp/LuaIAP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../match3/service/inapp/FakeIapServer.h"
#include "ane/TessaroANE.h"
#include "ane/utils/ExtensionBase.h"
#include "error/Error.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "match3/service/HostSession.h"
#include "match3/service/ProviderFactory.h"
#include "match3/service/inapp/DebugInapp.h"
#include "match3/service/inapp/InappDummy.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/PortalStoreInapp.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/Promise.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;
using kestrel::ValueArray;
using kestrel::luatest::ErrorOf;
using kestrel::luatest::Eval;

// A provider whose every answer is a promise the test settles, in call order.
class HeldInapp final : public Inapp {
public:
    // The network given here comes back unchanged from getRequiredNetwork, so one class can play
    // several hosts: "facebook" turns on IsFBRequired and leaves the Yandex and GamePush answers
    // false.
    explicit HeldInapp(std::string network = "") : network_(std::move(network)) {}
    bool isAvailable() override { return true; }
    // The ids go into the recorded text with commas between them, so {'a', 'b', 'c'} becomes
    // "queryProducts(a,b,c)", and a nil list from the scripts shows up as "queryProducts()".
    PromisePtr queryProducts(const std::vector<std::string>& ids) override {
        std::string joined;
        for (const std::string& id : ids)
            joined += (joined.empty() ? "" : ",") + id;
        return held("queryProducts(" + joined + ")");
    }
    PromisePtr fetchPurchases() override { return held("fetchPurchases"); }
    PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override {
        return held("consumePurchase(" + purchase->id + ")");
    }
    PromisePtr purchase(const InappProduct::Ptr& product) override {
        return held("purchase(" + product->id + ")");
    }
    // A later install replaces the callback, so a test that reports through it after a reload
    // reaches the newest one. The count shows how often the module was loaded over this provider.
    void installCallback(std::shared_ptr<InappCallback> installed) override {
        callback = std::move(installed);
        ++installs;
    }
    std::string getRequiredNetwork() override { return network_; }
    std::string getPriceModel() override { return "other"; }

    // The text and its pending promise are pushed together, so calls[i] and answers[i] belong to
    // the same request. Tests settle by that index, and it keeps counting through the whole test.
    PromisePtr held(std::string call) {
        calls.push_back(std::move(call));
        answers.push_back(Promise::Create());
        return answers.back();
    }

    std::vector<std::string> calls;
    std::vector<PromisePtr> answers;
    std::shared_ptr<InappCallback> callback;
    int installs = 0;

private:
    std::string network_;
};

// The list keeps the order of the ids, and each product carries the same price, so only ids and
// order tell products apart in the expectations.
ValueArray Products(const std::vector<std::string>& ids) {
    ValueArray list;
    for (const std::string& id : ids) {
        auto product = std::make_shared<InappProduct>(id);
        product->withPrice(199, "1.99", "USD", "$1.99");
        list.emplace_back(product);
    }
    return list;
}

class LuaIAPTest : public ::testing::Test {
protected:
    // Call it once per running game: it overwrites saved and launcher, so a second start needs a
    // TearDown before it. The helper functions it defines live in the scripts' globals, and a
    // later reload means setting up again whatever is still needed.
    void start(std::shared_ptr<Inapp> provider) {
        // Taken before the launch, because the launch puts its own choice into the session and
        // TearDown has to put the earlier provider back.
        saved = HostSession::Instance().inapp;
        launcher = kestrel::shelltest::LaunchBareGame(host);
        // The launch chose the desktop's provider; the module takes the provider in place
        // when the next load makes it.
        HostSession::Instance().inapp = std::move(provider);
        launcher->game().reload();
        for (int i = 0; i < 10; ++i)
            host.tick(16);
        ASSERT_NE(lua(), nullptr);
        // Note turns a callback's arguments into one line of text. table.pack keeps the true
        // argument count, so a trailing nil would be written as "nil", and "purchases false"
        // therefore proves that one argument came. Table entries are sorted because pairs has no
        // fixed order; handles are written by getID. For example, Note('products', true, list)
        // with products c, a, b gives "products true {1=c 2=a 3=b}".
        eval(
            "iap = require('core.game.iap') heard = {}"
            "function Note(...) local t = table.pack(...) local s = {} "
            "for i = 1, t.n do local v = t[i] "
            "  if type(v) == 'table' then local k = {} "
            "    for key, item in pairs(v) do k[#k + 1] = key .. '=' .. item:getID() end "
            "    table.sort(k) v = '{' .. table.concat(k, ' ') .. '}' "
            "  elseif type(v) == 'userdata' then v = v:getID() end "
            "  s[#s + 1] = tostring(v) end "
            "heard[#heard + 1] = table.concat(s, ' ') end");
    }
    // The game goes first, while its provider is still in the session. The host questions test
    // calls this itself after each case, so it must bear running again: resetting an empty
    // launcher does nothing, and saved still holds the same provider.
    void TearDown() override {
        launcher.reset();
        HostSession::Instance().inapp = saved;
        kestrel::shelltest::ResetProcessWide();
    }
    // Asked afresh on each use, since a reload puts new scripts in place and a kept pointer could
    // refer to the old ones. It needs a launcher, so it works only between start and TearDown.
    kestrel::LuaContext* lua() { return launcher->game().context().mainLua().get(); }
    Value eval(const std::string& source) { return Eval(*lua(), source); }
    std::string error(const std::string& source) { return ErrorOf(*lua(), source); }
    std::string heard() { return eval("return table.concat(heard, '; ')").asString(); }
    // Settling a promise only queues its callbacks, so tests run these frames after settling and
    // before they read what the scripts heard.
    void frames() {
        for (int i = 0; i < 3; ++i)
            host.tick(16);
    }
    // Picks the captured lines of one sender, in order, as "level text". The text is not trimmed,
    // so a line break at its end belongs to the expected string. Nothing is cleared between calls:
    // the result covers the whole test so far.
    std::vector<std::string> lines(const std::string& sender) const {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.sender == sender)
                out.push_back(line.level + " " + line.text);
        return out;
    }

    std::shared_ptr<Inapp> saved;
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    // Declared last so that it is destroyed first, before the log and the host, if a test ends
    // with the game still held.
    std::unique_ptr<GameLauncher> launcher;
};

TEST_F(LuaIAPTest, HostQuestionsFollowTheProviderAndNothingIsBlocked) {
    // The text holds five answers in the order the script asks: available, Facebook, Yandex,
    // GamePush, blocked. The last is false in every case, also for the provider that is not
    // available.
    struct Case {
        std::shared_ptr<Inapp> provider;
        const char* answers;
    };
    const std::vector<Case> cases = {
        {std::make_shared<InappDummy>(), "false false false false false"},
        {std::make_shared<HeldInapp>("facebook"), "true true false false false"},
        {std::make_shared<HeldInapp>("yandex"), "true false true false false"},
        {std::make_shared<HeldInapp>("gamepush"), "true false false true false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        start(c.provider);
        EXPECT_EQ(eval("return table.concat({tostring(iap.IsAvailable()), "
                       "tostring(iap.IsFBRequired()), tostring(iap.IsYandexRequired()), "
                       "tostring(iap.IsGamePushRequired()), tostring(iap.IsBlocked())}, ' ')"),
                  Value(c.answers));
        // Each case needs its own game. Without this the next start would save this case's
        // provider as the one to restore, and would launch a second game beside the first.
        TearDown();
    }
}

TEST_F(LuaIAPTest, CallbacksComeAfterTheCallReturnsOnceWithTheProvidersOutcome) {
    auto store = std::make_shared<HeldInapp>();
    start(store);
    // The word 'returned' is added by the same chunk right after the call, so its place at the
    // head of heard shows that the callback had not run inside QueryProducts.
    eval(
        "iap.QueryProducts({'a', 'b', 'c'}, function(...) Note('products', ...) end) "
        "heard[#heard + 1] = 'returned'");
    eval("iap.QueryProducts(nil, function(...) Note('catalogue', ...) end)");
    eval("iap.QueryPurchases(function(...) Note('purchases', ...) end)");
    ASSERT_EQ(store->calls, (std::vector<std::string>{"queryProducts(a,b,c)", "queryProducts()",
                                                      "fetchPurchases"}));
    // Each settled on its own: the promise layer runs settled promises last in, first out.
    store->answers[0]->resolve(Products({"c", "a", "b"}));
    frames();
    // A page host ignores the ids and lists its catalogue.
    store->answers[1]->resolve(Products({"x"}));
    frames();
    // The scripts hear only false for a failed purchase query. The reason goes to the log as a
    // warning, which the check of the "iap" lines below looks for.
    store->answers[2]->reject(Value::error(kestrel::Error("store down")));
    frames();
    // The products were asked for as a, b, c and answered as c, a, b; the callback's list keeps
    // the provider's order.
    EXPECT_EQ(heard(),
              "returned; products true {1=c 2=a 3=b}; catalogue true {1=x}; purchases false");

    // A purchase: no purchase is false without a reason, once; a failure passes its reason.
    eval(
        "heard = {} product = nil "
        "iap.QueryProducts({'gems_1'}, function(ok, list) product = list[1] end)");
    // The three queries above took answers 0 to 2, so this query is answer 3 and the purchases
    // that follow are 4, 5 and 6.
    store->answers[3]->resolve(Products({"gems_1"}));
    frames();
    eval("iap.Purchase(product, function(...) Note('none', ...) end)");
    store->answers[4]->resolve(Value(nullptr));
    frames();
    eval("iap.Purchase(product, function(...) Note('failed', ...) end)");
    // A rejection with plain text reaches the callback as its second argument, and the same text
    // is logged at trace level.
    store->answers[5]->reject(Value("USER_CANCELED"));
    frames();
    eval(
        "iap.Purchase(product, function(ok, p) Note('bought', ok, p, p:getProductID(), "
        "p:isPending(), p:isConsumed()) bought = p end)");
    store->answers[6]->resolve(Value(std::make_shared<InappPurchase>("tok-9", "gems_1")));
    frames();
    // The extra frames give a repeated callback time to show itself; heard must still hold one
    // entry per purchase call.
    frames();
    EXPECT_EQ(heard(),
              "none false; failed false USER_CANCELED; bought true tok-9 gems_1 false "
              "false");
    // This is the complete list for the test: successful product queries and the purchase that
    // resolved to null leave no line. The token itself is not logged, only its tag.
    EXPECT_EQ(lines("iap"),
              (std::vector<std::string>{
                  "warning Failed to fetch purchases: Error: store down\n",
                  "trace Purchase failed: USER_CANCELED",
                  "trace Purchase suceeded gems_1 with id=" + PortalStoreInapp::TokenTag("tok-9"),
              }));

    // consume asks the provider once the purchase is not marked consumed; the flag stays.
    eval("bought:consume()");
    EXPECT_EQ(store->calls.back(), "consumePurchase(tok-9)");
    EXPECT_EQ(eval("return bought:isConsumed()"), Value(false));
    // The count is taken before the query, so the one extra call expected below is the query
    // itself. Calling consume on a purchase already marked consumed must add no other.
    const size_t asked = store->calls.size();
    eval("iap.QueryPurchases(function(ok, list) list[1]:consume() end)");
    auto consumed = std::make_shared<InappPurchase>("tok-8", "gems_1");
    consumed->setConsumed(true);
    store->answers.back()->resolve(ValueArray{Value(consumed)});
    frames();
    EXPECT_EQ(store->calls.size(), asked + 1);
}

TEST_F(LuaIAPTest, BadArgumentsAreLuaErrorsAtTheCall) {
    auto store = std::make_shared<HeldInapp>();
    start(store);
    // The first case needs a real product handle, so one is fetched before the bad calls are made.
    eval("iap.QueryProducts({'a'}, function(ok, list) product = list[1] end)");
    store->answers[0]->resolve(Products({"a"}));
    frames();
    // Each pair is a script and a part of the message it must raise. Where print is passed it is a
    // valid callback, so only the other argument is wrong. Positions are counted the Lua way: in
    // {'a', 7} the number is ids[2].
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"product.getID()",
         "expected self to be InappProduct (method call with '.' instead of "
         "':'?)"},
        {"iap.QueryProducts('a', print)",
         "core.game.iap.QueryProducts: the ids are string, not a table or nil"},
        {"iap.QueryProducts({'a', 7}, print)",
         "core.game.iap.QueryProducts: ids[2] is number, "
         "not a text"},
        {"iap.QueryProducts({'a'})",
         "core.game.iap.QueryProducts: the callback is no value, not a function"},
        {"iap.Purchase('gems_1', print)", "expected value of type InappProduct but got string"},
        {"iap.Purchase(nil, print)", "expected value of type InappProduct but got nil"},
    };
    for (const auto& [source, message] : cases) {
        SCOPED_TRACE(source);
        EXPECT_NE(error(source).find(message), std::string::npos) << error(source);
    }
    // The one call is the query that fetched the handle; each bad call failed before it reached
    // the provider.
    EXPECT_EQ(store->calls.size(), 1u);
}

TEST_F(LuaIAPTest, ReportsReachTheCurrentScriptsAndCallbacksOfAReloadedOneAreDropped) {
    auto store = std::make_shared<HeldInapp>();
    start(store);
    ASSERT_TRUE(store->callback);
    const auto purchase = std::make_shared<InappPurchase>("tok-1", "gems_1");
    // Without the global each report is a logged Lua error.
    store->callback->onPurchase(purchase);
    // Asserted rather than expected, because the next line reads the last error and there must be
    // one.
    ASSERT_FALSE(log.at("error").empty());
    EXPECT_NE(log.at("error").back().text.find("OnPurchase"), std::string::npos);
    // The globals are defined long after the module was loaded and still receive the next reports,
    // so they are looked up when a report comes.
    eval(
        "function OnPurchase(p) Note('reported', p, p:isPending()) end "
        "function OnProductsInfoUpdated(list) Note('updated', list) end");
    store->callback->onPurchase(purchase);
    store->callback->onProductsUpdate({std::make_shared<InappProduct>("a")});
    // No frames run in between: a report calls the scripts directly, unlike the answers to their
    // own calls.
    EXPECT_EQ(heard(), "reported tok-1 false; updated {1=a}");

    // This request stays open over the reload, so its answer arrives when the scripts that asked
    // are gone.
    eval("iap.QueryPurchases(function() dropped = true end)");
    launcher->game().reload();
    for (int i = 0; i < 10; ++i)
        host.tick(16);
    eval("iap = require('core.game.iap') heard = {}");
    // One install comes from the reload inside start and one from the reload above, so
    // store->callback now belongs to the new scripts.
    EXPECT_EQ(store->installs, 2);
    store->answers[0]->resolve(ValueArray{});
    frames();
    EXPECT_EQ(eval("return dropped"), Value(nullptr));
    // The new scripts define no OnProductsInfoUpdated: skipped.
    const size_t errors = log.at("error").size();
    store->callback->onProductsUpdate({std::make_shared<InappProduct>("a")});
    // A missing OnProductsInfoUpdated adds no error, whereas the missing OnPurchase above did.
    EXPECT_EQ(log.at("error").size(), errors);
}

// The developers' provider marks a consumed purchase itself; the module never does.
TEST_F(LuaIAPTest, ConsumingOnTheDebugProviderMarksThePurchase) {
    start(std::make_shared<DebugInapp>());
    // The handle is kept in a global so that its flag can be read after the callback has ended.
    eval("iap.QueryPurchases(function(ok, list) held = list[1] held:consume() end)");
    frames();
    frames();
    EXPECT_EQ(eval("return held:getID() .. ' ' .. tostring(held:isConsumed())"), Value("1 true"));
}

// The maker the Android build asks for, over the scripted "inapp" context and the fake
// purchase service: the scripts list the gem pack and buy it, and the server's verification
// makes the purchase confirmed.
class LuaIAPAndroidTest : public LuaIAPTest {
protected:
    void SetUp() override {
#if defined(__EMSCRIPTEN__)
        GTEST_SKIP() << "no HTTP transport in the web build";
#endif
        using kestrel::platform::ScriptedNativeExtension;
        using Answer = ScriptedNativeExtension::Answer;
        // Answers are scripted by method name within the "inapp" context. The purchase id given
        // here, tok-gems, is the one the server's record carries in the test, so the two sides
        // speak of the same purchase.
        ScriptedNativeExtension::Script script;
        script.extensionId = kestrel::ExtensionBase::ExtensionID;
        auto& inapp = script.contexts["inapp"];
        inapp.answers["initialize"] = {Answer::Later(20, 1, 0, "")};
        inapp.answers["connect"] = {Answer::Later(5, 1, 0, "")};
        inapp.answers["queryProducts"] = {Answer::Later(
            5, 1, 1,
            R"({"status":"ok","products":[{"product_id":"gems_pack_1","currency":"USD",)"
            R"("price":199,"price_string":"$1.99"}]})")};
        inapp.answers["purchase"] = {
            Answer::Later(5, 1, 1,
                          R"({"status":"ok","purchases":[{"product_id":"gems_pack_1",)"
                          R"("purchase_id":"tok-gems"}]})")};
        native = std::make_unique<ScriptedNativeExtension>(script);
        // The shared instance is cleared before the scripted extension goes in, so nothing from an
        // earlier test is carried over. The extension is installed as a plain pointer, and native
        // must outlive its use.
        kestrel::TessaroANE::Instance().resetForTesting();
        kestrel::platform::NativeExtension::install(native.get());
        server = std::make_unique<testing::FakeIapServer>();
        InappService::Instance().configure(InappService::Settings{server->url()});
    }
    // The game ends first, while the extension and the server it may use still exist. Then the
    // shared settings and the extension are put back, before the fixture frees native and server.
    void TearDown() override {
        LuaIAPTest::TearDown();
        InappService::Instance().configure(InappService::Settings{});
        kestrel::TessaroANE::Instance().resetForTesting();
        kestrel::platform::NativeExtension::install(nullptr);
    }
    // Frames of 16 ms, with real time for the server between them, until the global is set.
    Value waitFor(const std::string& global) {
        const auto start = std::chrono::steady_clock::now();
        while (eval("return " + global).isNullish() &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            host.tick(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return eval("return " + global);
    }

    std::unique_ptr<kestrel::platform::ScriptedNativeExtension> native;
    std::unique_ptr<testing::FakeIapServer> server;
};

TEST_F(LuaIAPAndroidTest, TheGemPackIsBoughtOnTheScriptedContextAndVerifiedByTheServer) {
    server->answer("gp_get_purchases",
                   kestrel::Record{{"purchases", ValueArray{testing::PurchaseRecord(
                                                     "tok-gems", "gems_pack_1")}}});
    start(ProviderFactory::MakeInapp("InappTessaroANE", {}));
    // The purchase starts inside the query's callback, after price is set, so waiting for bought
    // is enough for both globals.
    eval(
        "iap.QueryProducts({'gems_pack_1'}, function(ok, list) "
        "  price = list[1]:getPriceString() .. ' ' .. list[1]:getPriceUSD() "
        "  iap.Purchase(list[1], function(ok, p) "
        "    bought = tostring(ok) .. ' ' .. p:getProductID() .. ' pending=' .. "
        "tostring(p:isPending()) end) end)");
    EXPECT_EQ(waitFor("bought"), Value("true gems_pack_1 pending=false"));
    // The store needs the ids: without them the callback hears false.
    eval("iap.QueryProducts(nil, function(ok) listed = tostring(ok) end)");
    EXPECT_EQ(waitFor("listed"), Value("false"));
    // A failed query logs nothing; the purchase names its token only by its tag.
    EXPECT_EQ(lines("iap"),
              std::vector<std::string>{"trace Purchase suceeded gems_pack_1 with id=" +
                                       PortalStoreInapp::TokenTag("tok-gems")});
    EXPECT_EQ(eval("return price"), Value("$1.99 199"));
    // Each store request connects first, while initialize runs once. The query without ids left no
    // trace here, so it was refused before it reached the native side.
    EXPECT_EQ(native->callNames("inapp"),
              (std::vector<std::string>{"initialize", "connect", "queryProducts", "connect",
                                        "purchase"}));
    const auto calls = server->calls();
    // One purchase leads to one verification request, and the count must hold before the first
    // element is read.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "gp_get_purchases");
}

}  // namespace
}  // namespace match3
