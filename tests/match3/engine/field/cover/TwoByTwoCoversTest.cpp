/*
 * Checks the four covers that fill a two-by-two block of cells: ducks, cage, bush and blooplets. A
 * helper for each kind builds the block with its count in piece 0 and zero in the other pieces, so
 * a hit elsewhere has to find its way to that main piece. Tests send tagged hits through a rig and
 * compare the recorded listener calls and goal events as text, in order. Piece p sits at row p % 2
 * and column p / 2 of the block, so piece 1 lies below the main piece and piece 2 to its right.
 */
#include "match3/engine/field/cover/TwoByTwoCovers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/engine/field/cover/BlockCoverKinds.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/CoverRoundTrip.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlooplet.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeCage.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// Returns the main piece, so a test can read the count of the whole block from it. The row and
// column name the block's top left cell.
CoverDucksPiece* ducks(PieceRig& rig, int32_t n, int32_t row = 0, int32_t column = 0) {
    return rig.block<CoverDucksPiece>(row, column, [&](int32_t p) {
        // The maximum comes before the current count in this call. Passing n for both makes a full
        // pond.
        return CoverDucksPiece::Make(rig.field, p, p == 0 ? n : 0, p == 0 ? n : 0);
    });
}
CoverCagePiece* cage(PieceRig& rig, int32_t level, int32_t row = 0, int32_t column = 0) {
    return rig.block<CoverCagePiece>(row, column, [&](int32_t p) {
        return CoverCagePiece::Make(rig.field, p, p == 0 ? level : 0);
    });
}
CoverBushPiece* bush(PieceRig& rig, int32_t level, int32_t row = 0, int32_t column = 0) {
    return rig.block<CoverBushPiece>(row, column, [&](int32_t p) {
        return CoverBushPiece::Make(rig.field, p, p == 0 ? level : 0);
    });
}
CoverBloopletPiece* blooplets(PieceRig& rig, int32_t count, int32_t row = 0, int32_t column = 0) {
    return rig.block<CoverBloopletPiece>(row, column, [&](int32_t p) {
        return CoverBloopletPiece::Make(rig.field, p, p == 0 ? count : 0);
    });
}

// Builds the four decay lines in the form that joined() gives, with a semicolon after each, so the
// two strings can be compared directly. The numbers 1 to 4 follow the order in which the recorder
// first meets the pieces.
std::string destroyedLines(const std::string& decay) {
    std::string out;
    for (int32_t i = 1; i <= 4; ++i)
        out += "58 onCoverDestroyed(Cover#" + std::to_string(i) + ", " + decay + ");";
    return out;
}

// An empty transcript gives an empty string, and the closing semicolon lets expected parts be
// added end to end without a separator.
std::string joined(const Lines& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + ";";
    return out;
}

