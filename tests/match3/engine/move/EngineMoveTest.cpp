/*
 * Checks how moves are written, parsed and pooled. A move serializes itself through whichever
 * store it is given, binary or JSON, and EngineMove::Parse picks the concrete class from the type
 * key. The helpers use the JSON text as the measure of equality, so a move counts as preserved
 * when its text is unchanged after either route. Pooled moves go back through dispose, by hand
 * wherever a test has released the pointer from its EngineMovePtr.
 */
#include "match3/engine/move/EngineMove.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "error/Error.h"
#include "match3/engine/move/booster/BoosterCrossMove.h"
#include "match3/engine/move/booster/BoosterFrogLineMove.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/booster/BoosterHandMove.h"
#include "match3/engine/move/booster/BoosterMalletMove.h"
#include "match3/engine/move/booster/BoosterShuffleMove.h"
#include "match3/engine/move/booster/BoosterWandMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/ReadObject.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"
#include "utils/FreeList.h"

using namespace match3;
using kestrel::ByteArray;

namespace {

// Writes the move into a fresh archive and parses it back.
EngineMovePtr roundTrip(const EngineMove& move) {
    ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    move.serialize(store);
    store.finalize();
    // Reading starts at the buffer's position, so it is put back to the start of the bytes just
    // written.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(buffer);
    EngineMovePtr parsed = EngineMove::Parse(read);
    read.finalize();
    return parsed;
}

std::string sourceText(const EngineMove& move) {
    ByteArray out;
    kestrel::StorePrettyJSON json;
    json.begin(out);
    move.serialize(json);
    json.finalize();
    return out.toString();
}

EngineMovePtr parseJson(const std::string& text) {
    kestrel::Value root = kestrel::JsonParser::parse(text);
    kestrel::ReadObject read;
    read.setSource(root);
    return EngineMove::Parse(read);
}

TEST(EngineMoveTest, EveryKindRoundTripsWithItsKeys) {
    std::vector<EngineMovePtr> moves;
    moves.emplace_back(InteractMoveSwap::Make(1, 2, 1, 3));
    moves.emplace_back(InteractMoveUse::Make(-4, 5));
    moves.emplace_back(BoosterHammerMove::Make(6, 7));
    moves.emplace_back(BoosterCrossMove::Make(8, 9));
    moves.emplace_back(BoosterHandMove::Make(1, 1, 5, 5));
    moves.emplace_back(BoosterShuffleMove::Make());
    moves.emplace_back(BoosterFrogLineMove::Make(2, 0));
    moves.emplace_back(BoosterWandMove::Make(3, 3));
    moves.emplace_back(BoosterMalletMove::Make(0, 4));
    // Entry i belongs to moves[i], so both lists must keep the same order. Two-cell moves and use
    // write r1 and c1 keys, single-cell boosters write r and c, and shuffle has only its type.
    const char* expected[] = {
        "{\n\t\"type\":\"swap\",\n\t\"r1\":1,\n\t\"c1\":2,\n\t\"r2\":1,\n\t\"c2\":3\n}",
        "{\n\t\"type\":\"use\",\n\t\"r1\":-4,\n\t\"c1\":5\n}",
        "{\n\t\"type\":\"hammer\",\n\t\"r\":6,\n\t\"c\":7\n}",
        "{\n\t\"type\":\"cross\",\n\t\"r\":8,\n\t\"c\":9\n}",
        "{\n\t\"type\":\"hand\",\n\t\"r1\":1,\n\t\"c1\":1,\n\t\"r2\":5,\n\t\"c2\":5\n}",
        "{\n\t\"type\":\"shuffle\"\n}",
        "{\n\t\"type\":\"frog_line\",\n\t\"r\":2,\n\t\"c\":0\n}",
        "{\n\t\"type\":\"wand\",\n\t\"r\":3,\n\t\"c\":3\n}",
        "{\n\t\"type\":\"mallet\",\n\t\"r\":0,\n\t\"c\":4\n}",
    };
    for (size_t i = 0; i < moves.size(); ++i) {
        std::string text = sourceText(*moves[i]);
        EXPECT_EQ(text, expected[i]);
        // The type is compared as well as the text, and the text is then sent through the JSON
        // parser too, so both formats must keep each key.
        EngineMovePtr back = roundTrip(*moves[i]);
        EXPECT_EQ(back->getTypeID(), moves[i]->getTypeID());
        EXPECT_EQ(sourceText(*back), text);
        EXPECT_EQ(sourceText(*parseJson(text)), text);
    }
}

TEST(EngineMoveTest, ParsingEdgeCases) {
    // The r2 and c2 keys do not belong to a use move and must not stop it from parsing. release()
    // gives up ownership, which is why this test disposes of the move itself.
    auto* use = dynamic_cast<InteractMoveUse*>(
        parseJson(R"({"type":"use","r1":2,"c1":3,"r2":9,"c2":9})").release());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->fromRow, 2);
    EXPECT_EQ(use->fromColumn, 3);
    use->dispose();

    // Missing coordinates read as 0 instead of failing; only the type is required. Here bare stays
    // the owner, so swap must not be disposed of.
    EngineMovePtr bare = parseJson(R"({"type":"swap"})");
    auto* swap = dynamic_cast<InteractMoveSwap*>(bare.get());
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->fromRow + swap->fromColumn + swap->toRow + swap->toColumn, 0);

    // A coordinate stored as text is not an integer entry and reads as 0.
    EngineMovePtr mistyped = parseJson(R"({"type":"hammer","r":"7","c":3})");
    EXPECT_EQ(dynamic_cast<BoosterHammerMove*>(mistyped.get())->row, 0);

    // Type names are case sensitive, and an unknown, absent or numeric type ends in the same
    // error.
    for (const char* bad : {R"({"type":"Swap"})", R"({"type":"jump"})", R"({})", R"({"type":5})"}) {
        try {
            parseJson(bad);
            ADD_FAILURE() << bad;
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "unknown move encoded") << bad;
        }
    }
}

TEST(EngineMoveTest, PooledClonesAreIndependentAndReused) {
    EngineMovePtr source(InteractMoveSwap::Make(1, 2, 3, 4));
    InteractMoveSwap* clone = static_cast<InteractMoveSwap*>(source->clone().release());
    // The generation goes up by one when the object is disposed of, which lets a holder of an old
    // pointer notice that its move is gone. It can still be read after dispose because the pool
    // keeps the memory.
    uint32_t generation = kestrel::FreeList<InteractMoveSwap>::generationOf(clone);
    clone->dispose();
    EXPECT_EQ(kestrel::FreeList<InteractMoveSwap>::generationOf(clone), generation + 1);
    auto* swap = static_cast<InteractMoveSwap*>(source.get());
    // The clone's disposal must leave the source's coordinates alone.
    EXPECT_EQ(swap->toColumn, 4);
    InteractMoveSwap* again = InteractMoveSwap::Make(9, 9, 9, 8);
    // The pool hands out the most recently returned object first, so the address repeats, but Make
    // must overwrite the old coordinates: toColumn is 8, not the clone's 4.
    EXPECT_EQ(again, clone);
    EXPECT_EQ(again->toColumn, 8);
    again->dispose();
}

}  // namespace
