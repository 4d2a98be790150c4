/*
 * Checks a stack of event causes, where begin opens one and end closes the innermost. Here current
 * gives the innermost value and all gives the bitwise union of the open ones, both 0 when nothing
 * is open.
 */
#include "match3/game/EventContext.h"

#include <gtest/gtest.h>

namespace match3 {
namespace {

TEST(EventContext, NestedCausesGiveTheInnermostAndTheirUnion) {
    EventContext context;
    EXPECT_EQ(context.current(), 0);
    EXPECT_EQ(context.all(), 0);
    context.begin(EventContext::MATCH);
    context.begin(EventContext::EXPLOSION);
    EXPECT_EQ(context.current(), 2);
    EXPECT_EQ(context.all(), 3);
    // MATCH is now open twice, so the union stays 1 | 2 = 3. Closing the inner one must not clear
    // its bit, because the outer one still holds it.
    context.begin(EventContext::MATCH);
    EXPECT_EQ(context.current(), 1);
    EXPECT_EQ(context.all(), 3);
    context.end();
    EXPECT_EQ(context.current(), 2);
    EXPECT_EQ(context.all(), 3);
    context.end();
    EXPECT_EQ(context.current(), 1);
    EXPECT_EQ(context.all(), 1);
    context.end();
    EXPECT_EQ(context.current(), 0);
    EXPECT_EQ(context.all(), 0);
}

TEST(EventContext, AnEndWithNoCauseOpenIsIgnored) {
    EventContext context;
    context.end();
    context.end();
    EXPECT_EQ(context.current(), 0);
    EXPECT_EQ(context.all(), 0);
    // The base entry survived: a later pair still nests from zero.
    context.begin(EventContext::ARROW);
    EXPECT_EQ(context.all(), EventContext::ARROW);
    context.end();
    EXPECT_EQ(context.all(), 0);
}

TEST(EventContext, ACombinedValueIsStoredUnchangedAndResetClosesEverything) {
    EventContext context;
    context.begin(EventContext::CHOCOLATE_GROW);
    // Two bits, 2 | 4, opened as one entry: current returns both, and one end would close both.
    context.begin(6);
    EXPECT_EQ(context.current(), 6);
    EXPECT_EQ(context.all(), 6 | EventContext::CHOCOLATE_GROW);
    context.reset();
    EXPECT_EQ(context.current(), 0);
    EXPECT_EQ(context.all(), 0);
    // After a reset nothing is open, so this end is ignored.
    context.end();
    EXPECT_EQ(context.current(), 0);
}

}  // namespace
}  // namespace match3
