/*
 * Runs the SQLite record store against a folder of its own for each fixture test and checks what
 * read returns after writes, failed writes and reopening. Failures arrive as kestrel::Error, and
 * the tests compare its message, which names the record and the cause. On Linux, two tests fork a
 * child that mounts a small memory file system on the folder, to try a read-only and a full disk
 * without touching the machine's own mounts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "error/Error.h"
#include "platform/LocalRecords.h"
#include "platform/StorageFolder.h"
#include "platform/sqlite/SqliteLocalRecords.h"
#include "support/TempFolder.h"

using kestrel::platform::LocalRecords;
using kestrel::platform::SqliteLocalRecords;
using testing::HasSubstr;

namespace {

// A mount made by a child process lives in the child's own namespace, so TearDown in the parent
// removes the plain folder beneath it.
class SqliteLocalRecordsTest : public testing::Test {
protected:
    void SetUp() override { folder_ = kestrel::testsupport::MakeTempFolder("gemvale-records"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(SqliteLocalRecordsTest, RecordsPersistAcrossInstances) {
    // The entries are chosen to break careless storage: quotes and SQL in a value, a NUL inside a
    // key and at the end of a value (hence the explicit lengths 7 and 2), and a non-ASCII key.
    // Their order is not sorted, "a" being last, so a read that sorted by key would fail the
    // comparison.
    const LocalRecords::Entries prefs = {
        {"volume", "0.5"},
        {"name", "\"O'Brien\"; DROP TABLE entries; --"},
        {std::string("nul\0key", 7), std::string("v\0", 2)},
        {"\xC3\xA9", "[1,{\"a\":null}]"},
        {"a", "1"},
    };
    {
        // The block closes this store before the next one opens, so the later reads can only be
        // served from disk.
        SqliteLocalRecords records(folder_);
        // A record that was never written reads as empty and is not an error.
        EXPECT_TRUE(records.read("userprefs", "/").empty());
        // The three writes share either a name or a path with one another, which shows that a
        // record is identified by both together.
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
    // Writing no entries clears the record, which then reads like one that never existed; the
    // record under the other path is untouched.
    records.write("session", "/", {});
    EXPECT_TRUE(records.read("session", "/").empty());
    EXPECT_EQ(records.read("userprefs", "/other"), (LocalRecords::Entries{{"k", "2"}}));
}

TEST_F(SqliteLocalRecordsTest, FailedWriteLeavesTheOldRecord) {
    SqliteLocalRecords records(folder_);
    records.write("userprefs", "/", {{"a", "1"}, {"b", "2"}});
    try {
        // The key "c" occurs twice, which breaks the uniqueness of keys within a record. The write
        // must be undone as a whole: neither the first "c" nor the removal of "a" and "b" may
        // remain.
        records.write("userprefs", "/", {{"c", "3"}, {"c", "4"}});
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_THAT(e.message(),
                    HasSubstr("local record \"userprefs\" (path \"/\"): cannot write: "));
        EXPECT_THAT(e.message(), HasSubstr("UNIQUE constraint failed"));
    }
    EXPECT_EQ(records.read("userprefs", "/"), (LocalRecords::Entries{{"a", "1"}, {"b", "2"}}));
    // A second store on the same folder shows that the old record is still what the disk holds,
    // and not just something the first store remembers.
    SqliteLocalRecords reopened(folder_);
    EXPECT_EQ(reopened.read("userprefs", "/"), (LocalRecords::Entries{{"a", "1"}, {"b", "2"}}));
}

TEST_F(SqliteLocalRecordsTest, UnusableDatabaseFailsWithItsFileName) {
    std::filesystem::create_directories(folder_);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the store is made.
    std::ofstream(folder_ / SqliteLocalRecords::FILE_NAME) << "this is not a database, just text";
    // The store is made outside the try block: its constructor must accept the bad file, and the
    // error comes with the first read.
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

// Holds nothing; the install test needs only its address.
class NoRecords : public LocalRecords {
public:
    Entries read(std::string_view, std::string_view) override { return {}; }
    void write(std::string_view, std::string_view, const Entries&) override {}
};

TEST(LocalRecords, InstallReplacesTheCurrentStore) {
    NoRecords store;
    LocalRecords* previous = LocalRecords::install(&store);
    EXPECT_EQ(&LocalRecords::current(), &store);
    // The previous store has to be put back before the test ends, because the installed one is a
    // local and current() would otherwise refer to a destroyed object.
    LocalRecords::install(previous);
    EXPECT_NE(&LocalRecords::current(), &store);
}

// The records hold private keys: the database is 0600 in a 0700 folder, whether the store
// makes them or finds them wider.
TEST_F(SqliteLocalRecordsTest, DatabaseIsKeptToItsOwner) {
    namespace fs = std::filesystem;
    // Two levels are missing here, so the store has to create both folders itself.
    const fs::path made = folder_ / "made" / "here";
    const fs::path found = folder_ / "found";
    fs::create_directories(found);
    fs::permissions(found, fs::perms::all, fs::perm_options::replace);
    // SQLite accepts an empty file as an empty database, so the store can open this one and must
    // narrow its mode from 0644.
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

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Runs the body in a child process with a memory file system of `size` mounted on `folder`,
// in a namespace of its own, so that no root is needed; the body's false or a failed check
// is the child's exit status 1. Returns false when the machine allows no such namespace.
bool RunOnOwnMount(const std::filesystem::path& folder, const char* size,
                   const std::function<bool()>& body) {
    const auto mapped = [](const char* file, const std::string& text) {
        std::ofstream(file) << text;
    };
    // The ids are read before unshare, because inside a new user namespace without a mapping they
    // would come back as the overflow id.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const pid_t child = fork();
    if (child == 0) {
        // Status 77 means that the machine does not allow this, apart from 0 for passed and 1 for
        // failed. _exit skips the exit handlers and stream buffers that fork copied from the
        // parent.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            _exit(77);
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied, so
        // this comes first. Each map holds one id: for user 1000 the line is "0 1000 1", which
        // makes the child root inside its namespace and so able to mount.
        mapped("/proc/self/setgroups", "deny");
        mapped("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        mapped("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        // The mounts are made private first, so that the tmpfs mounted next does not spread to
        // another namespace.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
            _exit(77);
        // A failed check in the child is recorded only in the child's copy of the test state, so
        // it has to travel back in the exit status.
        const bool passed = body() && !testing::Test::HasFailure();
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has not exited in this sense, so a crash counts as a failure and
    // is not mistaken for a skip.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's status " << status;
    return true;
}

// A store on a file system that has become read-only reads its records as they are; a write
// fails naming the folder; a folder without a database holds no records.
TEST_F(SqliteLocalRecordsTest, AReadOnlyFolderIsReadAndRefusesWrites) {
    const bool ran = RunOnOwnMount(folder_, "4m", [&] {
        const std::filesystem::path made = folder_ / "s";
        const LocalRecords::Entries save = {{"state", "\"abc\""}, {"seq", "2"}};
        {
            // The store has to be closed before the remount, since Linux refuses to make a file
            // system read-only while a file on it is open for writing.
            SqliteLocalRecords records(made);
            records.write("gemvale/playerstate", "/", save);
        }
        std::filesystem::create_directories(folder_ / "empty");
        EXPECT_FALSE(kestrel::platform::StorageFolder::IsReadOnly(made));
        // A failed remount returns false and so fails the test; it does not skip it.
        if (mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return false;
        EXPECT_TRUE(kestrel::platform::StorageFolder::IsReadOnly(made));
        SqliteLocalRecords records(made);
        EXPECT_EQ(records.read("gemvale/playerstate", "/"), save);
        EXPECT_TRUE(records.read("gemvale/prefs", "/").empty());
        try {
            // Even a write that would only clear the record is refused, and the record is read
            // back unchanged afterwards.
            records.write("gemvale/playerstate", "/", {});
            ADD_FAILURE() << "a write on a read-only folder";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(),
                      "local record \"gemvale/playerstate\" (path \"/\"): cannot "
                      "write: the folder " +
                          made.string() + " is read-only (" +
                          (made / SqliteLocalRecords::FILE_NAME).string() + ")");
        }
        EXPECT_EQ(records.read("gemvale/playerstate", "/"), save);
        SqliteLocalRecords none(folder_ / "empty");
        EXPECT_TRUE(none.read("gemvale/prefs", "/").empty());
        return true;
    });
    if (!ran)
        GTEST_SKIP() << "no user and mount namespace here";
}

// Two records replaced by turns fill a small file system; once they have, records that fit
// in the pages the other writes freed are still written, however full the folder is.
TEST_F(SqliteLocalRecordsTest, ARecordThatFitsIsWrittenOnAFullFolder) {
    const bool ran = RunOnOwnMount(folder_, "600k", [&] {
        SqliteLocalRecords records(folder_);
        int n = 0;
        // Returns "written" or the error message. The counter n goes up for failed attempts too,
        // and its parity picks the record: even numbers go to playerstate, odd ones to
        // playerstate1.
        const auto write = [&](size_t length) {
            const int seq = n++;
            try {
                records.write(seq % 2 ? "gemvale/playerstate1" : "gemvale/playerstate", "/",
                              {{"seq", std::to_string(seq)}, {"state", std::string(length, 'x')}});
                return std::string("written");
            } catch (const kestrel::Error& e) {
                return e.message();
            }
        };
        std::string filled;
        // Two states of 200000 bytes already take 400000 of the 614400 available, so replacing
        // them soon runs out of room. If all eight writes succeeded, filled would stay empty and
        // the check below would fail.
        for (int i = 0; i < 8 && filled.empty(); ++i)
            if (std::string outcome = write(200000); outcome != "written")
                filled = outcome;
        EXPECT_THAT(filled, HasSubstr("database or disk is full"));
        for (const size_t length : {1000, 1000, 100, 20000, 100})
            EXPECT_EQ(write(length), "written") << length;
        // One that does not fit fails and leaves the record before it.
        const int before = n - 2;
        // 900000 bytes exceed the whole file system, so no freed page can help.
        EXPECT_THAT(write(900000), HasSubstr("database or disk is full"));
        const LocalRecords::Entries kept =
            records.read(before % 2 ? "gemvale/playerstate1" : "gemvale/playerstate", "/");
        EXPECT_TRUE(kept.size() == 2 && kept[0].second == std::to_string(before) &&
                    kept[1].second == std::string(20000, 'x'));
        return true;
    });
    if (!ran)
        GTEST_SKIP() << "no user and mount namespace here";
}
#endif

}  // namespace