// Each kind loses one level per tagged hit on any of its pieces, in the Part's order of
// listener call and goal events, and goes as one at zero with its kind's decay.
TEST(TwoByTwoCoversTest, EachKindTakesItsLevelsThroughTheMainPieceAndGoesAsOne) {
    // This rig is here for its constants: the table needs the decay times before the loop makes a
    // rig for each case.
    PieceRig probe;
    const EngineConstants& k = probe.constants;
    const struct {
        const char* name;
        std::function<Cover*(PieceRig&)> make;
        std::string levelLines;
        // What the last level adds between its own level lines and the four decays. It is empty
        // for ducks, which send no cover_destroyed goal event here.
        std::string lastLines;
        int32_t decay;
    } cases[] = {
        {"ducks", [](PieceRig& rig) { return ducks(rig, 2); },
         "161 onCoverDucksLevelDestroyed(CoverDucksPiece#1);goal cover_layer_destroyed ducks;", "",
         k.DucksDestroyTime},
        {"cage", [](PieceRig& rig) { return cage(rig, 2); },
         "225 onCoverCageLevelDestroyed(CoverCagePiece#1);goal cover_layer_destroyed cage;",
         "goal cover_destroyed cage;", k.CageDestroyTime},
        {"blooplet", [](PieceRig& rig) { return blooplets(rig, 2); },
         "212 onCoverBloopletLevelDestroyed(CoverBloopletPiece#1);goal cover_layer_destroyed "
         "blooplet;",
         "goal cover_destroyed blooplet;", k.BloopletDestroyTime},
    };
    for (const auto& c : cases) {
        PieceRig rig(3, 3);
        Cover* main = c.make(rig);
        EXPECT_EQ(main->getLevels(rig.field), 2) << c.name;
        // Piece 3 was made with a zero of its own, so the 2 read here must come from the main
        // piece.
        EXPECT_EQ(rig.cell(1, 1).covers.top->getLevels(rig.field), 2) << c.name;
        // Tag 1 enters through piece 3 and takes the block from 2 to 1. The same tag on piece 2
        // then does nothing, and tag 2 takes the block from 1 to 0.
        rig.hit(1, 1, HitSource::ID_DEBUG, 1);
        EXPECT_EQ(joined(rig.transcript()), c.levelLines) << c.name;
        rig.clear();
        rig.hit(0, 1, HitSource::ID_DEBUG, 1);
        EXPECT_TRUE(rig.transcript().empty()) << c.name << ": the tag reached every piece";
        rig.hit(0, 1, HitSource::ID_DEBUG, 2);
        EXPECT_EQ(joined(rig.transcript()),
                  c.levelLines + c.lastLines + destroyedLines(std::to_string(c.decay)))
            << c.name;
        for (int32_t p = 0; p < 4; ++p) {
            EXPECT_TRUE(rig.cell(p % 2, p / 2).covers.top->isDestroyed()) << c.name;
            // The clock has not moved since the rig was made, so the release time equals the bare
            // decay.
            EXPECT_EQ(rig.cell(p % 2, p / 2).releaseTimestamp, c.decay) << c.name;
        }
        // Drops the hit's lines, so that the size check below counts just what the decay itself
        // records.
        rig.clear();
        rig.runUntil(c.decay + 1);
        EXPECT_EQ(rig.cell(1, 1).covers.top, nullptr) << c.name;
        EXPECT_EQ(rig.transcript().size(), 4u) << c.name << ": four decays";
    }
}

TEST(TwoByTwoCoversTest, OneTagTakesOneLevelAndASeparateMultihitTakesOneThroughEveryPiece) {
    // Ducks fill columns 0 and 1 and the cage columns 2 and 3, so the loop below hits both blocks
    // four times with one tag.
    PieceRig rig(2, 4);
    CoverDucksPiece* pond = ducks(rig, 5);
    CoverCagePiece* box = cage(rig, 3, 0, 2);
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 4; ++c)
            rig.hit(r, c, HitSource::ID_DEBUG, 7, HitSource::FLAG_SEPARATE_MULTIHIT);
    }
    // Four pieces each took one duck: 5 - 4 = 1. Without the separate flag, one tag would have
    // left 4.
    EXPECT_EQ(pond->ducks, 1);
    EXPECT_EQ(box->level, 2) << "a cage tags the whole object whatever the flags";
    // Tag 8 comes without the flag. Its first hit takes the last duck, and the second, on another
    // piece, must leave the count at 0 instead of going below it.
    rig.hit(0, 0, HitSource::ID_DEBUG, 8);
    rig.hit(1, 1, HitSource::ID_DEBUG, 8);
    EXPECT_EQ(pond->ducks, 0);
    EXPECT_TRUE(pond->isDestroyed());
}

