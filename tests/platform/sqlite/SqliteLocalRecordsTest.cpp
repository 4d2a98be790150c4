#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "error/Error.h"
#include "platform/LocalRecords.h"
#include "platform/sqlite/SqliteLocalRecords.h"
#include "support/TempFolder.h"

using kestrel::platform::LocalRecords;
using kestrel::platform::SqliteLocalRecords;
using testing::HasSubstr;

namespace {

class SqliteLocalRecordsTest : public testing::Test {
protected:
    void SetUp() override { folder_ = kestrel::testsupport::MakeTempFolder("gemvale-records"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(SqliteLocalRecordsTest, RecordsPersistAcrossInstances) {
    const LocalRecords::Entries prefs = {
        {"volume", "0.5"},
        {"name", "\"O'Brien\"; DROP TABLE entries; --"},
        {std::string("nul\0key", 7), std::string("v\0", 2)},
        {"\xC3\xA9", "[1,{\"a\":null}]"},
        {"a", "1"},
    };
    {
        SqliteLocalRecords records(folder_);
        EXPECT_TRUE(records.read("userprefs", "/").empty());
        records.write("userprefs", "/", prefs);
        records.write("userprefs", "/other", {{"k", "2"}});
        records.write("session", "/", {{"k", "3"}});
    }
    EXPECT_TRUE(std::filesystem::exists(folder_ / SqliteLocalRecords::FILE_NAME));
    SqliteLocalRecords records(folder_);
    EXPECT_EQ(records.read("userprefs", "/"), prefs);  // in written order
    EXPECT_EQ(records.read("userprefs", "/other"), (LocalRecords::Entries{{"k", "2"}}));
    EXPECT_EQ(records.read("session", "/"), (LocalRecords::Entries{{"k", "3"}}));

    records.write("userprefs", "/", {{"a", "2"}});  // replaces the whole record
    EXPECT_EQ(records.read("userprefs", "/"), (LocalRecords::Entries{{"a", "2"}}));
    records.write("session", "/", {});
    EXPECT_TRUE(records.read("session", "/").empty());
    EXPECT_EQ(records.read("userprefs", "/other"), (LocalRecords::Entries{{"k", "2"}}));
}

TEST_F(SqliteLocalRecordsTest, FailedWriteLeavesTheOldRecord) {
    SqliteLocalRecords records(folder_);
    records.write("userprefs", "/", {{"a", "1"}, {"b", "2"}});
    try {
        records.write("userprefs", "/", {{"c", "3"}, {"c", "4"}});
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_THAT(e.message(),
                    HasSubstr("local record \"userprefs\" (path \"/\"): cannot write: "));
        EXPECT_THAT(e.message(), HasSubstr("UNIQUE constraint failed"));
    }
    EXPECT_EQ(records.read("userprefs", "/"), (LocalRecords::Entries{{"a", "1"}, {"b", "2"}}));
    SqliteLocalRecords reopened(folder_);
    EXPECT_EQ(reopened.read("userprefs", "/"), (LocalRecords::Entries{{"a", "1"}, {"b", "2"}}));
}

TEST_F(SqliteLocalRecordsTest, UnusableDatabaseFailsWithItsFileName) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / SqliteLocalRecords::FILE_NAME) << "this is not a database, just text";
    SqliteLocalRecords records(folder_);
    try {
        records.read("userprefs", "/");
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_THAT(
            e.message(),
            HasSubstr("local record \"userprefs\" (path \"/\"): cannot open the database: "));
        EXPECT_THAT(e.message(), HasSubstr(SqliteLocalRecords::FILE_NAME));
    }
}

class NoRecords : public LocalRecords {
public:
    Entries read(std::string_view, std::string_view) override { return {}; }
    void write(std::string_view, std::string_view, const Entries&) override {}
};

TEST(LocalRecords, InstallReplacesTheCurrentStore) {
    NoRecords store;
    LocalRecords* previous = LocalRecords::install(&store);
    EXPECT_EQ(&LocalRecords::current(), &store);
    LocalRecords::install(previous);
    EXPECT_NE(&LocalRecords::current(), &store);
}

// The records hold private keys: the database is 0600 in a 0700 folder, whether the store
// makes them or finds them wider.
TEST_F(SqliteLocalRecordsTest, DatabaseIsKeptToItsOwner) {
    namespace fs = std::filesystem;
    const fs::path made = folder_ / "made" / "here";
    const fs::path found = folder_ / "found";
    fs::create_directories(found);
    fs::permissions(found, fs::perms::all, fs::perm_options::replace);
    std::ofstream(found / SqliteLocalRecords::FILE_NAME).close();
    fs::permissions(found / SqliteLocalRecords::FILE_NAME,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    fs::perm_options::replace);
    for (const fs::path& folder : {made, found}) {
        SqliteLocalRecords records(folder);
        records.write("gemvale/user", "/", {{"pkey", "\"secret\""}});
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
        EXPECT_EQ(fs::status(folder / SqliteLocalRecords::FILE_NAME).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write)
            << folder;
    }
}

}  // namespace
