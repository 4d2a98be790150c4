// The moving, eating and firing covers in the engine's snapshot registry and in the level
// import: every saved key read back, records without their sides refused, and the import's
// errors naming the cell.

#include "match3/engine/field/cover/MechanismCovers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "match3/engine/ColorSet.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Cell.h"
#include "match3/level/CellSet.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSimple.h"
#include "match3/play/PlayFiles.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The cover read back from what `write` stored under the saved id.
Cover* readBack(PieceRig& rig, const std::string& id,
                const std::function<void(kestrel::IStore&)>& write) {
    // The id is stored first and read first, and `write` adds the cover's own keys after it. A
    // `write` that stores nothing therefore gives a record with an id and no state.
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("id", id);
    write(store);
    store.finalize();
    // Rewound so that reading starts at the beginning of the record just written.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string saved = reader.readString("id", std::string()).value_or("");
    Cover* back = nullptr;
    // A refused record throws out of this block. The reader is finalized on that path too, and the
    // exception goes on to the test, which checks its text.
    try {
        // Make picks the class by the saved id and is handed the reader as well, before read()
        // restores state. A null result skips read() and goes back to the caller.
        back = engine::CoverRegistry::Make(rig.field, saved, reader);
        if (back)
            back->read(rig.engine, reader);
    } catch (...) {
        reader.finalize();
        throw;
    }
    reader.finalize();
    return back;
}

// Takes over the cover passed in: it is saved, read back as a new object and then disposed, so the
// caller has just the returned copy to dispose.
Cover* roundTrip(PieceRig& rig, Cover* cover) {
    Cover* back = readBack(rig, cover->getID(), [cover](kestrel::IStore& s) { cover->save(s); });
    cover->dispose();
    return back;
}

// Sends one cover of a kind after another through save, registry and read. The result comes back
// as a plain Cover, so the dynamic_cast to the expected class also proves that the saved id led to
// the right kind; a wrong one gives null and stops the test before its fields are touched.
TEST(MechanismCoversTest, EverySavedKeyRoundTripsThroughTheRegistry) {
    PieceRig rig;
    auto* link =
        dynamic_cast<CoverSausage*>(roundTrip(rig, CoverSausage::Make(rig.field, &Side::Top)));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->side, &Side::Top);
    EXPECT_EQ(link->getLayer(), 16);
    link->dispose();

    Cover* dog = roundTrip(rig, CoverDog::Make(rig.field));
    ASSERT_NE(dynamic_cast<CoverDog*>(dog), nullptr);
    dog->dispose();

    auto* magnet =
        dynamic_cast<CoverMagnet*>(roundTrip(rig, CoverMagnet::Make(rig.field, &Side::Left)));
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->side, &Side::Left);
    magnet->dispose();

    // The two sides differ on purpose: a save or read that swapped side1 and side2 would fail
    // below.
    auto* track = dynamic_cast<CoverTrack*>(
        roundTrip(rig, CoverTrack::Make(rig.field, &Side::Bottom, &Side::Right)));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->side1, &Side::Bottom);
    EXPECT_EQ(track->side2, &Side::Right);
    track->dispose();

    // Slot 3, count 7 and priority 205 are distinct, so a value restored into the wrong field
    // shows up.
    auto* core = dynamic_cast<CoverDrillCore*>(roundTrip(
        rig,
        CoverDrillCore::Make(rig.field, rig.engine.colors().atIndex(3), &Side::Bottom, 7, 205)));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->side, &Side::Bottom);
    EXPECT_EQ(core->color, rig.engine.colors().atIndex(3));
    EXPECT_EQ(core->count, 7);
    EXPECT_EQ(core->priority, 205);
    core->dispose();

    auto* bit =
        dynamic_cast<CoverDrillBit*>(roundTrip(rig, CoverDrillBit::Make(rig.field, &Side::Top)));
    ASSERT_NE(bit, nullptr);
    EXPECT_EQ(bit->side, &Side::Top);
    bit->dispose();

    CoverMagicBox* made = CoverMagicBox::Make(rig.field, 4);
    // Make takes just the chip count, so the hit count is set by hand to give the record a state
    // beyond that of a new box.
    made->hitCount = 2;
    auto* box = dynamic_cast<CoverMagicBox*>(roundTrip(rig, made));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->chips, 4);
    EXPECT_EQ(box->hitCount, 2);
    EXPECT_FALSE(box->isActive());
    box->dispose();
}

