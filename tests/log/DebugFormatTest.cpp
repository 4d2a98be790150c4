/*
 * Tests how log text is built and how errors use it. FormatMessage replaces each $(key) with the
 * formatted value from a record and appends the fields that no placeholder used as an extra list.
 * KestrelError logs a warning when it is created, and its toString fills the template with the
 * parameters present at that moment, so those added later still show.
 */
#include "log/DebugFormat.h"

#include <gtest/gtest.h>

#include "error/KestrelError.h"
#include "log/LogLevel.h"
#include "support/LogCapture.h"

using kestrel::DebugFormat;
using kestrel::Record;
using kestrel::Value;

namespace {

struct FillCase {
    const char* tmpl;
    Value data;
    const char* expected;
};

TEST(DebugFormatTest, FillsTemplates) {
    // A key runs to the first closing bracket: $(a(b)) looks up "a(b" and leaves the second
    // bracket as text. An empty key or an unclosed one stays literal. A missing key gives null,
    // and a field used by a placeholder is left out of the extra list.
    const FillCase cases[] = {
        {"plain", Record{{"a", 1}, {"b", "x"}}, "plain extra: a=1,b=x"},
        {"no data $(a)", Value(), "no data null"},
        {"empty", Record{}, "empty"},
        {"missing $(k)", Record{{"a", 2}}, "missing null extra: a=2"},
        {"$(a)+$(a)", Record{{"a", 2.5}}, "2.5+2.5"},
        {"lit $() and $x and $(open", Record{{"a", 1}}, "lit $() and $x and $(open extra: a=1"},
        {"$(a(b)) tail", Record{{"a(b", "v"}}, "v) tail"},
        {"key with blank $(a b)", Record{{"a b", true}}, "key with blank true"},
        {"rec $(r)", Record{{"r", Record{{"s", "t"}, {"n", nullptr}}}},
         "rec {\"s\":\"t\",\"n\":null}"},
        {"Parent hash set to $(hash)", Record{{"hash", "ab12"}, {"seq", 7}},
         "Parent hash set to ab12 extra: seq=7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugFormat::FormatMessage(c.tmpl, c.data), c.expected) << c.tmpl;
}

TEST(DebugFormatTest, FormatsValues) {
    EXPECT_EQ(DebugFormat::Format(Value()), "null");
    EXPECT_EQ(DebugFormat::Format(nullptr), "null");
    // A string on its own is printed raw; inside an array or record it is quoted as in JSON.
    EXPECT_EQ(DebugFormat::Format("te\"xt"), "te\"xt");
    EXPECT_EQ(DebugFormat::Format(3.0), "3");
    EXPECT_EQ(DebugFormat::Format(0.1), "0.1");
    EXPECT_EQ(DebugFormat::Format(kestrel::ValueArray{1, "a", false}), "[1,\"a\",false]");
    EXPECT_EQ(DebugFormat::Format(Value::error(kestrel::TypeError("bad"))), "TypeError: bad\n");
    EXPECT_EQ(DebugFormat::Format(Value(std::exception_ptr())), "null");  // never rethrown
}

TEST(LogLevelTest, FromStringIsExact) {
    EXPECT_EQ(kestrel::LogLevel::FromString("trace").level(), 0);
    EXPECT_EQ(kestrel::LogLevel::FromString("critical").level(), 50);
    // Wrong case or an unknown name falls back to ERROR.
    EXPECT_EQ(kestrel::LogLevel::FromString("Warning"), kestrel::LogLevel::ERROR);
    EXPECT_EQ(kestrel::LogLevel::FromString(""), kestrel::LogLevel::ERROR);
}

TEST(KestrelErrorTest, CreationLogsOneWarningAndToStringFillsTemplate) {
    testing_support::LogCapture capture;
    kestrel::KestrelError e("illegal_arg", "bad $(x)");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].level, "warning");
    EXPECT_EQ(capture.lines[0].sender, "error");
    // No parameters yet: the placeholder and the bracketed parameter list both print null.
    EXPECT_EQ(capture.lines[0].text, "KestrelError illegal_arg generated: bad null [null]");
    EXPECT_EQ(e.toString(), "illegal_arg: bad null");
    kestrel::KestrelError& same = e.withParam("x", 5);
    EXPECT_EQ(&same, &e);
    EXPECT_EQ(e.toString(), "illegal_arg: bad 5");
    EXPECT_EQ(e.getParam("x"), Value(5));
    EXPECT_TRUE(e.getParam("y").isUndefined());
    // Adding a parameter changes the same error and logs nothing more.
    EXPECT_EQ(capture.lines.size(), 1u);
    // The exception text keeps the unfilled template.
    EXPECT_STREQ(e.what(), "bad $(x)");
}

TEST(KestrelErrorTest, WarningRendersParams) {
    testing_support::LogCapture capture;
    kestrel::KestrelError e("path_empty", "path $(p)",
                            std::make_shared<Record>(Record{{"p", "/a"}}));
    EXPECT_EQ(capture.lines.at(0).text,
              "KestrelError path_empty generated: path /a [{\"p\":\"/a\"}]");
}

}  // namespace
