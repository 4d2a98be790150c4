// The developers' purchase provider: its fixed catalogue and purchases, consumption that
// shows in later fetches, and purchases that settle after a second of wall clock.
#include "match3/service/inapp/DebugInapp.h"

#include <gtest/gtest.h>

#include <set>

#include "lifecycle/Application.h"
#include "promise/PromiseTestFixture.h"

namespace match3 {
namespace {

using kestrel::Value;

// A new fixture, and with it a new provider, is made for each test, so a consumption in one test
// does not show in another.
class DebugInappTest : public promise_testing::PromiseTest {
protected:
    // A single frame is enough for the catalogue, fetch and consume promises, which wait for no
    // clock. A purchase does wait, so its test steps the frames itself.
    std::shared_ptr<promise_testing::Outcome> settle(const kestrel::PromisePtr& promise) {
        auto o = watch(promise);
        frame(0);
        return o;
    }
    DebugInapp inapp;
};

TEST_F(DebugInappTest, FiveProductsAndThreePurchasesAlwaysTheSameObjects) {
    EXPECT_TRUE(inapp.isAvailable());
    EXPECT_EQ(inapp.getRequiredNetwork(), "");
    EXPECT_EQ(inapp.getPriceModel(), "other");
    // The id asked for is not in the catalogue, yet all five products come back: the ids do not
    // filter the answer.
    const auto products = settle(inapp.queryProducts({"unknown"}));
    ASSERT_TRUE(products->value.isArray());
    std::vector<std::string> seen;
    for (const Value& item : *products->value.asArray()) {
        const auto p = item.objectAs<InappProduct>();
        ASSERT_TRUE(p);
        // The cast to int drops the decimals that std::to_string would print for a floating-point
        // price, giving "1" and not "1.000000".
        seen.push_back(p->id + " " + p->priceString + " " + std::to_string(int(p->priceUSD)));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"gems_pack_1 10 DBG 1", "gems_pack_2 20 DBG 2",
                                              "gems_pack_3 30 DBG 3", "gems_pack_4 40 DBG 4",
                                              "gems_pack_5 50 DBG 5"}));

    // Fetches anew on each use, so the same lambda shows the state before and after the
    // consumption.
    const auto describe = [this] {
        std::vector<std::string> out;
        const auto fetched = settle(inapp.fetchPurchases());
        for (const Value& item : *fetched->value.asArray()) {
            const auto p = item.objectAs<InappPurchase>();
            out.push_back(p->id + " " + p->productId + (p->consumed ? " consumed" : "") +
                          (p->pending ? " pending" : ""));
        }
        return out;
    };
    EXPECT_EQ(describe(), (std::vector<std::string>{"1 gems_pack_1", "2 gems_pack_3 consumed",
                                                    "3 gems_pack_2"}));
    // Copied out of the outcome before that temporary goes; the copy still refers to the same
    // purchase object, which the pointer comparison at the end relies on.
    const Value first = settle(inapp.fetchPurchases())->value.asArray()->front();
    const auto consumed = settle(inapp.consumePurchase(first.objectAs<InappPurchase>()));
    EXPECT_TRUE(consumed->success);
    EXPECT_EQ(consumed->value, Value(true));
    EXPECT_EQ(describe(), (std::vector<std::string>{"1 gems_pack_1 consumed",
                                                    "2 gems_pack_3 consumed", "3 gems_pack_2"}));
    const auto again = settle(inapp.fetchPurchases());
    EXPECT_EQ(again->value.asArray()->front().objectAs<InappPurchase>(),
              first.objectAs<InappPurchase>());
}

TEST_F(DebugInappTest, APurchaseTakesASecondWaitsWhileInactiveAndIsNew) {
    kestrel::Application& application = kestrel::Application::Instance();
    application.setState(kestrel::ApplicationState::Active);
    const auto product = std::make_shared<InappProduct>("gems_pack_4");
    std::set<std::string> ids;
    // Two purchases of the same product, to compare their ids afterwards.
    for (int round = 0; round < 2; ++round) {
        auto o = watch(inapp.purchase(product));
        // One millisecond short of the full second, so the purchase must still be open.
        frame(999);
        EXPECT_FALSE(o->settled);
        application.setState(kestrel::ApplicationState::Inactive);
        frame(5);
        // 999 + 5 + 3000 ms have passed by now, well over a second, but the purchase may not
        // settle while the application is inactive.
        frame(3000);
        EXPECT_FALSE(o->settled);
        application.setState(kestrel::ApplicationState::Active);
        // No further time passes in this frame. The purchase settles at once, so the time spent
        // inactive counted towards the second and only the delivery was held back.
        frame(0);
        ASSERT_TRUE(o->success);
        const auto bought = o->value.objectAs<InappPurchase>();
        ASSERT_TRUE(bought);
        EXPECT_EQ(bought->productId, "gems_pack_4");
        EXPECT_FALSE(bought->consumed || bought->pending);
        // The id is 64 lowercase hexadecimal digits.
        EXPECT_EQ(bought->id.size(), 64u);
        EXPECT_EQ(bought->id.find_first_not_of("0123456789abcdef"), std::string::npos);
        ids.insert(bought->id);
    }
    // A set keeps duplicates once, so two entries prove that the two ids differ.
    EXPECT_EQ(ids.size(), 2u);
    const auto held = settle(inapp.fetchPurchases());
    // Still the three fixed purchases: bought ones are not added to what a fetch returns.
    EXPECT_EQ(held->value.asArray()->size(), 3u);
}

}  // namespace
}  // namespace match3
