/*
 * Checks the set that holds a field's decor, its reference counts and its snapshot form. A new
 * decor starts without a reference and the set takes one when it is added, so a decor lives on
 * after removal just when someone else holds it. In a snapshot the set writes ids, while
 * DecorNumbers hands the ids out and stores the decors behind them. Numbers are therefore saved
 * after the set that asks for them, and read before the set that looks them up.
 */
#include "match3/engine/field/decor/DecorSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/support/PieceRig.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

TEST(DecorSetTest, RemovingMovesTheLastDecorIntoThePlaceAndTheListenerHearsBoth) {
    PieceRig rig;
    DecorSet& set = rig.field.decor();
    Decor* a = Decor::Make(DecorType::TrapPointer, 0, 0);
    Decor* b = Decor::Make(DecorType::TrapPointer, 0, 1);
    Decor* c = Decor::Make(DecorType::TrapPointer, 0, 2);
    for (Decor* d : {a, b, c})
        set.add(rig.field, d);
    // A second reference beside the set's own. Without it, the removal would drop the last one and
    // the later reads of a would touch a freed object.
    a->addRef();
    set.remove(rig.field, a);
    // c moves from index 2 into the free place 0 and b stays at 1. Removal does not keep the order
    // of the list.
    EXPECT_EQ(set.list(), (std::vector<Decor*>{c, b}));
    EXPECT_EQ(c->index, 0);
    EXPECT_EQ(a->index, -1);
    set.remove(rig.field, a);
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"117 onDecorAdded(Decor#1)", "117 onDecorAdded(Decor#2)",
                     "117 onDecorAdded(Decor#3)", "118 onDecorRemoved(Decor#1)"}))
        << "removing a decor in no set does nothing";
    EXPECT_EQ(a->refs(), 1) << "the script's handle keeps it";
    a->removeRef();
    // Never added to a set, so it has no reference to give back.
    Decor* loose = Decor::Make(DecorType::TrapPointer, 1, 1);
    try {
        loose->removeRef();
        FAIL();
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
    loose->addRef();
    loose->addRef();
    loose->removeRef();
}

TEST(DecorSetTest, SnapshotNumbersDecorOnFirstMentionAndReadsTheSetBack) {
    PieceRig rig;
    DecorSet& set = rig.field.decor();
    set.add(rig.field, Decor::Make(DecorType::TrapPointer, 2, 3));
    set.add(rig.field, Decor::Make(DecorType::TrapPointer, 4, 1));
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    DecorNumbers saver;
    // Asks for the second decor first, so it gets id 1 and the other gets id 2 during the save.
    // Ids and list positions now differ, and the checks below show that the list order survives.
    EXPECT_EQ(saver.getDecorID(set.list()[1]), 1) << "first mention";
    set.save(saver, store);
    saver.save(store);
    store.finalize();
    saver.clear();
    set.reset();
    EXPECT_FALSE(set.hasAny());

    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    DecorNumbers loader;
    loader.read(reader);
    // Two decors were numbered, so the valid ids are 1 and 2. Both neighbours of that range give
    // null, not an error.
    EXPECT_EQ(loader.getDecor(0), nullptr);
    EXPECT_EQ(loader.getDecor(3), nullptr);
    set.read(loader, reader);
    reader.finalize();
    loader.clear();
    ASSERT_EQ(set.list().size(), 2u);
    EXPECT_EQ(set.list()[0]->row, 2);
    EXPECT_EQ(set.list()[0]->column, 3);
    EXPECT_EQ(set.list()[1]->row, 4);
    EXPECT_EQ(set.list()[1]->index, 1);
    // Checked after the loader is cleared: the one reference left is the set's.
    EXPECT_EQ(set.list()[1]->refs(), 1);

    // The set names a decor that the numbered list does not hold.
    kestrel::ByteArray unlisted;
    kestrel::StoreBinaryArchive unlistedStore;
    unlistedStore.setData(unlisted);
    DecorNumbers none;
    // Writes an empty list of numbers, so that id 7 in the list written by hand below has nothing
    // to refer to.
    none.save(unlistedStore);
    unlistedStore.storeListBegin("decors");
    unlistedStore.storeListElementBegin();
    unlistedStore.storeInt("id", 7);
    unlistedStore.storeListElementEnd();
    unlistedStore.storeListEnd();
    unlistedStore.finalize();
    unlisted.setPosition(0);
    kestrel::ReadBinaryArchive unlistedReader;
    unlistedReader.setData(unlisted);
    DecorNumbers emptyLoader;
    emptyLoader.read(unlistedReader);
    DecorSet other;
    try {
        other.read(emptyLoader, unlistedReader);
        FAIL();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_decor_id");
        EXPECT_STREQ(e.what(), "snapshot decor id 7 is not listed");
    }
    // The failed read must not leave an entry behind in the set.
    EXPECT_FALSE(other.hasAny());

    kestrel::ByteArray bad;
    kestrel::StoreBinaryArchive badStore;
    badStore.setData(bad);
    // The type is the one key written, so it must be refused before a missing row or column can
    // matter.
    badStore.storeStringID("type", "lamp");
    badStore.finalize();
    bad.setPosition(0);
    kestrel::ReadBinaryArchive badReader;
    badReader.setData(bad);
    try {
        Decor::Read(badReader);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "invalid_decor_type");
        EXPECT_STREQ(e.what(), "decor type 'lamp' not recognized");
    }
}

}  // namespace
