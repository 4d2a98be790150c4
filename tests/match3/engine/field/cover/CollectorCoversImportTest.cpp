/*
 * Runs level cover templates through the level importer and checks which engine covers come out,
 * on which cells and with what values. Importer brackets each test with beginImport and
 * abortImport, and its place method puts the covers it gets back on the rig's board, where the
 * tests read them from the cell's top. Warnings listens to the shared log for templates that are
 * left out. The last test walks a level read from disk instead, counting the imported covers and
 * disposing them without placing them.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "log/Logger.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeNest.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/play/PlayFiles.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Imports one template at the cell inside an import bracket and puts its pieces in list
// order; the template is released afterwards.
struct Importer {
    // Held by reference, so the rig must outlive the Importer. Each test declares the rig first,
    // which makes it the last of the two to be destroyed.
    PieceRig& rig;
    explicit Importer(PieceRig& rig) : rig(rig) {
        LevelImporter::Instance().beginImport(rig.field);
    }
    // Runs on each way out of a test, including the early return of a failed ASSERT, so the
    // importer singleton does not carry an open import into the next test.
    ~Importer() { LevelImporter::Instance().abortImport(rig.field); }
    void place(const CoverType& kind, int32_t row, int32_t column, CoverData* data = nullptr) {
        CoverTemplate* cover = CoverTemplate::Make(kind, data);
        try {
            CoverSpawnList* list =
                LevelImporter::Instance().importCover(*cover, rig.cell(row, column));
            // One template can yield several covers on different cells, so each goes to the cell
            // its node names, not to the row and column passed in. An empty list is allowed and
            // places nothing.
            for (CoverSpawnList* node = list; node; node = node->next)
                node->cell->putCover(rig.field, node->cover);
            if (list)
                list->dispose();
        } catch (...) {
            // importCover may throw; the template is released on this path too before the error
            // goes on to the test.
            cover->dispose();
            throw;
        }
        cover->dispose();
    }
};

// The mask here is 2, binary 10. Bit 0 is clear, so the first half has status 0; bit 1 is set, so
// the second half has status 1. Vertical puts the second half one row down, from (0, 1) to (1, 1).
TEST(CollectorCoversImportTest, ANestPutsItsFirstHalfAtItsCellAndItsSecondAlongItsDirection) {
    PieceRig rig(2, 2);
    Importer import(rig);
    import.place(CoverTypeNest::Get(Direction::Vertical, 2), 0, 1);
    auto* first = dynamic_cast<CoverNestPiece*>(rig.cell(0, 1).covers.top);
    auto* second = dynamic_cast<CoverNestPiece*>(rig.cell(1, 1).covers.top);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->piece, CoverNestPiece::PIECE_FIRST);
    EXPECT_EQ(first->status, 0) << "bit 0 of the mask";
    EXPECT_EQ(second->piece, CoverNestPiece::PIECE_SECOND);
    EXPECT_EQ(second->status, 1) << "bit 1 of the mask";
    // The halves find each other through the field, so both must already be on their cells when
    // these lookups run.
    EXPECT_EQ(first->getOtherPiece(rig.field), second);
    EXPECT_EQ(second->getMainPiece(rig.field), first);
    EXPECT_NO_THROW(CoverNestPiece::CheckPartners(rig.field));
}

// Keeps the templates of the warnings logged while it lives.
struct Warnings : kestrel::ILogHandler {
    // The log keeps a pointer to this object, so the destructor has to take it out again before
    // the object goes away.
    Warnings() { kestrel::Log.addHandler(this); }
    ~Warnings() override { kestrel::Log.removeHandler(this); }
    bool willAccept(const kestrel::LogLevel& level) override {
        return level == kestrel::LogLevel::WARNING;
    }
    void log(const kestrel::LogLevel&, std::string_view sender, std::string_view tmpl,
             const kestrel::Value&) override {
        // Stores the text with its placeholders unfilled and ignores the values, so expected lines
        // contain $(cell) literally. The views are copied because they need not outlive the call.
        lines.push_back(std::string(sender) + ": " + std::string(tmpl));
    }
    std::vector<std::string> lines;
};

// From (1, 1) on a 2 by 2 board, a horizontal nest needs (1, 2), which does not exist. The
// importer then drops the whole nest instead of leaving a half whose partner lookup would fail.
TEST(CollectorCoversImportTest, ANestWithoutACellForItsSecondHalfIsLeftOutWithAWarning) {
    PieceRig rig(2, 2);
    Importer import(rig);
    Warnings warnings;
    import.place(CoverTypeNest::Get(Direction::Horizontal, 3), 1, 1);
    EXPECT_EQ(rig.cell(1, 1).covers.top, nullptr) << "no half without its partner";
    // Comparing the whole list also proves that nothing else was logged as a warning during the
    // import.
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{
                  "level-loader: Nest at $(cell) left out: no cell for its second half at "
                  "$(second)"}));
}

TEST(CollectorCoversImportTest, ChestsBanksAndJamReceiversBecomeTheirCovers) {
    PieceRig rig(1, 4);
    Importer import(rig);
    import.place(CoverRegistry::Chest(), 0, 0);
    import.place(CoverRegistry::Bank(), 0, 1, CoverDataBank::Make(4));
    import.place(CoverRegistry::Bank(), 0, 2);
    import.place(CoverRegistry::RecieverJam(), 0, 3);
    EXPECT_NE(dynamic_cast<CoverChest*>(rig.cell(0, 0).covers.top), nullptr);
    auto* bank = dynamic_cast<CoverBank*>(rig.cell(0, 1).covers.top);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->level, 4);
    auto* empty = dynamic_cast<CoverBank*>(rig.cell(0, 2).covers.top);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->level, 0) << "a bank without its data record";
    auto* receiver = dynamic_cast<CoverReciever*>(rig.cell(0, 3).covers.top);
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->type, CoverReciever::TYPE_JAM);
}

TEST(CollectorCoversImportTest, TheEnergycubeReceiverImportsWithItsType) {
    PieceRig rig;
    Importer import(rig);
    import.place(CoverRegistry::RecieverEnergycube(), 0, 2);
    auto* receiver = dynamic_cast<CoverReciever*>(rig.cell(0, 2).covers.top);
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->type, CoverReciever::TYPE_ENERGYCUBE);
}

// The all-kinds level's nests, chests, banks and jam receiver import on a board of its cells,
// and both its padlocks (the first asks for the jam flow goal).
TEST(CollectorCoversImportTest, TheAllKindsLevelsPiecesOfTheseKindsImport) {
    std::unique_ptr<Level> level =
        PlayFiles::ReadLevel(std::string(GEMVALE_TEST_DATA) + "/levels/all-kinds.match3");
    PieceRig rig(1, 1);
    level->field.cells.visit([&](int32_t row, int32_t column, Cell& cell) {
        // The one-cell rig already owns (0, 0), so that cell must not be made twice. This pass
        // finishes before any import because a nest's second half may lie on a cell that is
        // visited later than its first.
        if (cell.type != &CellType::Blocked && !rig.field.getAnyCell(row, column))
            rig.field.makeCell(row, column);
    });
    Importer import(rig);
    int32_t placed = 0;
    level->field.cells.visit([&](int32_t row, int32_t column, Cell& cell) {
        for (const CoverTemplate* cover = cell.covers.top; cover; cover = cover->next) {
            const std::string& id = cover->type->id();
            if (id != "nest" && id != "chest" && id != "bank" && id != "jam_reciever")
                continue;
            // The template belongs to the level here, so only the returned list and its covers are
            // released, unlike in Importer::place.
            CoverSpawnList* list =
                LevelImporter::Instance().importCover(*cover, rig.cell(row, column));
            for (CoverSpawnList* node = list; node; node = node->next) {
                // The covers are never put on a cell, so no board will release them; the count is
                // all the test needs.
                node->cover->dispose();
                ++placed;
            }
            if (list)
                list->dispose();
        }
    });
    // The sum is 2 + 0 for the two nests, then 1 each for the chest, the bank and the receiver.
    EXPECT_EQ(placed, 5) << "one nest of two halves (the other lacks its cell), a chest, a bank "
                            "and a jam receiver";
    const std::vector<Padlock*>& padlocks = level->field.padlocks.padlocks;
    // Has to be an ASSERT, since the lines below index both entries.
    ASSERT_EQ(padlocks.size(), 2u);
    // Nothing is compared: the check is that both conversions return without throwing.
    delete EnginePadlock::FromLevel(*padlocks[1]);
    delete EnginePadlock::FromLevel(*padlocks[0]);
}

}  // namespace
