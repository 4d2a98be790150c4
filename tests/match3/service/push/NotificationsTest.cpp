/*
 * Checks the path of a notification from a Lua script to the device. The script opens a set with
 * begin, adds records with schedule and hands the set over with commit, which passes it to the
 * shared Notifications instance; a recording fake stands behind that instance. begin starts an
 * empty set, while commit leaves the set as it is. The tests also fix the packed byte form and its
 * hash, the range checks on the numbers, and the JSON report that developer builds can log.
 */
#include "match3/service/push/LuaNotifications.h"

#include <gtest/gtest.h>

#include "PushFakes.h"
#include "config/DeveloperData.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "match3/service/push/Notifications.h"
#include "platform/headless/HeadlessHost.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::luatest::Eval;

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // The high half comes first: 0xe2 gives "e2".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Golden bytes and digest: tests/tools/portal_auth_golden.py.
TEST(NotificationPackTest, PacksTheSetAsTheGoldenBytes) {
    kestrel::NotificationRecord r{"daily", "c1", "daily",    "Come back \xe2\x9c\xa8",
                                  12,      -5,   2147483647, -2147483647 - 1};
    std::vector<uint8_t> bytes;
    kestrel::INotifications::Pack(bytes, "Ann\xc3\xa9", true, {r});
    // Strings carry a two-byte length in UTF-8 bytes, not characters: the name is 0005 although it
    // has four letters, and the text is 000d. After the name come 01 for the flag and 00000001 for
    // one record. The numbers are big-endian two's complement, so -5 is fffffffb and the lowest
    // int 80000000. Four zero bytes close the data.
    EXPECT_EQ(Hex(bytes),
              "0005416e6ec3a9010000000100056461696c790002633100056461696c79000d436f6d65206261636b"
              "20e29ca80000000cfffffffb7fffffff8000000000000000");
    auto context = std::make_shared<testing::FakeNotifications>();
    // Construction hands the fake its hasher and creates the two channels, "others" before
    // "daily".
    Notifications notifications(context);
    EXPECT_EQ(context->hasher(bytes), "81435ee17ffcdfc0ed4ee5b35e6bbe2357c20d58");
    EXPECT_EQ(context->channels, (std::vector<std::string>{"others", "daily"}));
}

class LuaNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto context = std::make_shared<testing::FakeNotifications>();
        device = context.get();
        // The instance must be in place before a script commits, and it keeps the fake alive for
        // device.
        Notifications::SetInstanceForTesting(std::make_unique<Notifications>(context));
        lua = std::make_unique<kestrel::LuaContext>("application");
        lua->openLibs();
        auto preload = std::make_shared<kestrel::LuaPreload>();
        preload->registerModule(LuaNotifications::Name, module);
        lua->addProvider(preload);
        Eval(*lua, "notif = require('core.notif')");
    }
    // The Lua state closes before the instance goes. The report flag lives in shared developer
    // data, so it is cleared here or it would stay on for later tests.
    void TearDown() override {
        lua.reset();
        Notifications::SetInstanceForTesting(nullptr);
        if (kestrel::DeveloperData::DeveloperBuild)
            kestrel::DeveloperData::Instance().write("report-notif", nullptr);
    }
    // pcall returns a status and then the error; select(2, ...) keeps the error, so call is
    // expected to raise.
    std::string error(const std::string& call) {
        return Eval(*lua, "return select(2, pcall(function() " + call + " end))").asString();
    }

    kestrel::platform::HeadlessHost host;
    std::shared_ptr<LuaNotifications> module = std::make_shared<LuaNotifications>();
    testing::FakeNotifications* device = nullptr;
    std::unique_ptr<kestrel::LuaContext> lua;
    testing_support::LogCapture log;
};

TEST_F(LuaNotificationsTest, ScheduleCutsTheNumbersAndCommitHandsTheSetOverEachTime) {
    EXPECT_EQ(Eval(*lua, "return notif.available"), kestrel::Value(false));
    // Numbers are cut toward zero, so 12.7 gives 12 and -3.9 gives -3, where rounding down would
    // give -4. The second commit sends the same two records again.
    Eval(*lua,
         "notif.begin('Ann', true) "
         "notif.schedule('daily', 'c1', 'Come back', 'daily', 12.7, -3.9, 100, 2) "
         "notif.schedule('other', 'c2', 'Gifts', 'others', 1, 2, 3, 4) "
         "notif.commit() notif.commit()");
    ASSERT_EQ(device->updates.size(), 2u);
    for (const auto& update : device->updates) {
        EXPECT_EQ(update.name, "Ann");
        EXPECT_TRUE(update.disableNight);
        ASSERT_EQ(update.records.size(), 2u);
        const auto& r = update.records[0];
        EXPECT_EQ(r.typeID, "daily");
        EXPECT_EQ(r.collapseID, "c1");
        EXPECT_EQ(r.text, "Come back");
        EXPECT_EQ(r.channelID, "daily");
        EXPECT_EQ(r.beginTime, 12);
        EXPECT_EQ(r.endTime, -3);
        EXPECT_EQ(r.deleteTime, 100);
        EXPECT_EQ(r.priority, 2);
    }
    // A new begin drops the earlier records, and an empty set is still handed over.
    Eval(*lua, "notif.begin('Bo', false) notif.commit()");
    ASSERT_EQ(device->updates.size(), 3u);
    EXPECT_EQ(device->updates[2].name, "Bo");
    EXPECT_FALSE(device->updates[2].disableNight);
    EXPECT_TRUE(device->updates[2].records.empty());
}

