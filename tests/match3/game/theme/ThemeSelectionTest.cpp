/*
 * Runs the start-up theme selection on developer records held in memory and reads the outcome from
 * three process-wide registries. Table rows go through Check, which guards those registries, sets
 * a known engine preset, runs the selection and compares both themes and the preset. The skin
 * argument gives the base pair of themes, and developer flags can replace either one in developer
 * builds only, so some expected values depend on the build. Flags that are ignored are checked
 * through the log.
 */
#include "match3/game/theme/ThemeSelection.h"

#include <gtest/gtest.h>

#include "config/DeveloperData.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/game/theme/CurrentThemeGuard.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "match3/game/theme/UIThemeRegistry.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::DeveloperData;

// One run of the selection: valdrune and flags go in; field and ui are the ids of the match-3 and
// UI themes expected afterwards, and orbhavenNew tells which default preset is expected.
struct Case {
    const char* name;
    bool valdrune;
    // The developer record's entries as JSON texts.
    kestrel::platform::LocalRecords::Entries flags;
    const char* field;
    const char* ui;
    bool orbhavenNew;
};

// What the start-up selection makes of a case: the themes and whether the preset changed.
void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    testing::CurrentThemeGuard guard;
    // Set after the guard has saved the old preset. The known start shows whether Select changed
    // it or left it alone.
    EnginePresetRegistry::SetDefault(EnginePresetRegistry::Ambermoor);
    kestrel::testsupport::MemoryRecords records;
    records.records["developer@/"] = c.flags;
    DeveloperData flags(records);
    ThemeSelection::Select(c.valdrune, flags);
    EXPECT_EQ(Match3ThemeRegistry::Current().id, c.field);
    EXPECT_EQ(UIThemeRegistry::Current().id, c.ui);
    EXPECT_EQ(&EnginePresetRegistry::Default(), c.orbhavenNew ? &EnginePresetRegistry::OrbhavenNew
                                                              : &EnginePresetRegistry::Ambermoor);
}

TEST(ThemeSelection, TheSkinChoosesThePair) {
    // The skin alone leaves the preset as it was. A "skin" entry in the record has no effect, as
    // the skin comes in as an argument.
    const Case cases[] = {
        {"default skin", false, {}, "light", "ambermoor", false},
        {"valdrune skin", true, {}, "dark", "valdrune", false},
        {"the skin flag is the host's",
         false,
         {{"skin", "\"valdrune\""}},
         "light",
         "ambermoor",
         false},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(ThemeSelection, DeveloperFlagsOverrideInDeveloperBuildsOnly) {
    const bool dev = DeveloperData::DeveloperBuild;
    // In a developer build the first row trades dark for diamonds, keeps the valdrune UI theme and
    // switches the preset; in a release build it ends as if the flag were absent.
    const Case cases[] = {
        {"theme diamonds",
         true,
         {{"theme", "\"diamonds\""}},
         dev ? "diamonds" : "dark",
         "valdrune",
         dev},
        {"theme in other case", true, {{"theme", "\"Dark\""}}, "dark", "valdrune", false},
        {"unknown theme", false, {{"theme", "\"gold\""}}, "light", "ambermoor", false},
        {"empty theme", false, {{"theme", "\"\""}}, "light", "ambermoor", false},
        {"theme default and uitheme orbhaventwo",
         false,
         {{"theme", "\"default\""}, {"uitheme", "\"orbhaventwo\""}},
         dev ? "default" : "light",
         dev ? "orbhaventwo" : "ambermoor",
         false},
        {"uitheme default is none",
         false,
         {{"uitheme", "\"default\""}},
         "light",
         "ambermoor",
         false},
        {"unknown uitheme keeps the skin's",
         true,
         {{"uitheme", "\"gold\""}},
         "dark",
         "valdrune",
         false},
        {"theme that is no text", false, {{"theme", "3"}}, "light", "ambermoor", false},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(ThemeSelection, IgnoredFlagsAreLoggedByName) {
    if constexpr (!DeveloperData::DeveloperBuild)
        GTEST_SKIP() << "developer flags read as unset in release builds";
    testing::CurrentThemeGuard guard;
    kestrel::testsupport::MemoryRecords records;
    records.records["developer@/"] = {{"theme", "\"Dark\""}, {"uitheme", "true"}};
    DeveloperData flags(records);
    testing_support::LogCapture log;
    ThemeSelection::Select(false, flags);
    // An assertion that stops the test, since the next lines index into the list. The theme flag
    // must be reported before the uitheme flag.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "The developer flag theme names no theme: Dark");
    EXPECT_EQ(log.lines[1].text, "The developer flag uitheme is not a text; it is ignored");
    EXPECT_EQ(log.lines[0].sender, "Themes");
}

}  // namespace
}  // namespace match3
