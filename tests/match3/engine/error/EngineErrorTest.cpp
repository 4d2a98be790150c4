/*
 * Checks the texts of the two engine errors and what they log, with a LogCapture made before each
 * error so that it catches whatever the constructor writes. The external error logs one warning as
 * it is built, without being thrown; the internal one logs nothing.
 */
#include "match3/engine/error/EngineError.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

using namespace match3;

TEST(EngineErrorTest, ExternalErrorLogsAWarningOnCreation) {
    testing_support::LogCapture capture;
    EngineExternalError e("invalid_state", "Attempting to advance engine in non-yielded state");
    EXPECT_EQ(e.code(), "invalid_state");
    EXPECT_EQ(e.why(), "Attempting to advance engine in non-yielded state");
    EXPECT_EQ(e.kind(), "EngineExternalError");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].level, "warning");
    EXPECT_EQ(capture.lines[0].sender, "error");
    // The template keeps its placeholders while the text has them filled in: code() stands in for
    // $(what), why() for $(why).
    EXPECT_EQ(capture.lines[0].tmpl, "EngineExternalError $(what) generated: $(why)");
    EXPECT_EQ(capture.lines[0].text,
              "EngineExternalError invalid_state generated: Attempting to advance engine in "
              "non-yielded state");
}

TEST(EngineErrorTest, InternalErrorIsAnAssertionAndLogsNothing) {
    testing_support::LogCapture capture;
    EngineInternalError e("moves left negative");
    EXPECT_EQ(e.code(), "assertion_failed");
    EXPECT_EQ(e.why(), "moves left negative");
    EXPECT_EQ(e.kind(), "EngineInternalError");
    EXPECT_TRUE(capture.lines.empty());
}
