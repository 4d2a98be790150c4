/*
 * Checks how DeviceID makes, stores and reads back an id of sixteen lowercase hex digits, on
 * in-memory records installed as the process's LocalRecords. The constructor flag picks the mode:
 * with false the id goes under "deviceID" in "device_id@/", with true each object makes its own
 * and writes nothing.
 */
#include "match3/service/save/DeviceID.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::platform::LocalRecords;

class DeviceIDTest : public ::testing::Test {
protected:
    // install returns the records it replaces; the destructor puts them back before the member
    // records dies, so LocalRecords is not left pointing at a destroyed object.
    DeviceIDTest() : previous_(LocalRecords::install(&records)) {}
    ~DeviceIDTest() override { LocalRecords::install(previous_); }

    static bool wellFormed(const std::string& id) {
        return std::regex_match(id, std::regex("[0-9a-f]{16}"));
    }

    kestrel::testsupport::MemoryRecords records;

private:
    LocalRecords* previous_;
};

TEST_F(DeviceIDTest, InAnApplicationTheIdIsStoredAtOnceAndSurvivesRestarts) {
    std::string first;
    {
        DeviceID device(false);
        first = device.getDeviceID();
        EXPECT_TRUE(wellFormed(first)) << first;
        EXPECT_EQ(device.getDeviceID(), first);
    }
    EXPECT_EQ(records.writes, 1);
    const LocalRecords::Entries stored = {{"deviceID", "\"" + first + "\""}};
    EXPECT_EQ(records.records["device_id@/"], stored);

    DeviceID restarted(false);
    EXPECT_EQ(restarted.getDeviceID(), first);
    // Still the one write of the first object: the second finds a usable id.
    EXPECT_EQ(records.writes, 1);
}

TEST_F(DeviceIDTest, AMissingEmptyOrDamagedIdIsMadeAnewKeepingOtherKeys) {
    // The stored texts are JSON: an empty string, a number, a broken text and null all count as no
    // id.
    for (const char* stored : {"\"\"", "12", "{broken", "null"}) {
        records.records["device_id@/"] = {{"other", "1"}, {"deviceID", stored}};
        DeviceID device(false);
        const std::string id = device.getDeviceID();
        EXPECT_TRUE(wellFormed(id)) << stored;
        const LocalRecords::Entries expected = {{"other", "1"}, {"deviceID", "\"" + id + "\""}};
        EXPECT_EQ(records.records["device_id@/"], expected) << stored;
    }
}

TEST_F(DeviceIDTest, InAPageEveryStartMakesANewIdAndStoresNothing) {
    DeviceID first(true);
    DeviceID second(true);
    EXPECT_TRUE(wellFormed(first.getDeviceID()));
    EXPECT_EQ(first.getDeviceID(), first.getDeviceID());
    EXPECT_NE(first.getDeviceID(), second.getDeviceID());
    EXPECT_EQ(records.writes, 0);
}

}  // namespace
}  // namespace match3
