/*
 * Exercises the level cell record and what hangs on it: tag marks, chip, shared colour weights,
 * mutators, and the errors raised while a cell is read. Cells come from Create() and go back
 * through dispose(). Colour weights are counted instead: Make(), Read() and a separate editable
 * copy give a record with no references, a cell adds one when it takes the record, and a test
 * holding one without a cell adds and drops a reference to release it. Reading is checked through
 * JSON text, binary data and a scope that ties a failure to its cell.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "error/Error.h"
#include "match3/level/Cell.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellReadScope.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagSet.h"
#include "match3/level/CellTagging.h"
#include "match3/level/CellType.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/OwnedList.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

// Pairs a tag with its state. Tags compare by address, so two tags without names still differ.
struct Marks {
    CellTag* tag;
    bool bit;
    bool operator==(const Marks&) const = default;
};

// Follows the chain from the first mark, so the expected lists also fix the order of marking.
std::vector<Marks> marksOf(const Cell& cell) {
    std::vector<Marks> out;
    for (CellTagging* m = cell.firstTag(); m; m = m->next)
        out.push_back({m->tag, m->bit});
    return out;
}

TEST(CellTest, TagMarks) {
    CellTagSet tags;
    for (const char* name : {"a", "b", "c"})
        tags.add(CellTag::Make(name));
    CellTag& a = tags.getAt(0);
    CellTag& b = tags.getAt(1);
    CellTag& c = tags.getAt(2);
    Cell* cell = Cell::Create();

    cell->setTag(a);
    cell->setTag(a);
    EXPECT_EQ(marksOf(*cell), (std::vector<Marks>{{&a, true}}));
    // Unsetting keeps the mark and turns its bit to false, whereas clearTag() takes the mark out.
    // A tag that had no mark gets a false one, as c does below.
    cell->unsetTag(a);
    EXPECT_EQ(marksOf(*cell), (std::vector<Marks>{{&a, false}}));
    cell->setTag(b);
    cell->unsetTag(c);
    cell->clearTag(b);
    EXPECT_EQ(marksOf(*cell), (std::vector<Marks>{{&a, false}, {&c, false}}));
    EXPECT_EQ(cell->getTag(b), nullptr);
    EXPECT_EQ(cell->getTag(c)->tag, &c);
    cell->clearTag(a);
    cell->clearTag(a);
    EXPECT_EQ(marksOf(*cell), (std::vector<Marks>{{&c, false}}));
    cell->dispose();
}

// Beyond a few marks the cell finds them through its index; every operation must still give
// what a plain chain gives: one mark per tag in first-marked order, unlinks anywhere.
TEST(CellTest, LongChainsOfMarksBehaveAsShortOnes) {
    CellTagSet tags;
    for (int32_t i = 0; i < 24; ++i)
        tags.add(CellTag::Make(std::nullopt));
    const auto tag = [&](int32_t i) -> CellTag& { return tags.getAt(i); };
    Cell* cell = Cell::Create();
    std::vector<Marks> expected;
    for (int32_t i = 0; i < 20; ++i) {
        cell->setTag(tag(i));
        expected.push_back({&tag(i), true});
    }
    cell->setTag(tag(5));
    cell->unsetTag(tag(7));
    expected[7].bit = false;
    EXPECT_EQ(marksOf(*cell), expected);

    cell->clearTag(tag(19));  // the last mark: the next one is appended after 18
    cell->clearTag(tag(0));   // the first mark
    cell->clearTag(tag(10));  // one in the middle
    cell->clearTag(tag(10));
    cell->unsetTag(tag(20));
    cell->setTag(tag(0));
    // Erased from the back so that the earlier indexes still point at the right entries. Tag 0
    // then returns at the end, because its old mark was cleared.
    expected.erase(expected.begin() + 19);
    expected.erase(expected.begin() + 10);
    expected.erase(expected.begin());
    expected.push_back({&tag(20), false});
    expected.push_back({&tag(0), true});
    EXPECT_EQ(marksOf(*cell), expected);
    EXPECT_EQ(cell->getTag(tag(10)), nullptr);
    EXPECT_EQ(cell->getTag(tag(20))->bit, false);

    // Many marks, cleared out of order: every remaining one is still found, none cleared is.
    CellTagSet many;
    for (int32_t i = 0; i < 500; ++i)
        many.add(CellTag::Make(std::nullopt));
    Cell* big = Cell::Create();
    // 7 shares no factor with 500, so this marks each tag once, in the order 0, 7, 14 and so on.
    for (int32_t i = 0; i < 500; ++i)
        big->setTag(many.getAt((i * 7) % 500));
    // 11 shares no factor with 500 either: i takes 167 values and clears 167 different tags, which
    // leaves 333 marks.
    for (int32_t i = 0; i < 500; i += 3)
        big->clearTag(many.getAt((i * 11) % 500));
    size_t chain = 0;
    for (const CellTagging* m = big->firstTag(); m; m = m->next)
        ++chain;
    size_t found = 0;
    for (int32_t i = 0; i < 500; ++i) {
        const CellTagging* m = big->getTag(many.getAt(i));
        // Works out from the clearing loop whether tag i was hit; tag 33 was, for j = 3.
        const bool cleared = [&] {
            for (int32_t j = 0; j < 500; j += 3) {
                if ((j * 11) % 500 == i)
                    return true;
            }
            return false;
        }();
        EXPECT_EQ(m == nullptr, cleared) << i;
        if (m) {
            EXPECT_EQ(m->tag, &many.getAt(i));
            ++found;
        }
    }
    // Lookup and chain must agree on the number of marks; an unlink done in only one of them would
    // show here.
    EXPECT_EQ(found, chain);
    big->dispose();

    cell->reset();
    EXPECT_EQ(cell->firstTag(), nullptr);
    EXPECT_EQ(cell->getTag(tag(3)), nullptr);
    cell->setTag(tag(3));
    EXPECT_EQ(marksOf(*cell), (std::vector<Marks>{{&tag(3), true}}));
    cell->dispose();
}

// A record listed more than once is disposed once, at its first entry, in the order a list
// without repeats would dispose it: from the end.
TEST(OwnedListTest, DisposesEachRecordOnceFromTheEnd) {
    struct Record {
        int32_t id;
        std::vector<int32_t>* disposed;
        void dispose() { disposed->push_back(id); }
    };
    std::vector<int32_t> disposed;
    Record a{1, &disposed}, b{2, &disposed}, c{3, &disposed};
    // First entries stand at 0 for a, 1 for b and 3 for c, so from the end the ids come as 3, 2,
    // 1. Going by last entries they would come as 2, 3, 1.
    std::vector<Record*> list{&a, &b, &a, &c, &b, &b};
    OwnedList::DisposeAll(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(disposed, (std::vector<int32_t>{3, 2, 1}));
}

TEST(CellTest, EmptyingReleasesEverythingAndWaveCellsSaveOnlyWhenChanged) {
    Cell* cell = Cell::Create();
    EXPECT_FALSE(cell->shouldSaveWaveCell());
    CellTagSet tags;
    tags.add(CellTag::Make("t"));
    // Each member on its own makes the wave cell worth saving.
    const std::vector<void (*)(Cell&, CellTag&)> changes = {
        [](Cell& c, CellTag&) { c.type = &CellType::Normal; },
        [](Cell& c, CellTag&) { c.direction = &Side::Left; },
        [](Cell& c, CellTag&) { c.mutator = &CellMutator::XJam; },
        [](Cell& c, CellTag& t) { c.unsetTag(t); },
        [](Cell& c, CellTag&) {
            c.setChip(ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Red), nullptr));
        },
        [](Cell& c, CellTag&) {
            c.setSubchip(SubchipTemplate::Make(SubchipRegistry::Energycube()));
        },
        [](Cell& c, CellTag&) { c.tiles.put(TileTemplate::Make(TileRegistry::Jam())); },
        [](Cell& c, CellTag&) { c.setColorWeight(CellColorWeight::Make()); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // The changes are plain function pointers and cannot capture, so the tag is passed in.
        // Each is applied alone to a fresh cell, and even an explicit Normal type or a false tag
        // mark counts as a change.
        changes[i](*cell, tags.getAt(0));
        EXPECT_TRUE(cell->shouldSaveWaveCell());
        cell->dispose();
        cell = Cell::Create();
        EXPECT_FALSE(cell->shouldSaveWaveCell());
    }
    cell->dispose();
}

TEST(CellTest, ChipAssignmentKeepsTheSameTemplate) {
    Cell* cell = Cell::Create();
    ChipTemplate* chip = ChipTemplate::Make(ChipRegistry::Diamond(), nullptr);
    cell->setChip(chip);
    // Setting the chip the cell already holds must keep it: letting go of the old chip first would
    // drop the very one being set.
    cell->setChip(chip);
    EXPECT_EQ(cell->chip(), chip);
    cell->setChip(ChipTemplate::Make(ChipRegistry::Coin(), nullptr));
    EXPECT_EQ(cell->chip()->type(), &ChipRegistry::Coin());
    cell->dispose();
}

TEST(CellColorWeightTest, SharingAndEditableCopies) {
    match3::CellColorWeight* w = match3::CellColorWeight::Make();
    Cell* first = Cell::Create();
    Cell* second = Cell::Create();
    first->setColorWeight(w);
    first->setColorWeight(w);
    EXPECT_EQ(w->refs(), 1);
    // With one holder the record can be edited in place, so it is its own editable copy. With two,
    // a new record with the same weights and no references is made, and w keeps its second holder
    // until that cell takes the copy.
    EXPECT_EQ(w->makeEditableCopy(), w);
    second->setColorWeight(w);
    EXPECT_EQ(w->refs(), 2);
    w->weights[3] = 9;
    CellColorWeight* copy = w->makeEditableCopy();
    EXPECT_NE(copy, w);
    EXPECT_EQ(copy->refs(), 0);
    EXPECT_EQ(copy->weights, w->weights);
    second->setColorWeight(copy);
    EXPECT_EQ(w->refs(), 1);
    EXPECT_EQ(copy->refs(), 1);
    first->dispose();
    second->dispose();
    // Both records went back to the free list; the next two Makes hand them out again.
    CellColorWeight* again = CellColorWeight::Make();
    EXPECT_TRUE(again == w || again == copy);
    // w and the copy both held 9 at this index, so a record is cleared before it is handed out
    // again.
    EXPECT_EQ(again->weights[3], 0);
    // Nothing holds this record, so one reference is taken and dropped to give it back.
    again->addRef();
    again->removeRef();
}

TEST(CellColorWeightTest, StoreWritesAllEightColours) {
    match3::CellColorWeight* w = match3::CellColorWeight::Make();
    // Index and stored id differ: index 1 has id 31, and from index 2 on the id is one less than
    // the index.
    w->weights = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { w->store(s); }),
              "{\"w\":[{\"id\":0,\"value\":1},{\"id\":31,\"value\":2},{\"id\":1,\"value\":3},"
              "{\"id\":2,\"value\":4},{\"id\":3,\"value\":5},{\"id\":4,\"value\":6},"
              "{\"id\":5,\"value\":7},{\"id\":6,\"value\":8}]}");
    w->addRef();
    w->removeRef();
}

TEST(CellColorWeightTest, ReadTable) {
    struct Case {
        const char* json;
        std::array<int32_t, 8> weights;
    };
    // An entry without an id, or with -1, takes its id from its place in the list: place p,
    // counted from 0, gives id p + 1, kept at index p + 2. In the third row the -1 entry at place
    // 2 lands at index 4. A missing value reads as 0.
    const Case cases[] = {
        {R"({})", {0, 0, 0, 0, 0, 0, 0, 0}},
        {R"({"w":[{"value":1},{"value":2},{"value":3},{"value":4},{"value":5},{"value":6}]})",
         {0, 0, 1, 2, 3, 4, 5, 6}},
        {R"({"w":[{"id":0,"value":4},{"id":31,"value":5},{"id":-1,"value":6},{"id":6}]})",
         {4, 5, 0, 0, 6, 0, 0, 0}},
        {R"({"w":[{"id":3,"value":1},{"value":2}]})", {0, 0, 0, 2, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        JsonRead in(c.json);
        CellColorWeight* w = CellColorWeight::Read(in.reader);
        EXPECT_EQ(w->weights, c.weights);
        EXPECT_EQ(w->refs(), 0);
        w->addRef();
        w->removeRef();
    }
}

TEST(CellColorWeightTest, ReadFailures) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Six entries without ids fill the last six indexes, so the seventh, at place 6, has none
    // left, and the message names that place. An explicit id that belongs to no colour gets the
    // other wording under the same code.
    const Case cases[] = {
        {R"({"w":[{},{},{},{},{},{},{}]})", "color index '6' is out of bounds"},
        {R"({"w":[{"id":9,"value":1}]})", "color index '9' is invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        JsonRead in(c.json);
        try {
            CellColorWeight::Read(in.reader);
            ADD_FAILURE() << "no error";
        } catch (const LevelDataError& e) {
            EXPECT_EQ(e.code(), "invalid_color_index");
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(CellMutatorTest, Lookup) {
    const char* ids[] = {"make_fishy",   "x_jam",          "x_energycube",
                         "eraser_honey", "eraser_volcano", "eraser_reciever"};
    // Runs over All, so a mutator added there needs its id added to `ids` at the same position.
    for (size_t i = 0; i < CellMutator::All.size(); ++i) {
        EXPECT_EQ(CellMutator::All[i]->id, ids[i]);
        EXPECT_EQ(CellMutator::Find(ids[i]), CellMutator::All[i]);
    }
    EXPECT_EQ(CellMutator::Find("attach_trophy"), nullptr);
}

TEST(CellTagSetTest, ListOperations) {
    CellTagSet tags;
    CellTag* a = CellTag::Make("a");
    CellTag* b = CellTag::Make("b");
    CellTag* a2 = CellTag::Make("a");
    tags.add(a);
    tags.add(b);
    tags.add(a2);
    // Names need not be unique; the earliest tag with the name is found.
    EXPECT_EQ(tags.findByName("a"), a);
    EXPECT_EQ(tags.findByName("z"), nullptr);
    // remove() returns the index the tag had, or -1 when it is not in the set. It does not dispose
    // the tag, so the test does that itself.
    EXPECT_EQ(tags.remove(b), 1);
    EXPECT_EQ(tags.remove(b), -1);
    b->dispose();
    EXPECT_EQ(tags.count(), 2);
    EXPECT_EQ(&tags.getAt(1), a2);
    for (int32_t index : {-1, 2}) {
        try {
            tags.getAt(index);
            ADD_FAILURE() << "no error";
        } catch (const kestrel::RangeError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "tag index " + std::to_string(index) + " is out of bounds (2 tags)");
        }
    }
}

// Errors raised inside a cell keep their class, code and message; the position is a field of
// its own, read through CellErrorPosition::Of, and the logged form shows it at the end.
TEST(CellReadScopeTest, ErrorsCarryTheCellBesideTheirMessage) {
    CellTagSet none;
    JsonRead egg(R"({"chip":{"id":"egg","level":1}})");
    struct Case {
        const char* name;
        int32_t row, column;
        std::function<void()> raise;
        const char* message;
        const char* logged;
    };
    const Case cases[] = {
        {"data error", 3, -4, [] { throw LevelDataError("missing_chip_data", "no data"); },
         "no data", "LevelDataError missing_chip_data: no data (cell (3,-4))"},
        {"parse error", 0, 1, [] { throw LevelParseError("invalid_subchip_id", "bad"); }, "bad",
         "LevelParseError invalid_subchip_id: bad (cell (0,1))"},
        {"range error of a tag index", 2, 2, [&] { none.getAt(0); },
         "tag index 0 is out of bounds (0 tags)",
         "RangeError: tag index 0 is out of bounds (0 tags) (cell (2,2))"},
        {"plain error of a kind", -1, 7, [] { throw kestrel::Error("invalid cage level 6"); },
         "invalid cage level 6", "Error: invalid cage level 6 (cell (-1,7))"},
        {"kind reader of a real record", 5, 6,
         [&] {
             // A failing ASSERT_TRUE returns from the lambda, which therefore has to return void.
             // The egg has no container data, so Read() throws; dispose() is there to release the
             // chip should the read succeed after all.
             ASSERT_TRUE(egg.reader.beginReadObject("chip"));
             ChipTemplate::Read(egg.reader)->dispose();
         },
         "chip 'egg' has no container data",
         "LevelDataError missing_chip_data: chip 'egg' has no container data (cell (5,6))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CellReadScope::Run(c.row, c.column, c.raise);
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            // what() stays the message alone, while toString() puts the class in front, then the
            // code if the error has one, and the cell at the end.
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.toString(), c.logged);
            EXPECT_EQ(CellErrorPosition::Of(e), (CellPosition{c.row, c.column}));
        }
    }

    // The classes callers catch stay the same.
    EXPECT_THROW(CellReadScope::Run(0, 0, [&] { none.getAt(0); }), kestrel::RangeError);
    EXPECT_THROW(CellReadScope::Run(0, 0, [] { throw LevelParseError("c", "m"); }),
                 LevelParseError);
    try {
        CellReadScope::Run(4, 4, [] { throw LevelDataError("c", "m"); });
    } catch (const LevelDataError& e) {
        EXPECT_EQ(e.cell(), (CellPosition{4, 4}));
    }
    // Errors raised outside a cell name none.
    EXPECT_EQ(CellErrorPosition::Of(LevelDataError("c", "m")), std::nullopt);
    // An exception from outside the kestrel classes can be asked too and has no position.
    EXPECT_EQ(CellErrorPosition::Of(std::runtime_error("m")), std::nullopt);

    int32_t ran = 0;
    CellReadScope::Run(0, 0, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace match3

TEST(CellColorWeightTest, DamagedWeightListFailsWithoutLeavingARecord) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    match3::CellColorWeight* w = match3::CellColorWeight::Make();
    // The values are in the archive once store() returns, so the record can be released before
    // finalize().
    w->store(store);
    w->addRef();
    w->removeRef();
    store.finalize();
    // Point the root's only member (the list "w") past the end of the data.
    const int32_t header = buffer.intAt(4);
    // The place to patch is worked out from a value in the stored data, so this has to follow
    // finalize().
    buffer.putInt(static_cast<size_t>(4 + header + 2 + 3), 0x7fffff00);
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(buffer);
    EXPECT_THROW(match3::CellColorWeight::Read(read), kestrel::Error);
}
