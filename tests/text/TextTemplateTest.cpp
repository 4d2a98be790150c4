/*
 * Tests the template language of a single text and its evaluation within one Localization:
 * variables, plural choices, escapes and references to other texts. A text is added under an id,
 * fetched with getText and turned into a string with an optional record of variables. Faulty
 * syntax is reported by the parser with a position, while cycles and overlong chains of references
 * show up only on evaluation. Missing variables and texts are not errors: they leave a visible
 * mark and a warning.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "error/KestrelError.h"
#include "support/LogCapture.h"
#include "text/Localization.h"
#include "text/node/TextNodeParser.h"

namespace kestrel {
namespace {

// `withVars` tells an empty record from none at all: when false, a null pointer is passed and
// `vars` is ignored.
struct TemplateCase {
    const char* locale;
    const char* text;
    Record vars;
    bool withVars;
    const char* expected;
};

// The id is always "t", so callers pass a fresh Localization for each text.
std::string Evaluate(Localization& localization, const std::string& text, const Record* vars) {
    localization.add("t", text);
    return localization.getText("t")->toString(vars);
}

TEST(TextTemplateTest, EvaluatesEveryConstruct) {
    // A leading "@" makes the rest literal, and "\@" escapes it. A plural's variable counts as a
    // number if it converts to one: "1" and true both choose "apple", while "one" or a missing
    // variable takes the last variant. When the family's index exceeds the variants given, the
    // last is used: Russian 11 asks for index 2, and "{n|one|few}" gives "few".
    const TemplateCase cases[] = {
        {"en-US", "", {}, true, ""},
        {"en-US", "plain text", {}, false, "plain text"},
        {"en-US", "@#a {b|c} %d% | }", {{"a", 1}}, true, "#a {b|c} %d% | }"},
        {"en-US", "\\@#a", {{"a", 1}}, true, "@1"},
        {"en-US", "#n", {{"n", 120}}, true, "120"},
        {"en-US", "#n", {{"n", 2.5}}, true, "2.5"},
        {"en-US", "#n", {{"n", true}}, true, "true"},
        {"en-US", "#n", {{"n", "text"}}, true, "text"},
        {"en-US", "#name!", {{"name", "Ann"}}, true, "Ann!"},
        {"en-US", "a # b", {{"", "empty"}}, true, "a empty b"},
        {"en-US", "#n", {}, false, "?n?"},
        {"en-US", "\\n\\#\\\\", {}, false, "n#\\"},
        {"en-US", "100%%", {}, false, "100%"},
        {"en-US", "#n {n|apple|apples}", {{"n", 1}}, true, "1 apple"},
        {"en-US", "{n|apple|apples}", {{"n", 0}}, true, "apples"},
        {"en-US", "{n|apple|apples}", {{"n", 2}}, true, "apples"},
        {"en-US", "{n|apple|apples}", {{"m", 1}}, true, "apples"},
        {"en-US", "{n|apple|apples}", {}, false, "apples"},
        {"en-US", "{n|apple|apples}", {{"n", "1"}}, true, "apple"},
        {"en-US", "{n|apple|apples}", {{"n", true}}, true, "apple"},
        {"en-US", "{n|apple|apples}", {{"n", "one"}}, true, "apples"},
        {"en-US", "{n|only}", {{"n", 1}}, true, "only"},
        {"en-US", "{n|{m|a|b}|c}", {{"n", 1}, {"m", 2}}, true, "b"},
        {"ru-RU", "{n|one|few|many}", {{"n", 21}}, true, "one"},
        {"ru-RU", "{n|one|few|many}", {{"n", 3}}, true, "few"},
        {"ru-RU", "{n|one|few|many}", {{"n", 2.5}}, true, "few"},
        {"ru-RU", "{n|one|few|many}", {{"n", 11}}, true, "many"},
        {"ru-RU", "{n|one|few}", {{"n", 11}}, true, "few"},
        {"ru-RU", "{n|one}", {{"n", 3}}, true, "one"},
        {"it-IT", "{n|a|b|c}", {{"n", 1}}, true, "c"},
        {"it-IT", "{n|only}", {{"n", 1}}, true, "only"},
    };
    for (const TemplateCase& c : cases) {
        Localization localization(Locale::Get(c.locale));
        EXPECT_EQ(Evaluate(localization, c.text, c.withVars ? &c.vars : nullptr), c.expected)
            << c.locale << " " << c.text;
    }
}

TEST(TextTemplateTest, ReferencesEvaluateWithTheSameVariables) {
    Localization localization(Locale::Get("en-US"));
    localization.add("apples", "{n|an apple|#n apples}");
    localization.add("basket", "A basket with %apples%.");
    Record vars{{"n", 3}};
    // The variables reach the referenced text: n = 3 picks the second English variant, "#n
    // apples", inside "apples".
    EXPECT_EQ(localization.getText("basket")->toString(&vars), "A basket with 3 apples.");
    localization.add("later", "[%missing%]");
    testing_support::LogCapture log;
    EXPECT_EQ(localization.getText("later")->toString(&vars), "[%missing%]");
    EXPECT_EQ(log.at("warning").at(0).text, "No text for id=missing");
}

// The chain in the message starts at the text that was asked for, so the same cycle reads
// differently from "a" and from "b".
TEST(TextTemplateTest, ReferenceCyclesFailNamingTheChain) {
    Localization localization(Locale::Get("en-US"));
    localization.add("self", "again %self%");
    localization.add("a", "a %b%");
    localization.add("b", "b %c%");
    localization.add("c", "c %a%");
    const std::pair<const char*, const char*> cases[] = {
        {"self", "Text reference cycle: self -> self"},
        {"a", "Text reference cycle: a -> b -> c -> a"},
        {"b", "Text reference cycle: b -> c -> a -> b"},
    };
    for (const auto& [id, message] : cases) {
        try {
            localization.getText(id)->toString(nullptr);
            ADD_FAILURE() << id;
        } catch (const KestrelError& e) {
            EXPECT_EQ(e.code(), "text_reference_cycle");
            EXPECT_EQ(e.toString(), std::string("text_reference_cycle: ") + message);
        }
    }
    // A failed evaluation must leave the localization usable for other texts.
    localization.add("d", "d");
    EXPECT_EQ(localization.getText("d")->toString(nullptr), "d");
}

TEST(TextTemplateTest, DeepReferenceChainsStopAtTheBound) {
    Localization localization(Locale::Get("en-US"));
    // Each text refers to the next, with no cycle. From t40 there are 60 references to "end",
    // which is allowed; from t0 there are 100, which is over the bound and has its own error code.
    for (int i = 0; i < 100; ++i)
        localization.add("t" + std::to_string(i), "%t" + std::to_string(i + 1) + "%");
    localization.add("t100", "end");
    EXPECT_EQ(localization.getText("t40")->toString(nullptr), "end");
    try {
        localization.getText("t0")->toString(nullptr);
        FAIL();
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.code(), "text_reference_depth");
    }
}

TEST(TextTemplateTest, ParseErrorsGiveMessageAndPosition) {
    // Positions count characters from 0, not bytes: "é" takes two bytes in UTF-8, yet the brace
    // after it is at 1. A construct left open is reported at the end of the text, so "a %ref"
    // gives 6, its length.
    const struct {
        const char* text;
        const char* message;
        size_t pos;
    } cases[] = {
        {"ab|c", "unexpected character", 2},
        {"ab}c", "unexpected character", 2},
        {"\xc3\xa9}", "unexpected character", 1},
        {"x {count", "expected |", 8},
        {"x {count}", "expected |", 8},
        {"{n|a|b", "expected | or }", 6},
        {"a %ref", "expected %", 6},
        {"end\\", "expected character after '\\'", 4},
        {"bad \\\xc3\xa9", "invalid escape in bad \\\xc3\xa9", 5},
    };
    TextNodeParser parser;
    Localization localization(Locale::Get("en-US"));
    for (const auto& c : cases) {
        try {
            parser.parse(localization, c.text);
            ADD_FAILURE() << c.text;
        } catch (const TextParseError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
            EXPECT_EQ(e.pos(), c.pos) << c.text;
        }
    }
    // One brace more than MaxDepth; only the type of the exception is checked here.
    std::string deep(TextNodeParser::MaxDepth + 1, '{');
    EXPECT_THROW(parser.parse(localization, deep), TextParseError);
}

TEST(TextTemplateTest, MissingVariableWarnsOncePerNode) {
    Localization localization(Locale::Get("en-US"));
    localization.add("t", "Hi #who");
    // The capture starts before the first evaluation, the one that warns. The nine after it give
    // the same "?who?" silently.
    testing_support::LogCapture log;
    Record vars{{"other", 1}};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(localization.getText("t")->toString(&vars), "Hi ?who?");
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text, "Missing parameter who");
    EXPECT_EQ(log.at("warning")[0].sender, "text");
}

TEST(TextTemplateTest, LongTextsEvaluateWithoutDeepRecursion) {
    // 200000 variables in a row: a parser or evaluator that called itself once per node could
    // exhaust the stack at this length.
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "#a";
    Localization localization(Locale::Get("en-US"));
    Record vars{{"a", "x"}};
    EXPECT_EQ(Evaluate(localization, text, &vars), std::string(200000, 'x'));
}

}  // namespace
}  // namespace kestrel
