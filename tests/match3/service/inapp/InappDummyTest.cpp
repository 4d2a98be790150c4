// The purchase provider of a host without one: nothing is available and every request
// rejects naming it.
#include "match3/service/inapp/InappDummy.h"

#include <gtest/gtest.h>

#include <memory>

#include "promise/PromiseTestFixture.h"

namespace match3 {
namespace {

using kestrel::PromisePtr;

class InappDummyTest : public promise_testing::PromiseTest {};

TEST_F(InappDummyTest, NothingIsAvailableAndEveryRequestRejects) {
    InappDummy inapp;
    EXPECT_FALSE(inapp.isAvailable());
    EXPECT_EQ(inapp.getRequiredNetwork(), "");
    auto product = std::make_shared<InappProduct>("coins");
    auto bought = std::make_shared<InappPurchase>("order-1", "coins");
    // The arguments are all well formed, so a rejection can only come from the provider and not
    // from a check of its input.
    const PromisePtr requests[] = {inapp.queryProducts({"coins"}), inapp.fetchPurchases(),
                                   inapp.consumePurchase(bought), inapp.purchase(product)};
    for (const PromisePtr& request : requests) {
        auto o = watch(request);
        // Allows a few frames for the rejection to be delivered. The ASSERT then stops the test
        // before the value of an unsettled outcome is read.
        for (int i = 0; i < 5; ++i)
            frame(0);
        ASSERT_TRUE(o->settled);
        EXPECT_FALSE(o->success);
        EXPECT_EQ(messageOf(o->value), "not available");
    }
}

}  // namespace
}  // namespace match3
