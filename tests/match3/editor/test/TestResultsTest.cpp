/*
 * Checks the table of a bot test from its rows to its place on disk. Hand-made results are sorted
 * and turned into tab-separated text, then a result file with a fixed clock derives the path from
 * the level's place under the project's levels folder and writes that text below QA in the storage
 * folder. A level it cannot place gets no file, and a write that fails leaves a warning in the
 * log. The tests that touch the disk each work in a temporary project of their own.
 */
#include "match3/editor/test/TestResults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "match3/editor/test/TestResultFile.h"
#include "match3/editor/test/TestRunner.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace match3;
namespace fs = std::filesystem;

namespace {

// All parameters are plain integers, so their order matters: the compiler will not notice a
// swapped pair. Fields not listed keep their defaults until the caller sets them.
TestRunResult record(int32_t seed, int32_t deltaGoal, int32_t movesLeft, int32_t buy3, int32_t buy8,
                     int32_t score, int32_t splash) {
    TestRunResult r;
    r.seed = seed;
    r.deltaGoal = deltaGoal;
    r.movesLeft = movesLeft;
    r.deltaBuy3 = buy3;
    r.deltaBuy8 = buy8;
    r.score = score;
    r.scoreSplash = splash;
    return r;
}

// Five games worked out by hand: sorted C, B (equal deltaGoal and movesLeft, larger deltaBuy3
// first), D, E (equal deltaGoal, fewer moves left first), A.
TestResults handTable() {
    TestResults t;
    TestRunResult a = record(1, 0, 5, 0, 0, 30, 30);
    a.win = true;
    TestRunResult b = record(2, 7, -10, 4, 1, 20, 20);
    b.movesBought = 2;
    TestRunResult c = record(3, 7, -10, 6, 2, 18, 18);
    c.movesBought = 2;
    c.lostToReshuffle = true;
    TestRunResult d = record(4, 3, -2, 0, 0, 27, 27);
    d.movesBought = 1;
    d.win = true;
    d.reshuffle0 = 1;
    d.reshuffle5 = 2;
    d.reshuffle10 = 3;
    // The only game whose two scores differ, so the score and splash columns cannot be mixed up
    // unnoticed.
    TestRunResult e = record(5, 3, 1, 0, 0, 29, 31);
    e.win = true;
    t.results = {a, b, c, d, e};
    return t;
}

std::string readFile(const fs::path& path) {
    // Binary mode keeps line ends as they are on disk, so the text can be compared exactly with
    // toCSV().
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every part after the year has one digit, which shows the padding rule: minutes and seconds get a
// leading zero, month, day and hour do not, as in "2024-3-7 9-05-03".
TestRunTime march7() {
    TestRunTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 7;
    t.hour = 9;
    t.minute = 5;
    t.second = 3;
    return t;
}

// A project folder with data/levels/world1/level5.match3 and a storage folder.
struct Project {
    Project() : root(kestrel::testsupport::MakeTempFolder("qa-results")) {
        fs::create_directories(root / "project" / "data" / "levels" / "world1");
        level = root / "project" / "data" / "levels" / "world1" / "level5.match3";
        // The level file has to exist, since a path to a missing level gets no target. Its content
        // plays no part in these tests.
        std::ofstream(level) << "{}";
        file.projectFolder = (root / "project").string();
        file.storageFolder = root / "storage";
        file.clock = march7;
    }
    ~Project() {
        std::error_code ignored;
        // The overload with an error code keeps a failed cleanup from throwing out of the
        // destructor.
        fs::remove_all(root, ignored);
    }
    fs::path root;
    fs::path level;
    TestResultFile file;
};

}  // namespace

TEST(TestResultsTest, TheTableSortsHardestFirstWithColumnsThreeToSixSortedOnTheirOwn) {
    TestResults t = handTable();
    t.sort();
    // Columns three to six do not belong to the game in their row. Row 1 is game C, seed 3, which
    // scored 18, yet it shows 30 and 31, the highest values of those two columns. The seed in
    // column ten tells which game the other columns describe. Rows are joined by line breaks, with
    // none after the last.
    EXPECT_EQ(t.toCSV(),
              "1\t7\t6\t2\t30\t31\t-10\t2\t1\t3\t0\t0\t0\t0\n"
              "2\t7\t4\t1\t29\t30\t-10\t2\t0\t2\t0\t0\t0\t0\n"
              "3\t3\t0\t0\t27\t27\t-2\t1\t0\t4\t1\t1\t2\t3\n"
              "4\t3\t0\t0\t20\t20\t1\t0\t0\t5\t1\t0\t0\t0\n"
              "5\t0\t0\t0\t18\t18\t5\t0\t0\t1\t1\t0\t0\t0");
    // No games means no text at all, not even a heading.
    EXPECT_EQ(TestResults().toCSV(), "");
}

TEST(TestResultsTest, AFailedGameCarriesItsFailureAsAFifteenthField) {
    TestResults t;
    t.results = {record(1, 4, -10, 4, 4, 2, 2)};
    t.results[0].failure = "engine error";
    EXPECT_EQ(t.toCSV(), "1\t4\t4\t4\t2\t2\t-10\t0\t0\t1\t0\t0\t0\t0\tengine error");
}

TEST(TestResultsTest, TheFileIsNamedAfterTheLevelTheTimeAndTheCount) {
    Project p;
    TestResults t = handTable();
    t.sort();
    const auto written = p.file.write(p.level.string(), t);
    ASSERT_TRUE(written);
    // The written path comes back resolved, so the root is resolved too, in case the temporary
    // folder is reached through a link.
    const fs::path expected =
        fs::canonical(p.root) / "storage" / "QA" / "world1" / "level5.2024-3-7 9-05-03 (5).csv";
    EXPECT_EQ(*written, expected);
    EXPECT_EQ(readFile(expected), t.toCSV());
    EXPECT_FALSE(fs::exists(expected.string() + ".part")) << "the temporary file was renamed";

    // Two-digit parts stay as they are, and a zero second is written as 00.
    TestRunTime late = march7();
    late.month = 12;
    late.day = 31;
    late.hour = 23;
    late.minute = 59;
    late.second = 0;
    EXPECT_EQ(TestResultFile::DateText(late), "2024-12-31 23-59-00");
}

// Tests that end in the same second keep a table each; the bot is named when it is not the
// default one.
TEST(TestResultsTest, ATableNeverReplacesAnotherOfTheSameName) {
    Project p;
    TestResults first = handTable();
    TestResults second = handTable();
    // With one game fewer the name carries (4), so this table needs no number at its end.
    second.results.pop_back();
    const fs::path folder = fs::canonical(p.root) / "storage" / "QA" / "world1";
    struct Case {
        std::string finder;
        const TestResults* table;
        std::string name;
    };
    // The order counts: the first three cases want the same name, and the later two receive 2 and
    // 3 after the bracket.
    const Case cases[] = {
        {"", &first, "level5.2024-3-7 9-05-03 (5).csv"},
        {"", &first, "level5.2024-3-7 9-05-03 (5) 2.csv"},
        {"", &first, "level5.2024-3-7 9-05-03 (5) 3.csv"},
        {"best", &first, "level5.2024-3-7 9-05-03 (5, best).csv"},
        {"", &second, "level5.2024-3-7 9-05-03 (4).csv"},
    };
    for (const Case& c : cases) {
        TestResultFile file = p.file;
        file.finder = c.finder;
        EXPECT_EQ(file.write(p.level.string(), *c.table), folder / c.name);
    }
    // Files are read back only after the last write, so a later table that replaced an earlier one
    // would show here.
    for (const Case& c : cases)
        EXPECT_EQ(readFile(folder / c.name), c.table->toCSV()) << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5);
}

