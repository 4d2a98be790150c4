#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "config/UserPrefs.h"
#include "error/Error.h"
#include "platform/sqlite/SqliteLocalRecords.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using kestrel::DeterministicJSON;
using kestrel::Record;
using kestrel::UserPrefs;
using kestrel::Value;
using kestrel::ValueArray;
using kestrel::platform::LocalRecords;
using kestrel::platform::SqliteLocalRecords;
using testing::HasSubstr;

namespace {

// A store over a real one that can be told to fail.
class FlakyRecords : public LocalRecords {
public:
    explicit FlakyRecords(LocalRecords& inner) : inner_(inner) {}
    Entries read(std::string_view name, std::string_view path) override {
        if (failReads)
            throw kestrel::Error("disk unreadable");
        return inner_.read(name, path);
    }
    void write(std::string_view name, std::string_view path, const Entries& entries) override {
        if (failWrites)
            throw kestrel::Error("disk full");
        inner_.write(name, path, entries);
    }
    bool failReads = false;
    bool failWrites = false;

private:
    LocalRecords& inner_;
};

class UserPrefsTest : public testing::Test {
protected:
    void SetUp() override { folder_ = kestrel::testsupport::MakeTempFolder("gemvale-prefs"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static std::string json(const std::optional<Value>& v) {
        return v ? DeterministicJSON::Stringify(*v) : "<absent>";
    }

    std::filesystem::path folder_;
};

TEST_F(UserPrefsTest, ValuesPersistAcrossInstances) {
    {
        SqliteLocalRecords records(folder_);
        UserPrefs prefs(records);
        prefs.write("volume", 0.25);
        prefs.write("name", "Zo\xC3\xAB");
        prefs.write("flags", Value(ValueArray{true, nullptr, Value(Record{{"b", 1}, {"a", "x"}})}));
        prefs.write("unset", nullptr);
        prefs.write("odd", Value(ValueArray{NAN, Value()}));
        prefs.write("volume", 0.75);
    }
    SqliteLocalRecords records(folder_);
    UserPrefs prefs(records);
    EXPECT_EQ(json(prefs.read("volume")), "0.75");
    EXPECT_EQ(json(prefs.read("name")), "\"Zo\xC3\xAB\"");
    EXPECT_EQ(json(prefs.read("flags")), "[true,null,{\"a\":\"x\",\"b\":1}]");
    EXPECT_EQ(json(prefs.read("unset")), "null");  // present, holding null
    EXPECT_EQ(json(prefs.read("odd")), "[null,null]");
    EXPECT_EQ(json(prefs.read("never")), "<absent>");
    EXPECT_EQ(records.read(UserPrefs::RECORD_NAME, UserPrefs::LOCAL_PATH).size(), 5u);

    prefs.clear();
    EXPECT_EQ(json(prefs.read("volume")), "<absent>");
    EXPECT_TRUE(UserPrefs(records).read("name") == std::nullopt);
}

TEST_F(UserPrefsTest, ReadHandsOutAFreshValue) {
    SqliteLocalRecords records(folder_);
    UserPrefs prefs(records);
    auto list = std::make_shared<ValueArray>(ValueArray{1});
    prefs.write("list", Value(list));
    list->push_back(2);  // the caller's array is not the preference
    Value read = *prefs.read("list");
    read.asArray()->push_back(3);
    EXPECT_EQ(json(prefs.read("list")), "[1]");
}

TEST_F(UserPrefsTest, FailedWriteLeavesThePreferencesAsTheyWere) {
    SqliteLocalRecords store(folder_);
    FlakyRecords records(store);
    UserPrefs prefs(records);
    prefs.write("a", 1);
    records.failWrites = true;
    EXPECT_THROW(prefs.write("a", 2), kestrel::Error);
    EXPECT_THROW(prefs.write("b", 3), kestrel::Error);
    EXPECT_THROW(prefs.clear(), kestrel::Error);
    EXPECT_EQ(json(prefs.read("a")), "1");
    EXPECT_EQ(json(prefs.read("b")), "<absent>");
    records.failWrites = false;
    EXPECT_EQ(json(UserPrefs(records).read("a")), "1");
}

TEST_F(UserPrefsTest, ValuesJsonCannotHoldAreRefused) {
    SqliteLocalRecords records(folder_);
    UserPrefs prefs(records);
    try {
        prefs.write("k", Value(ValueArray{Value(std::make_shared<kestrel::ByteArray>())}));
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message(),
                  "UserPrefs: cannot store a value of type kestrel::ByteArray under \"k\"");
    }
    auto cycle = std::make_shared<Record>();
    cycle->set("self", Value(cycle));
    try {
        prefs.write("c", Value(cycle));
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message(), "UserPrefs: the value under \"c\" nests deeper than 512 levels");
    }
    cycle->remove("self");
    try {
        prefs.write("t", "\xFF");
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_THAT(
            e.message(),
            HasSubstr("UserPrefs: the value under \"t\" cannot be stored: invalid JSON at byte 1"));
    }
    EXPECT_TRUE(records.read(UserPrefs::RECORD_NAME, UserPrefs::LOCAL_PATH).empty());
}

TEST_F(UserPrefsTest, StoresWhatJsonHoldsUpToTheParsersDepth) {
    SqliteLocalRecords records(folder_);
    UserPrefs prefs(records);
    prefs.write("empty", Value(ValueArray{Value(std::shared_ptr<Record>()),
                                          Value(std::shared_ptr<ValueArray>())}));
    EXPECT_EQ(json(prefs.read("empty")), "[null,null]");

    Value deep = 1;
    for (size_t i = 0; i < kestrel::JsonParser::MAX_DEPTH; ++i)
        deep = Value(ValueArray{deep});
    prefs.write("deep", deep);
    EXPECT_EQ(json(prefs.read("deep")), DeterministicJSON::Stringify(deep));
    try {
        prefs.write("deeper", Value(ValueArray{deep}));
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message(),
                  "UserPrefs: the value under \"deeper\" nests deeper than 512 levels");
    }
}

TEST_F(UserPrefsTest, UnreadableStorageIsReportedNotRaised) {
    SqliteLocalRecords store(folder_);
    store.write(UserPrefs::RECORD_NAME, UserPrefs::LOCAL_PATH, {{"good", "1"}, {"bad", "{oops"}});
    testing_support::LogCapture log;
    UserPrefs prefs(store);
    EXPECT_EQ(json(prefs.read("good")), "1");
    EXPECT_EQ(json(prefs.read("bad")), "<absent>");
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_THAT(log.at("warning")[0].text,
                HasSubstr("Dropped the unreadable preference bad: invalid JSON at byte 1"));

    FlakyRecords flaky(store);
    flaky.failReads = true;
    UserPrefs empty(flaky);
    EXPECT_EQ(json(empty.read("good")), "<absent>");
    ASSERT_EQ(log.at("warning").size(), 2u);
    EXPECT_EQ(log.at("warning")[1].text, "Preferences unavailable: disk unreadable");
}

}  // namespace