TEST(TwoByTwoCoversTest, TheCageIgnoresNearbyMatchesAndSplashesTheOthersAnswerThem) {
    PieceRig rig(2, 8);
    Cover* kinds[] = {ducks(rig, 1), cage(rig, 1, 0, 2), bush(rig, 1, 0, 4),
                      blooplets(rig, 1, 0, 6)};
    // Same order as kinds: ducks, cage, bush, blooplets. The cage is the one that does not
    // respond.
    const bool responds[] = {true, false, true, true};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(kinds[i]->willRespondToNearMatch(rig.field, nullptr), responds[i]) << i;
        EXPECT_EQ(kinds[i]->willRespondToSuperchargeSplash(rig.field), responds[i]) << i;
        EXPECT_TRUE(kinds[i]->isBlocker());
        EXPECT_TRUE(kinds[i]->doesBlockGum(rig.field));
        EXPECT_TRUE(kinds[i]->isSolidMultipiece());
        EXPECT_FALSE(kinds[i]->canActThrough(rig.field));
    }
}

TEST(TwoByTwoCoversTest, ABushConvertsATickAfterItsLastLevelIntoGoldenTilesAround) {
    PieceRig rig(5, 5);
    rig.field.setActiveFrame(0, 0, 3, 4);
    // The bush covers rows 1 to 2 and columns 1 to 2. One cell more on each side gives rows and
    // columns 0 to 3, which is 4 * 4 = 16 tiles.
    CoverBushPiece* main = bush(rig, 2, 1, 1);
    // Tag 1 takes the level from 2 to 1 and tag 2 from 1 to 0, which starts the conversion. Tag 3
    // arrives while that is still pending.
    rig.at(10, [&] { rig.hit(1, 1, HitSource::ID_DEBUG, 1); });
    rig.at(11, [&] { rig.hit(2, 2, HitSource::ID_DEBUG, 2); });
    rig.at(12, [&] { rig.hit(1, 2, HitSource::ID_DEBUG, 3); });
    rig.at(12, [&] {
        EXPECT_TRUE(main->converting);
        EXPECT_FALSE(main->willAcceptHit(rig.field, EngineCell::NeutralMatchHit()))
            << "refused while converting";
        EXPECT_TRUE(
            rig.cell(2, 1).covers.top->willAcceptHit(rig.field, EngineCell::NeutralMatchHit()))
            << "only the converting main piece refuses; its doHit refuses for the others";
        // The tag is new, so it can't be turned away as a repeat. The goal list below would show a
        // third layer event if this hit had counted.
        rig.hit(2, 1, HitSource::ID_DEBUG, 4);
    });
    rig.runUntil(13);
    EXPECT_EQ(rig.goals.texts(),
              (Lines{"goal cover_layer_destroyed bush", "goal cover_layer_destroyed bush"}));
    // Having no levels left is not yet being destroyed: the bush keeps its place until the
    // conversion runs, and cover_destroyed comes with that later step.
    EXPECT_FALSE(main->isDestroyed());
    rig.clear();
    rig.runUntil(14);
    EXPECT_EQ(rig.goals.texts(), (Lines{"goal cover_destroyed bush"}));
    EXPECT_TRUE(main->isDestroyed());
    int32_t golden = 0;
    for (int32_t r = 0; r < 5; ++r) {
        for (int32_t c = 0; c < 5; ++c) {
            // The cast gives null both for a cell without a tile and for a tile of another kind,
            // so one comparison covers the cells inside and outside the square.
            auto* tile = dynamic_cast<TileEngineGold*>(rig.cell(r, c).tiles.top);
            const bool inSquare = r <= 3 && c <= 3;
            EXPECT_EQ(tile != nullptr, inSquare) << r << "," << c;
            if (tile) {
                EXPECT_EQ(tile->level, 1);
                ++golden;
            }
        }
    }
    EXPECT_EQ(golden, 16) << "row 4 lies outside the active frame";
}

