/*
 * Checks how a number selects a plural variant and how the table of locales is laid out and
 * searched. The plural tests call the PluralizeRules families directly; the locale tests go
 * through Locale's static lookups and reach the same families by pluralRules(). The tests only
 * read these shared objects, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "error/Error.h"
#include "text/Locale.h"

namespace kestrel {
namespace {

// One row of the table: `variant` is the index, from 0, that `rules` must choose for `value`.
struct PluralCase {
    const PluralizeRules* rules;
    double value;
    size_t variant;
};

TEST(PluralizeRulesTest, EveryFamilyPicksItsVariant) {
    const double nan = std::nan("");
    const PluralizeRules& ru = PluralizeRules::Russian;
    const PluralizeRules& en = PluralizeRules::English;
    const PluralizeRules& fr = PluralizeRules::French;
    const PluralizeRules& pt = PluralizeRules::Portuguese;
    const PluralizeRules& pl = PluralizeRules::Polish;
    const PluralizeRules& nt = PluralizeRules::Neutral;
    // Rows sit at the edges between variants. Russian goes by the last digits, so 21 takes variant
    // 0 like 1, while 11 and 111 take 2; Polish keeps variant 0 for 1 itself and gives 21 variant
    // 2. Negative, fractional and NaN values must also give an index.
    const PluralCase cases[] = {
        {&en, 1, 0},   {&en, 0, 1},   {&en, 2, 1},   {&en, nan, 1}, {&fr, 0, 0},   {&fr, 1, 0},
        {&fr, 1.5, 0}, {&fr, 2, 1},   {&fr, -1, 1},  {&pt, 0, 0},   {&pt, 1, 0},   {&pt, 2, 1},
        {&pt, 0.5, 1}, {&ru, 1, 0},   {&ru, 21, 0},  {&ru, 101, 0}, {&ru, 2, 1},   {&ru, 3, 1},
        {&ru, 4, 1},   {&ru, 22, 1},  {&ru, 104, 1}, {&ru, 11, 2},  {&ru, 12, 2},  {&ru, 14, 2},
        {&ru, 25, 2},  {&ru, 111, 2}, {&ru, 2.5, 1}, {&ru, -1, 2},  {&ru, -2, 2},  {&ru, nan, 1},
        {&ru, 0, 2},   {&pl, 1, 0},   {&pl, 2, 1},   {&pl, 22, 1},  {&pl, 103, 1}, {&pl, 5, 2},
        {&pl, 12, 2},  {&pl, 13, 2},  {&pl, 14, 2},  {&pl, 21, 2},  {&pl, 112, 2}, {&pl, 22.5, 1},
        {&pl, -2, 2},  {&pl, nan, 2}, {&nt, 1, 0},   {&nt, 0, 0},   {&nt, 2.5, 0}, {&nt, nan, 0},
    };
    for (const PluralCase& c : cases)
        EXPECT_EQ(c.rules->variantFor(c.value), c.variant) << c.rules->id() << " " << c.value;
}

// The number of tests is one less than the number of variants: a value that passes none of them
// falls to the last variant, so Neutral, with no tests, has one.
TEST(PluralizeRulesTest, FamilyIdsAndTestCounts) {
    EXPECT_EQ(PluralizeRules::Russian.id(), "russian");
    EXPECT_EQ(PluralizeRules::Russian.tests().size(), 2u);
    EXPECT_EQ(PluralizeRules::English.id(), "english");
    EXPECT_EQ(PluralizeRules::French.tests().size(), 1u);
    EXPECT_EQ(PluralizeRules::Portuguese.id(), "portuguese");
    EXPECT_EQ(PluralizeRules::Polish.tests().size(), 2u);
    EXPECT_EQ(PluralizeRules::Neutral.tests().size(), 0u);
}

TEST(LocaleTest, TableOrderFamiliesAndDirections) {
    const std::vector<Locale>& all = Locale::Locales();
    ASSERT_EQ(all.size(), 34u);
    EXPECT_EQ(all.front().id(), "ru-RU");
    EXPECT_EQ(all.back().id(), "uk-UA");
    std::set<std::string> languages, rtl;
    for (const Locale& locale : all) {
        languages.insert(locale.language());
        if (&locale.direction() == &TextDirection::RTL)
            rtl.insert(locale.id());
    }
    // No language occurs twice, so a lookup by language has one possible answer.
    EXPECT_EQ(languages.size(), all.size());
    EXPECT_EQ(rtl, (std::set<std::string>{"ar-SA", "iw-IL"}));
    EXPECT_EQ(Locale::Get("ar-SA").direction().id(), "RTL");
    EXPECT_EQ(Locale::Get("de-DE").pluralRules().id(), "english");
    EXPECT_EQ(Locale::Get("pt-BR").pluralRules().id(), "portuguese");
    EXPECT_EQ(Locale::Get("uk-UA").pluralRules().id(), "neutral");
}

TEST(LocaleTest, LookupsByIdAndLanguage) {
    EXPECT_EQ(Locale::Find("xx-XX"), nullptr);
    // Find wants the whole id and FindByLang the bare language; neither accepts the other's form.
    EXPECT_EQ(Locale::Find("en"), nullptr);
    try {
        Locale::Get("xx-XX");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "bad locale 'xx-XX'");
    }
    // "fi" is a prefix of "fil", so a lookup that compared beginnings could return the wrong
    // locale.
    EXPECT_EQ(Locale::FindByLang("fil")->id(), "fil-PH");
    EXPECT_EQ(Locale::FindByLang("fi")->id(), "fi-FI");
    EXPECT_EQ(Locale::FindByLang("en-US"), nullptr);
    EXPECT_EQ(&Locale::Get("ru-RU"), Locale::Find("ru-RU"));
}

}  // namespace
}  // namespace kestrel
