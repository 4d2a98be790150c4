/*
 * Tests jewel boxes, which are built from four or nine pieces that act as one. The piece at offset
 * (0,0) is the main one: it keeps the count and the next colour, hits on the other pieces lower
 * its count, and its colour changes are passed on to them. The colours rotate through the slots
 * the field generates, so most tests set these before building a box, as the next colour is chosen
 * when the main piece enters its cell. The last tests cover the snapshot keys and the import from
 * level data.
 */
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/support/CoverRoundTrip.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// The level generates only these slots.
void generate(PieceRig& rig, std::initializer_list<int32_t> slots) {
    ColorGenerator& generation = rig.field.colorSet().generation;
    // Clearing first keeps the field's own colours out of the rotation. With an empty list no slot
    // is left, so a box finds no next colour.
    generation.clear();
    for (int32_t slot : slots)
        generation.addWeight(slot, 1);
}

EngineColor* slot(PieceRig& rig, int32_t i) {
    return rig.field.colorSet().atIndex(i);
}

CoverJewelBoxPiece* box(PieceRig& rig, int32_t type, int32_t row, int32_t column, int32_t count,
                        int32_t colorSlot) {
    // A large box spans offsets -1 to 1 around its main piece, and a small one 0 to 1 with the
    // main piece at the top left. A large box at (1,1) thus fills rows and columns 0 to 2, and the
    // whole span has to lie on the field.
    const int32_t lo = type == CoverJewelBoxPiece::LARGE ? -1 : 0;
    CoverJewelBoxPiece* main = nullptr;
    for (int32_t dr = lo; dr <= 1; ++dr) {
        for (int32_t dc = lo; dc <= 1; ++dc) {
            CoverJewelBoxPiece* piece =
                CoverJewelBoxPiece::Make(rig.field, type, dr, dc, count, slot(rig, colorSlot));
            rig.cell(row + dr, column + dc).putCover(rig.field, piece);
            if (dr == 0 && dc == 0)
                main = piece;
        }
    }
    return main;
}

TEST(CoverJewelBoxPieceTest, TheColoursGoRoundAToBToCToAOnceAToggle) {
    PieceRig rig(2, 2);
    generate(rig, {0, 2, 4});
    CoverJewelBoxPiece* main = box(rig, CoverJewelBoxPiece::SMALL, 0, 0, 3, 0);
    EXPECT_EQ(main->nextColor(), slot(rig, 2)) << "announced when it entered its cell";
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < 3; ++i) {
        main->toggleColor(rig.field);
        seen.push_back(main->color->index);
        // Checks after every toggle that all four pieces have taken the main piece's new colour.
        for (int32_t r = 0; r < 2; ++r) {
            for (int32_t c = 0; c < 2; ++c) {
                EXPECT_EQ(static_cast<CoverJewelBoxPiece*>(rig.cell(r, c).covers.top)->color,
                          main->color);
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 4, 0}));
    EXPECT_EQ(main->nextColor(), slot(rig, 2));
    // One event per toggle names the main piece, and none is sent for the other three.
    EXPECT_EQ(rig.transcript(), (Lines{"211 onCoverJewelRecolor(CoverJewelBoxPiece#1, color:2)",
                                       "211 onCoverJewelRecolor(CoverJewelBoxPiece#1, color:4)",
                                       "211 onCoverJewelRecolor(CoverJewelBoxPiece#1, color:0)"}));
    // Toggling any other piece has to do nothing, or a pass over all cells would move the colour
    // on several times.
    rig.cell(1, 1).covers.top->toggleColor(rig.field);
    EXPECT_EQ(main->color->index, 0) << "only the main piece toggles";
}

TEST(CoverJewelBoxPieceTest, ABoxWithNoNextColourKeepsItsColour) {
    PieceRig rig(2, 2);
    generate(rig, {});
    CoverJewelBoxPiece* main = box(rig, CoverJewelBoxPiece::SMALL, 0, 0, 3, 1);
    EXPECT_EQ(main->nextColor(), nullptr);
    main->toggleColor(rig.field);
    EXPECT_EQ(main->color, slot(rig, 1));
    EXPECT_TRUE(rig.transcript().empty());
}