TEST(TwoByTwoCoversTest, ABloopletBoxGrowsBackOneBlooplet) {
    PieceRig rig(2, 6);
    // Three boxes for three outcomes: one with room to grow, one that stays at 4, and one that is
    // hit before the turn ends.
    CoverBloopletPiece* three = blooplets(rig, 3);
    CoverBloopletPiece* four = blooplets(rig, 4, 0, 2);
    CoverBloopletPiece* hit = blooplets(rig, 3, 0, 4);
    // The start of a turn arms the boxes. It has to come before the hit, because losing a blooplet
    // within the turn is what cancels the growth.
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 6; ++c)
            rig.cell(r, c).covers.onTurnBegins(rig.field);
    }
    rig.hit(0, 4, HitSource::ID_DEBUG, 1);
    // Removes the hit's lines, so the transcript checked below holds growth alone. A single line
    // then shows that the box at 4 stayed silent too.
    rig.clear();
    for (CoverBloopletPiece* box : {three, four, hit})
        box->sleep(rig.field);
    EXPECT_EQ(three->count, 4);
    EXPECT_EQ(four->count, 4);
    EXPECT_EQ(hit->count, 2) << "lost a blooplet this turn";
    EXPECT_EQ(rig.transcript(), (Lines{"213 onCoverBloopletLevelGrowth(CoverBloopletPiece#1)"}));
    // No turn has begun since the last sleep, so this call finds the box unarmed.
    three->sleep(rig.field);
    EXPECT_EQ(three->count, 4) << "once per arming";
    EXPECT_TRUE(three->isTimeSensitive(3));
    EXPECT_FALSE(three->isTimeSensitive(4));
}

TEST(TwoByTwoCoversTest, APieceWithoutItsMainPieceTakesNoHitAndHasNoLevels) {
    PieceRig rig(2, 2);
    CoverCagePiece* main = cage(rig, 2);
    // Taken out of its cell before it is disposed, so the cell keeps no pointer to it. The other
    // three pieces stay on the field without a main piece.
    main->extractFromCell(rig.field);
    main->dispose();
    Cover* piece = rig.cell(1, 1).covers.top;
    EXPECT_EQ(piece->getLevels(rig.field), 0);
    EXPECT_FALSE(rig.hit(1, 1, HitSource::ID_DEBUG, 1));
    std::vector<Cover*> pieces;
    // With no main piece to lead to the rest, the piece lists just itself, although two more
    // pieces still lie on the field.
    piece->enumerate_pieces(rig.field, pieces);
    EXPECT_EQ(pieces, std::vector<Cover*>{piece});
}

// Writes the cover as the snapshot does and reads it back through the registry.
TEST(TwoByTwoCoversTest, SnapshotKeysRoundTripAndTheDuckPondKeepsItsTwoCountsApart) {
    PieceRig rig;
    std::string keys;
    // Six at most and four now: different numbers, so that swapping the two fields on writing or
    // reading would show.
    CoverDucksPiece* pond = CoverDucksPiece::Make(rig.field, 0, 6, 4);
    auto* pondBack = dynamic_cast<CoverDucksPiece*>(CoverRoundTrip(rig, *pond, &keys));
    ASSERT_NE(pondBack, nullptr);
    EXPECT_EQ(keys, "{\n\t\"piece\":0,\n\t\"ducks\":4,\n\t\"max\":6\n}");
    EXPECT_EQ(pondBack->maxDucks, 6);
    EXPECT_EQ(pondBack->ducks, 4);
    // Pieces other than 0 are given a level here, which the block helpers never do. It shows that
    // a piece writes its own fields and not those of its main piece.
    Cover* others[] = {CoverCagePiece::Make(rig.field, 3, 2), CoverBushPiece::Make(rig.field, 1, 3),
                       CoverBloopletPiece::Make(rig.field, 2, 4)};
    const char* expected[] = {"{\n\t\"piece\":3,\n\t\"level\":2\n}",
                              "{\n\t\"piece\":1,\n\t\"level\":3\n}",
                              "{\n\t\"piece\":2,\n\t\"count\":4\n}"};
    for (int32_t i = 0; i < 3; ++i) {
        Cover* back = CoverRoundTrip(rig, *others[i], &keys);
        ASSERT_NE(back, nullptr) << i;
        EXPECT_EQ(keys, expected[i]);
        EXPECT_EQ(back->getID(), others[i]->getID());
        std::string again;
        // Writes the copy that was read back. Equal keys mean that reading lost nothing that
        // writing puts out.
        Cover* twice = CoverRoundTrip(rig, *back, &again);
        EXPECT_EQ(again, keys) << "a fixed point";
        // These covers were never put into a cell, so the test has to dispose of them itself.
        twice->dispose();
        back->dispose();
        others[i]->dispose();
    }
    pondBack->dispose();
    pond->dispose();
}

