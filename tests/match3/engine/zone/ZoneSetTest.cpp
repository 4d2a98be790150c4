/*
 * Checks a set of zones kept by name, which holds one reference per name, and its form in a
 * snapshot. Saving writes a name and a zone number per entry, while ZoneNumbers collects the zones
 * behind the numbers for a separate table, so a zone under two names is stored once. Loading goes
 * the other way: the table is read first, then the entries look their zones up by number.
 */
#include "match3/engine/zone/ZoneSet.h"

#include <gtest/gtest.h>

#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/engine/zone/ZoneNumbers.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;

namespace {

TEST(ZoneSetTest, AZoneUnderATakenNameReplacesAndReleasesTheOldOne) {
    ZoneSet zones;
    EngineZone* first = EngineZone::Make(0, 0, 2, 2);
    EngineZone* second = EngineZone::Make(5, 5, 1, 1);
    first->addRef();  // the test's own hold, to watch the count
    zones.add("Start", first);
    EXPECT_EQ(first->refs(), 2);
    // The set drops its reference to the old zone, leaving the test's own; without that hold the
    // zone would return to the pool here.
    zones.add("Start", second);
    EXPECT_EQ(first->refs(), 1);
    EXPECT_EQ(zones.getZone("Start"), second);
    EXPECT_EQ(second->left, 1) << "normalised";
    // Names are case-sensitive.
    EXPECT_EQ(zones.getZone("start"), nullptr);
    zones.reset();
    EXPECT_EQ(zones.getZone("Start"), nullptr);
    first->removeRef();
}

TEST(ZoneSetTest, AddingTheSameZoneAgainKeepsItsCount) {
    ZoneSet zones;
    EngineZone* zone = EngineZone::Make(0, 0, 0, 0);
    zones.add("A", zone);
    // The new reference must be in place before the old one is dropped, or the count would pass
    // through 0 and the zone would return to the pool while still in the set.
    zones.add("A", zone);
    EXPECT_EQ(zone->refs(), 1);
    const uint32_t generation = EngineZone::GenerationOf(zone);
    zones.reset();
    EXPECT_EQ(EngineZone::GenerationOf(zone), generation + 1) << "back in the pool";
}

// Writes the named zones as the snapshot does: "namedzones", then the zone table.
kestrel::ByteArray saveSet(const ZoneSet& zones) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    ZoneNumbers saver;
    store.storeListBegin("namedzones");
    // Saving the entries gives the zones their numbers, so the saver can write its table only
    // afterwards.
    zones.save(saver, store);
    store.storeListEnd();
    saver.save(store);
    store.finalize();
    buffer.setPosition(0);
    return buffer;
}

void readSet(kestrel::ByteArray& buffer, ZoneSet& zones) {
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    ZoneNumbers loader;
    // The table is read before the entries that refer to it, although it was written after them.
    // The loader holds references of its own until it goes out of scope at the end of this
    // function.
    loader.read(reader);
    // ASSERT_TRUE returns from the enclosing function on failure, which is why this helper returns
    // void and fills a set passed in.
    ASSERT_TRUE(reader.beginReadList("namedzones"));
    zones.read(loader, reader);
    reader.endReadList();
}

TEST(ZoneSetTest, SnapshotWritesNamesSortedAndKeepsSharedZonesShared) {
    ZoneSet zones;
    EngineZone* shared = EngineZone::Make(1, 2, 3, 4);
    zones.add("a", shared);
    zones.add("Z", EngineZone::Make(7, 7, 8, 9));
    zones.add("B", shared);
    zones.add("A", EngineZone::Make(0, 0, 0, 0));
    kestrel::ByteArray buffer = saveSet(zones);
    zones.reset();

    // The entries are read here without ZoneSet, to check the stored order and numbers themselves.
    kestrel::ReadBinaryArchive names;
    names.setData(buffer);
    ASSERT_TRUE(names.beginReadList("namedzones"));
    std::string order;
    std::string indices;
    while (names.beginReadListElement()) {
        order += names.readString("name", std::nullopt).value_or("?");
        // A missing number would show as -1 in the joined string.
        indices += std::to_string(names.readInt("zone", -1));
        names.endReadListElement();
    }
    // Names sort by character code, so capitals come before "a".
    EXPECT_EQ(order, "ABZa");
    // A takes 0, B takes 1 for the shared zone and Z takes 2; "a" refers to the shared zone again
    // and repeats 1.
    EXPECT_EQ(indices, "0121") << "indices in order of first reference";

    buffer.setPosition(0);
    ZoneSet back;
    readSet(buffer, back);
    EngineZone* b = back.getZone("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, back.getZone("a")) << "one shared zone";
    // One reference for each of the names "a" and "B".
    EXPECT_EQ(b->refs(), 2);
    EXPECT_EQ(b->left, 1);
    EXPECT_EQ(b->bottom, 4);
    EXPECT_EQ(back.getZone("Z")->right, 8);
    EXPECT_EQ(back.getZone("A")->refs(), 1) << "the loader's table let go";
}

TEST(ZoneSetTest, AnEmptySetWritesNoElements) {
    ZoneSet zones;
    kestrel::ByteArray buffer = saveSet(zones);
    // The list must exist even when empty, since readSet asserts that it can be opened.
    ZoneSet back;
    readSet(buffer, back);
    EXPECT_EQ(back.getZone(""), nullptr);
}

TEST(ZoneSetTest, ReadingRefusesUnnamedEntriesAndMissingZones) {
    // The table written below has one zone, so 0 is the one valid number: 1 is past the end and -1
    // is below it. The unnamed entry uses 0, so that the name alone is at fault.
    const struct {
        bool named;
        int32_t index;
        const char* message;
    } cases[] = {
        {true, 1, "Named zone \"Start\" refers to missing zone 1"},
        {true, -1, "Named zone \"Start\" refers to missing zone -1"},
        {false, 0, "Named zone 0 has no name"},
    };
    for (const auto& c : cases) {
        kestrel::ByteArray buffer;
        kestrel::StoreBinaryArchive store;
        store.setData(buffer);
        store.storeListBegin("namedzones");
        store.storeListElementBegin();
        if (c.named)
            store.storeStringID("name", "Start");
        store.storeInt("zone", c.index);
        store.storeListElementEnd();
        store.storeListEnd();
        store.storeListBegin("zones");
        store.storeListElementBegin();
        // One bound is enough for a zone, as missing ones read as 0.
        store.storeInt("right", 2);
        store.storeListElementEnd();
        store.storeListEnd();
        store.finalize();
        buffer.setPosition(0);
        ZoneSet zones;
        try {
            readSet(buffer, zones);
            ADD_FAILURE() << c.message;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "invalid_zone");
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
