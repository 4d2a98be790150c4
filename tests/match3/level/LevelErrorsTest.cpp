/*
 * Checks that a level data error keeps its code and message unchanged and that creating it logs
 * nothing.
 */
#include "match3/level/LevelErrors.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

TEST(LevelErrorsTest, CarryCodeAndMessageAndLogNothing) {
    testing_support::LogCapture capture;
    match3::LevelDataError e("bad_value", "cell (1,2): value 9 out of range");
    EXPECT_EQ(e.code(), "bad_value");
    EXPECT_STREQ(e.what(), "cell (1,2): value 9 out of range");
    EXPECT_TRUE(capture.lines.empty());
}