// The pieces of an imported block in spawn-list order: "index@row,column" each.
std::string imported(PieceRig& rig, const CoverType& type, int32_t row, int32_t column) {
    // Runs one cover template through the importer, between beginImport and endImport, and turns
    // the resulting list into text. The number after the colon is the piece's level.
    CoverTemplate* cover = CoverTemplate::Make(type);
    LevelImporter& importer = LevelImporter::Instance();
    importer.beginImport(rig.field);
    CoverSpawnList* list = importer.importCover(*cover, rig.cell(row, column));
    importer.endImport();
    cover->dispose();
    std::string out;
    for (CoverSpawnList* node = list; node; node = node->next) {
        // Stays -1 for a cover of some other kind, which then fails the text comparison.
        int32_t piece = -1;
        int32_t levels = 0;
        if (auto* d = dynamic_cast<CoverDucksPiece*>(node->cover)) {
            piece = d->piece;
            // Packs both counts into one number: 3 ducks of at most 3 give 3 * 10 + 3 = 33.
            levels = d->ducks * 10 + d->maxDucks;
        } else if (auto* c = dynamic_cast<CoverCagePiece*>(node->cover)) {
            piece = c->piece;
            levels = c->level;
        } else if (auto* b = dynamic_cast<CoverBushPiece*>(node->cover)) {
            piece = b->piece;
            levels = b->level;
        } else if (auto* p = dynamic_cast<CoverBloopletPiece*>(node->cover)) {
            piece = p->piece;
            levels = p->count;
        }
        out += std::to_string(piece) + "@" + std::to_string(node->cell->row) + "," +
               std::to_string(node->cell->column) + ":" + std::to_string(levels) + " ";
        node->cover->dispose();
    }
    // A block that does not fit gives a null list, and the result is then an empty string. The
    // list is released through its head, after the walk has finished with the nodes.
    if (list)
        list->dispose();
    return out;
}

TEST(TwoByTwoCoversTest, ImportListsSomeKindsMainPieceFirstAndOthersLastAndDropsCutBlocks) {
    PieceRig rig(2, 3);
    // Ducks and bush are listed from piece 3 down to piece 0. Cage and blooplets start with piece
    // 0 and then run from 3 down to 1.
    EXPECT_EQ(imported(rig, CoverTypeDucks::Get(3), 0, 0), "3@1,1:0 2@0,1:0 1@1,0:0 0@0,0:33 ");
    EXPECT_EQ(imported(rig, CoverTypeBush::Get(2), 0, 1), "3@1,2:0 2@0,2:0 1@1,1:0 0@0,1:2 ");
    EXPECT_EQ(imported(rig, CoverTypeCage::Get(4), 0, 0), "0@0,0:4 3@1,1:0 2@0,1:0 1@1,0:0 ");
    EXPECT_EQ(imported(rig, CoverTypeBlooplet::Get(1), 0, 0), "0@0,0:1 3@1,1:0 2@0,1:0 1@1,0:0 ");
    for (const CoverType* type : {static_cast<const CoverType*>(&CoverTypeDucks::Get(3)),
                                  static_cast<const CoverType*>(&CoverTypeCage::Get(1))}) {
        // The rig has rows 0 and 1 and columns 0 to 2. A block at row 1 would need row 2, and one
        // at column 2 would need column 3. The pieces that would fit are dropped as well.
        EXPECT_EQ(imported(rig, *type, 1, 0), "") << type->id() << " on the bottom row";
        EXPECT_EQ(imported(rig, *type, 0, 2), "") << type->id() << " on the last column";
    }
}

}  // namespace