TEST(TestResultsTest, NoFileForALevelOutsideTheProjectLevels) {
    Project p;
    const fs::path outside = p.root / "project" / "data" / "other.match3";
    std::ofstream(outside) << "{}";
    // This path begins with the levels folder but resolves to data/other.match3, which exists, so
    // only resolving the dots can rule it out. The next path also has dots but stays inside and is
    // accepted.
    const std::string escaping =
        (p.root / "project" / "data" / "levels" / ".." / "other.match3").string();
    const std::string inside =
        (p.root / "project" / "data" / "levels" / "world1" / ".." / "world1" / "level5.match3")
            .string();
    struct Case {
        std::string level;
        std::string project;
        bool written;
    };
    const Case cases[] = {
        {p.level.string(), p.file.projectFolder, true},
        {inside, p.file.projectFolder, true},
        {"", p.file.projectFolder, false},
        {"data/levels/world1/level5.match3", p.file.projectFolder, false},
        {(p.root / "project" / "data" / "levels" / "missing.match3").string(), p.file.projectFolder,
         false},
        {outside.string(), p.file.projectFolder, false},
        {escaping, p.file.projectFolder, false},
        {p.level.string(), "", false},
        {p.level.string(), (p.root / "nowhere").string(), false},
    };
    for (const Case& c : cases) {
        TestResultFile file = p.file;
        file.projectFolder = c.project;
        EXPECT_EQ(file.target(c.level, 3).has_value(), c.written) << c.level << " in " << c.project;
    }
}

TEST(TestResultsTest, AFolderThatLeadsOutOfQAIsRefusedWithAWarning) {
    Project p;
    const fs::path elsewhere = p.root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(p.root / "storage" / "QA");
    // The link stands exactly where the results folder for world1 belongs, so a write that
    // followed it would land in elsewhere.
    fs::create_directory_symlink(elsewhere, p.root / "storage" / "QA" / "world1");
    testing_support::LogCapture log;
    EXPECT_FALSE(p.file.write(p.level.string(), handTable()));
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing was written outside the QA folder";
    ASSERT_EQ(log.at("warning").size(), 1u);
    const testing_support::CapturedLine warning = log.at("warning")[0];
    EXPECT_EQ(warning.sender, "QABot");
    // The captured line keeps the template with its placeholder apart from the filled-in text,
    // which holds the reason.
    EXPECT_EQ(warning.tmpl, "Failed to save results to file: $(e)");
    EXPECT_NE(warning.text.find("outside the QA folder"), std::string::npos) << warning.text;
}

TEST(TestResultsTest, AFileThatCannotBeWrittenIsAWarningAndNoFile) {
    Project p;
    // A plain file where the QA folder should be.
    std::ofstream(p.root / "storage-file") << "x";
    // No QA folder can be created below a plain file, so write() meets a file system error and
    // must return empty instead of throwing.
    p.file.storageFolder = p.root / "storage-file";
    testing_support::LogCapture log;
    EXPECT_FALSE(p.file.write(p.level.string(), handTable()));
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].sender, "QABot");
}