TEST_F(LuaNotificationsTest, NumbersThatAreNoFinite32BitIntegersRaiseNamingTheArgument) {
    struct Case {
        const char* args;
        const char* message;
    };
    // Four strings come before the numbers, so begin is argument 5. A string such as '7' is
    // refused rather than converted.
    const Case cases[] = {
        {"0/0, 1, 1, 1", "begin (argument 5) must be a 32-bit integer"},
        {"1, math.huge, 1, 1", "end (argument 6) must be a 32-bit integer, got Infinity"},
        {"1, 1, -math.huge, 1", "delete (argument 7) must be a 32-bit integer, got -Infinity"},
        {"1, 1, 1, 2147483648", "priority (argument 8) must be a 32-bit integer, got 2147483648"},
        {"-2147483649, 1, 1, 1", "begin (argument 5) must be a 32-bit integer"},
        {"'7', 1, 1, 1", "begin (argument 5) must be a number, got string"},
        {"1, 1, 1, nil", "priority (argument 8) must be a number, got nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string message =
            error(std::string("notif.schedule('t', 'c', 'x', 'ch', ") + c.args + ")");
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // Nothing half-made joins the set; the limits themselves are accepted.
    Eval(*lua, "notif.schedule('t', 'c', 'x', 'ch', -2147483648.5, 2147483647.9, 0, 0)");
    // One record after seven refused calls. The cut comes before the range check, so -2147483648.5
    // becomes the lowest int and 2147483647.9 the highest.
    ASSERT_EQ(module->pending().size(), 1u);
    EXPECT_EQ(module->pending()[0].beginTime, -2147483647 - 1);
    EXPECT_EQ(module->pending()[0].endTime, 2147483647);
}

TEST_F(LuaNotificationsTest, TheDeveloperFlagReportsEachRecordAsAJsonLine) {
    if (!kestrel::DeveloperData::DeveloperBuild)
        GTEST_SKIP() << "developer flags are compiled out";
    // This commit comes before the flag is on, the next one with it on but the set empty; neither
    // may log a report.
    Eval(*lua, "notif.begin('Ann', false) notif.commit()");
    kestrel::DeveloperData::Instance().write("report-notif", true);
    Eval(*lua, "notif.commit()");
    for (const auto& line : log.lines)
        EXPECT_NE(line.sender, "notif") << "an empty set is not reported";
    Eval(*lua,
         "notif.schedule('daily', 'c1', 'Hi \"you\"', 'daily', 5, 6, 7, 1) "
         "notif.schedule('b', 'c2', 'x', 'others', 1, 2, 3, 4) notif.commit()");
    std::vector<std::string> reports;
    for (const auto& line : log.lines)
        if (line.sender == "notif")
            reports.push_back(line.text);
    // Both records go into one log entry, framed by a heading and a final newline that ReportText
    // does not add.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0],
              "Notifications scheduled: "
              "\n\t{\"typeID\":\"daily\",\"collapseID\":\"c1\",\"text\":\"Hi \\\"you\\\"\","
              "\"channelID\":\"daily\",\"priority\":1,\"begin\":5,\"end\":6,\"delete\":7}"
              "\n\t{\"typeID\":\"b\",\"collapseID\":\"c2\",\"text\":\"x\",\"channelID\":"
              "\"others\",\"priority\":4,\"begin\":1,\"end\":2,\"delete\":3}\n");
}

TEST(LuaNotificationsReportTest, EachRecordIsATabAndItsJsonObjectOnALineOfItsOwn) {
    // The struct takes the channel before the text, while Lua's schedule takes the text first;
    // both are strings, so a swap would compile unnoticed.
    const std::vector<kestrel::NotificationRecord> records{
        {"daily", "c1", "daily", "Hi \"you\"", 5, 6, 7, 1}, {"b", "c2", "others", "x", 1, 2, 3, 4}};
    EXPECT_EQ(LuaNotifications::ReportText(records),
              "\n\t{\"typeID\":\"daily\",\"collapseID\":\"c1\",\"text\":\"Hi \\\"you\\\"\","
              "\"channelID\":\"daily\",\"priority\":1,\"begin\":5,\"end\":6,\"delete\":7}"
              "\n\t{\"typeID\":\"b\",\"collapseID\":\"c2\",\"text\":\"x\",\"channelID\":"
              "\"others\",\"priority\":4,\"begin\":1,\"end\":2,\"delete\":3}");
}

TEST(LuaNotificationsOffDeviceTest, CommitWithoutADeviceOnlyKeepsTheSet) {
    // Without an instance commit has nobody to hand the set to; it must return quietly and leave
    // the record pending.
    Notifications::SetInstanceForTesting(nullptr);
    EXPECT_FALSE(Notifications::IsAvailable());
    EXPECT_EQ(Notifications::Instance(), nullptr);
    LuaNotifications module;
    module.begin("Ann", true);
    module.schedule({"t", "c", "ch", "x", 1, 2, 3, 4});
    module.commit();
    EXPECT_EQ(module.pending().size(), 1u);
}

}  // namespace
}  // namespace match3