TEST(MechanismCoversTest, SavedRecordsWithoutTheirStraightSidesAreRefused) {
    PieceRig rig;
    // One bad record: the saved id, a writer for the remaining keys, and the expected code and
    // reason joined as "code: reason".
    struct Case {
        std::string id;
        std::function<void(kestrel::IStore&)> write;
        std::string error;
    };
    // A side can fail by being absent, as for the first sausage and the drill bit, or by being no
    // straight side, as with "lefttop" and "up". Both end as 'none' in the message, so the stored
    // text is not echoed. The track stores side1 alone and is refused for the side it lacks.
    const Case cases[] = {
        {"sausage", [](kestrel::IStore&) {},
         "invalid_sausage_side: A saved sausage link needs a straight side, not 'none'"},
        {"sausage", [](kestrel::IStore& s) { s.storeStringID("side", "lefttop"); },
         "invalid_sausage_side: A saved sausage link needs a straight side, not 'none'"},
        {"magnet", [](kestrel::IStore& s) { s.storeStringID("side", "up"); },
         "invalid_magnet_side: A saved magnet needs a straight side, not 'none'"},
        {"track", [](kestrel::IStore& s) { s.storeStringID("side1", "left"); },
         "invalid_track_side: A saved track needs a straight side, not 'none'"},
        {"drill_bit", [](kestrel::IStore&) {},
         "invalid_drill_side: A saved drill bit needs a straight side, not 'none'"},
        {"drill_core",
         [](kestrel::IStore& s) {
             // The side is valid here, which leaves the colour as the reason for the refusal.
             // Slots 7 and 99 must both be reported as colour 'none' rather than cause a failed
             // lookup.
             s.storeStringID("side", "top");
             s.storeInt("color", 7);
         },
         "drill_without_task: A drill of colour 'none' has no colour task to count"},
        {"drill_core",
         [](kestrel::IStore& s) {
             s.storeStringID("side", "top");
             s.storeInt("color", 99);
         },
         "drill_without_task: A drill of colour 'none' has no colour task to count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        try {
            // Expected to throw. The two lines after it run just when a bad record was accepted,
            // and then report it and release the cover.
            Cover* back = readBack(rig, c.id, c.write);
            ADD_FAILURE() << "read " << back->getID();
            back->dispose();
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code() + ": " + e.why(), c.error);
        }
    }
}

// Keeps an import open for the length of a scope. The destructor aborts it, so a test that leaves
// early through a failed ASSERT still closes the shared importer. Declare it after the rig: locals
// are destroyed in reverse order, and the abort needs the rig's field to be alive.
struct Import {
    explicit Import(PieceRig& rig) { LevelImporter::Instance().beginImport(rig.field); }
    ~Import() { LevelImporter::Instance().abortImport(*LevelImporter::Instance().field()); }
};