TEST(CoverJewelBoxPieceTest, OnlyItsColourReachesItFromBesideAndEveryHitTakesOneLevel) {
    PieceRig rig(3, 3);
    generate(rig, {0, 1});
    CoverJewelBoxPiece* main = box(rig, CoverJewelBoxPiece::LARGE, 1, 1, 3, 1);
    EXPECT_TRUE(main->willRespondToNearMatch(rig.field, slot(rig, 1)));
    EXPECT_FALSE(main->willRespondToNearMatch(rig.field, slot(rig, 0)));
    EXPECT_FALSE(main->canSeeThrough(rig.field));
    // The splash carries the colour of slot 0 while the box has slot 1, so the hit is refused and
    // the count stays at 3.
    HitSource* splash = HitSource::Make(HitSource::ID_SUPERCHARGE_SPLASH, slot(rig, 0)->colorMask,
                                        1, 0, &rig.cell(0, 0));
    EXPECT_FALSE(rig.field.doSingleCellHit(&rig.cell(0, 0), splash));
    splash->dispose();
    EXPECT_EQ(main->count, 3);
    // The two hits reach different pieces but share tag 2, so the box loses one level and not two.
    rig.hit(0, 0, HitSource::ID_DEBUG, 2);
    rig.hit(2, 2, HitSource::ID_DEBUG, 2);
    EXPECT_EQ(main->count, 2) << "one tag, one level";
    // Tags 3 and 4 are new, so the count goes from 2 to 1 to 0 and the box is destroyed.
    rig.hit(2, 0, HitSource::ID_DEBUG, 3);
    rig.hit(1, 2, HitSource::ID_DEBUG, 4);
    const std::string decay = std::to_string(rig.constants.JewelBoxDestroyTime);
    Lines expected;
    for (int32_t i = 0; i < 3; ++i) {
        expected.push_back("210 onCoverJewelLevelDestroyed(CoverJewelBoxPiece#1)");
        expected.push_back("goal cover_layer_destroyed jewel");
    }
    // All nine pieces go together. The clock is still at 0, so their decay time is simply
    // JewelBoxDestroyTime.
    for (int32_t i = 1; i <= 9; ++i)
        expected.push_back("58 onCoverDestroyed(Cover#" + std::to_string(i) + ", " + decay + ")");
    EXPECT_EQ(rig.transcript(), expected) << "no cover_destroyed goal event";
}

TEST(CoverJewelBoxPieceTest, ASeparateMultihitTakesALevelPerPieceItReachesUntaggedAndTagsOneMore) {
    PieceRig rig(3, 3);
    generate(rig, {0, 1});
    CoverJewelBoxPiece* main = box(rig, CoverJewelBoxPiece::LARGE, 1, 1, 9, 0);
    // The first four pieces take the count from 9 to 5 and the main piece takes it to 4. (1,2) is
    // already tagged and takes nothing, and the last row brings it down to 1.
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c)
            rig.hit(r, c, HitSource::ID_DEBUG, 5, HitSource::FLAG_SEPARATE_MULTIHIT);
    }
    EXPECT_EQ(main->count, 1) << "the main piece's level tagged (1,2) before the hit reached it";
}

