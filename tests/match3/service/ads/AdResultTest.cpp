/*
 * Builds results through the four factories of AdResult and reads them back through the getters,
 * one table row per way of calling them. The rows fix what an omitted click count, a missing
 * reason and a reason that is not text turn into.
 */
#include "match3/service/ads/AdResult.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kestrel::Value;
using match3::AdResult;

// Passing a click count, even zero, is what makes a result say that it detects clicks:
// Failed(Value(12), 0) detects with a count of 0, while Failed("no fill") counts 0 without
// detecting.
TEST(AdResultTest, ConstructorsSetStatusReasonAndClicks) {
    struct Case {
        std::shared_ptr<AdResult> result;
        const char* status;
        Value source;
        Value error;
        bool detects;
        int32_t clicks;
    };
    const Case cases[] = {
        {AdResult::Success("debug"), "success", "debug", nullptr, false, 0},
        {AdResult::Success("admob-rewarded", 3), "success", "admob-rewarded", nullptr, true, 3},
        {AdResult::Failed("no fill"), "failed", nullptr, "no fill", false, 0},
        {AdResult::Failed(Value(12), 0), "failed", nullptr, "12", true, 0},
        {AdResult::Blocked("adblock"), "failed-blocked", nullptr, "adblock", false, 0},
        {AdResult::Canceled(2), "canceled", nullptr, nullptr, true, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result->getStatus(), c.status);
        // Null is compared apart from the text, as a canceled result has neither source nor error.
        EXPECT_EQ(c.result->getSource().isNull(), c.source.isNull()) << c.status;
        if (c.source.isString()) {
            EXPECT_EQ(c.result->getSource().asString(), c.source.asString());
        }
        EXPECT_EQ(c.result->getError().isNull(), c.error.isNull()) << c.status;
        if (c.error.isString()) {
            EXPECT_EQ(c.result->getError().asString(), c.error.asString());
        }
        EXPECT_EQ(c.result->doesDetectClicks(), c.detects) << c.status;
        EXPECT_EQ(c.result->getClickCount(), c.clicks) << c.status;
        // None of these factories sets a preload time. NaN is unequal even to itself, so it needs
        // isnan and not EXPECT_EQ.
        EXPECT_TRUE(std::isnan(c.result->getPreloadTime()));
    }
}

}  // namespace