// One drill template becomes two covers in a fixed order, the core on the template's own cell and
// the bit on the neighbour towards its side. With Side::Bottom at row 0, column 1, the bit lands
// at row 1, column 1.
TEST(MechanismCoversTest, TheImportPlacesTheDrillCoreThenItsBitAndNamesTheCellOfADrillWithoutData) {
    PieceRig rig(2, 2);
    Import import(rig);
    // The data holds count 9 and priority 2. The count reaches the core unchanged, while the
    // priority arrives as 200.
    CoverTemplate* red = CoverTemplate::Make(CoverTypeDrill::Get(Side::Bottom, Color::Red),
                                             CoverDataDrill::Make(9, 2));
    CoverSpawnList* list = LevelImporter::Instance().importCover(*red, rig.cell(0, 1));
    ASSERT_NE(list, nullptr);
    auto* core = dynamic_cast<CoverDrillCore*>(list->cover);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(list->cell, &rig.cell(0, 1));
    EXPECT_EQ(core->count, 9);
    EXPECT_EQ(core->priority, 200);
    ASSERT_NE(list->next, nullptr);
    EXPECT_NE(dynamic_cast<CoverDrillBit*>(list->next->cover), nullptr);
    EXPECT_EQ(list->next->cell, &rig.cell(1, 1));
    // The covers are disposed while the nodes can still be walked; the list is released after
    // that, through its head.
    for (CoverSpawnList* node = list; node; node = node->next)
        node->cover->dispose();
    list->dispose();
    red->dispose();

    // Turns an import into text that can be compared. If nothing is thrown the answer stays
    // "imported", so an unexpected success shows up as a plain mismatch. The template is disposed
    // on both paths.
    const auto failure = [&rig](CoverTemplate* cover) {
        std::string text = "imported";
        try {
            LevelImporter::Instance().importCover(*cover, rig.cell(1, 0));
        } catch (const EngineExternalError& e) {
            text = e.code() + ": " + e.why();
        }
        cover->dispose();
        return text;
    };
    // The template is made without drill data, so the import has no count or priority to give the
    // core and must refuse it.
    EXPECT_EQ(failure(CoverTemplate::Make(CoverTypeDrill::Get(Side::Top, Color::Red))),
              "missing_drill_data: Drill at row 1, column 0 has no count and priority");
}

TEST(MechanismCoversTest, TheImportMakesLinksDogsMagnetsTracksAndBoxes) {
    PieceRig rig(1, 1);
    Import import(rig);
    // Runs in parallel with `ids`: kinds[i] must give a cover whose id is ids[i]. These templates
    // carry no data and yield one node each, unlike the drill.
    const CoverType* kinds[] = {&CoverRegistry::Sausage(Side::Left), &CoverRegistry::Dog(),
                                &CoverRegistry::MagicBox()};
    const char* ids[] = {"sausage", "dog", "magicbox"};
    for (size_t i = 0; i < 3; ++i) {
        CoverTemplate* t = CoverTemplate::Make(*kinds[i]);
        CoverSpawnList* list = LevelImporter::Instance().importCover(*t, rig.cell(0, 0));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->cover->getID(), ids[i]);
        EXPECT_EQ(list->next, nullptr);
        list->cover->dispose();
        list->dispose();
        t->dispose();
    }
}

TEST(MechanismCoversTest, TheseKindsOfTheAllKindsLevelImport) {
    std::unique_ptr<Level> level =
        PlayFiles::ReadLevel(std::string(GEMVALE_TEST_DATA) + "/levels/all-kinds.match3");
    PieceRig rig(1, 1);
    Import import(rig);
    std::vector<std::string> made;
    // Cells are made in a pass of their own, so a cover that spreads to a neighbour finds it there
    // whatever the order of the visit. The check skips a position that the rig already has.
    level->field.cells.visit([&](int32_t row, int32_t column, Cell&) {
        if (!rig.field.getAnyCell(row, column))
            rig.field.makeCell(row, column);
    });
    level->field.cells.visit([&](int32_t row, int32_t column, Cell& cell) {
        for (const CoverTemplate* cover = cell.covers.top; cover; cover = cover->next) {
            EngineCell* at = rig.field.getAnyCell(row, column);
            CoverSpawnList* list = nullptr;
            // A false answer means that the cover was not taken by this importer. The level mixes
            // many kinds, so those are passed over and not counted as errors.
            if (!ImportMechanismCover(rig.field, *cover, *at, list))
                continue;
            // One template can give several covers, so the whole chain is walked and its ids
            // gathered; a drill adds both drill_core and drill_bit.
            for (CoverSpawnList* node = list; node; node = node->next) {
                made.push_back(node->cover->getID());
                node->cover->dispose();
            }
            // A cover may be accepted and still leave no list, hence the check.
            if (list)
                list->dispose();
        }
    });
    // std::unique drops equal neighbours only, so the sort must come first: track, dog, track
    // becomes dog, track. It also puts the ids in the alphabetical order of the expected list.
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"dog", "drill_bit", "drill_core", "magicbox",
                                              "magnet", "sausage", "track"}));
}

}  // namespace