// Writes the cover as the snapshot does, reads it back through the registry, and puts it into
// the cell the way the loader does.
TEST(CoverJewelBoxPieceTest, SnapshotKeysRoundTripAndAMainPieceReadWithoutNextColourChoosesOne) {
    PieceRig rig(1, 2);
    generate(rig, {0, 3, 5});
    CoverJewelBoxPiece* main = CoverJewelBoxPiece::Make(rig.field, 1, 0, 0, 7, slot(rig, 3));
    // Entering the cell makes the main piece choose slot 5, the one after 3 in the rotation, so
    // the snapshot has a next colour to store.
    rig.cell(0, 0).putCover(rig.field, main);
    std::string keys;
    auto* back = dynamic_cast<CoverJewelBoxPiece*>(CoverRoundTrip(rig, *main, &keys));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(keys,
              "{\n\t\"type\":1,\n\t\"drow\":0,\n\t\"dcol\":0,\n\t\"count\":7,\n\t\"color\":3,\n"
              "\t\"nextColor\":5\n}");
    EXPECT_EQ(back->nextColor(), slot(rig, 5));
    EXPECT_EQ(back->color, slot(rig, 3));
    EXPECT_EQ(back->count, 7);
    back->dispose();
    // This piece has offset (1,1) and is not the main one. It has no next colour, which is written
    // as -1 and read back as null.
    CoverJewelBoxPiece* other = CoverJewelBoxPiece::Make(rig.field, 0, 1, 1, 2, slot(rig, 0));
    auto* otherBack = dynamic_cast<CoverJewelBoxPiece*>(CoverRoundTrip(rig, *other, &keys));
    ASSERT_NE(otherBack, nullptr);
    EXPECT_NE(keys.find("\"nextColor\":-1"), std::string::npos);
    EXPECT_EQ(otherBack->nextColor(), nullptr);
    EXPECT_EQ(otherBack->pieceRow, 1);
    otherBack->dispose();
    other->dispose();
    // A main piece that never entered a cell has no next colour yet, so it is also written as -1.
    CoverJewelBoxPiece* fresh = CoverJewelBoxPiece::Make(rig.field, 0, 0, 0, 2, slot(rig, 0));
    auto* freshBack = dynamic_cast<CoverJewelBoxPiece*>(CoverRoundTrip(rig, *fresh, &keys));
    fresh->dispose();
    EXPECT_EQ(freshBack->nextColor(), nullptr);
    // Putting the piece into a cell makes up for the missing value: from slot 0 the rotation leads
    // to slot 3.
    rig.cell(0, 1).putCover(rig.field, freshBack);
    EXPECT_EQ(freshBack->nextColor(), slot(rig, 3));
}

// Writes each imported piece as offset, cell, count and colour slot, so a whole box can be
// compared as one string.
std::string imported(PieceRig& rig, const CoverType& type, int32_t row, int32_t column) {
    CoverTemplate* cover = CoverTemplate::Make(type);
    LevelImporter& importer = LevelImporter::Instance();
    importer.beginImport(rig.field);
    CoverSpawnList* list = importer.importCover(*cover, rig.cell(row, column));
    importer.endImport();
    cover->dispose();
    std::string out;
    for (CoverSpawnList* node = list; node; node = node->next) {
        auto* piece = static_cast<CoverJewelBoxPiece*>(node->cover);
        out += std::to_string(piece->pieceRow) + std::to_string(piece->pieceCol) + "@" +
               std::to_string(node->cell->row) + std::to_string(node->cell->column) + ":" +
               std::to_string(piece->count) + std::to_string(piece->color->index) + " ";
        // The pieces were never put into a cell, so they are disposed of one by one here. The list
        // nodes stay valid until the loop is over and are released from the head afterwards.
        piece->dispose();
    }
    // An import that makes no pieces returns a null list, and the text stays empty.
    if (list)
        list->dispose();
    return out;
}

TEST(CoverJewelBoxPieceTest, ImportMakesNineOrFourPiecesOrNone) {
    PieceRig rig(3, 3);
    // The first entry reads as offset (1,1) in cell (2,2) with count 4 and slot 2. The list runs
    // from the last offset back to the first, so the main piece of a small box comes at the end.
    EXPECT_EQ(imported(rig, CoverRegistry::JewelSmall(Color::Green, 4), 1, 1),
              "11@22:42 10@21:42 01@12:42 00@11:42 ");
    EXPECT_EQ(imported(rig, CoverRegistry::Jewel(Color::Red, 2), 1, 1),
              "11@22:24 10@21:24 1-1@20:24 01@12:24 00@11:24 0-1@10:24 -11@02:24 -10@01:24 "
              "-1-1@00:24 ");
    // A large box at (0,1) would need row -1, and the small one below at (2,2) would need row 3. A
    // box that does not fit gives no pieces at all, not a partial box.
    EXPECT_EQ(imported(rig, CoverRegistry::Jewel(Color::Red, 2), 0, 1), "");
    EXPECT_EQ(imported(rig, CoverRegistry::JewelSmall(Color::Red, 2), 2, 2), "");
}

}  // namespace
