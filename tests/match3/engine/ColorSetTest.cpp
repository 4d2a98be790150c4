/*
 * Pins down the colour slots of a board, the weighted drawing of colours from them and the
 * recolouring of chips, down to the number of random draws used. Many tests seed an EngineRNG, run
 * an operation and then compare both the result and the generator state, because one extra or
 * missing draw would shift the random results that follow. Fixed expectations stand in tables at
 * the top, while the archive tests send state through a byte buffer and back. The colorizer tests
 * put small fakes in place of the board, its cells and its chips, so that a test decides which
 * colours match or are refused.
 */
#include "match3/engine/ColorSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "match3/engine/Colorizer.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/error/EngineError.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/Color.h"
#include "match3/level/LevelColors.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "support/LogCapture.h"
#include "utils/ByteArray.h"

using namespace match3;

namespace {

// Expected values below are produced by tests/tools/colors_golden.py.
struct ShuffleCase {
    int32_t seed;
    std::vector<int32_t> visualIds;
    int32_t draws;
};
// visualIds lists the colour id shown by slots 0 to 6. Only the first six trade places, so 31
// stays last in each row. Seeds 1, 0 and -7 are at or below the limit of one and keep the plain
// order.
const ShuffleCase ShuffleCases[] = {
    {2, {4, 3, 6, 5, 1, 2, 31}, 6},     {5, {5, 2, 3, 6, 4, 1, 31}, 6},
    {12345, {6, 1, 4, 2, 5, 3, 31}, 6}, {-7, {1, 2, 3, 4, 5, 6, 31}, 0},
    {1, {1, 2, 3, 4, 5, 6, 31}, 0},     {0, {1, 2, 3, 4, 5, 6, 31}, 0},
};

// The weights are per slot, and bit i of mask admits slot i: 203 = 128 + 64 + 8 + 2 + 1 admits
// slots 0, 1, 3, 6 and 7.
struct TakeCase {
    std::vector<int32_t> weights;
    int32_t seed;
    int32_t mask;
    std::vector<std::vector<int32_t>> takes;  // slot (-1: none), draws used
};
// The cost of a take depends on the weight still left, not on how many slots are left. In the
// first case the last slot has weight 1, leaving nothing to choose, so it costs no draw; in the
// third case the last slot has weight 3 and still costs one.
const TakeCase TakeCases[] = {
    {{3, 0, 5, 1, 0, 2, 4, 0}, 777, 255, {{2, 1}, {5, 1}, {6, 1}, {0, 1}, {3, 0}, {-1, 0}}},
    {{1, 1, 1, 1, 1, 1, 0, 0}, 42, 255, {{2, 1}, {4, 1}, {3, 1}, {1, 1}, {0, 1}, {5, 0}, {-1, 0}}},
    {{100000, 7, 0, 65536, 0, 0, 9, 3},
     31337,
     203,
     {{0, 1}, {3, 1}, {6, 1}, {1, 1}, {7, 1}, {-1, 0}}},
};

struct MatchingCase {
    std::vector<int32_t> weights;
    int32_t current, passes, seed, finalSlot, draws;
};
// With every colour matching, each pass but the last runs through all its slots. In the first case
// the sums 3, 2 and 1 cost 1 + 1 + 0 draws, so three passes give 2 + 2 + 1 = 5. In the second case
// no sum gets down to 1, so four full passes cost 3 each and the last one stops at its second
// draw: 12 + 2 = 14.
const MatchingCase MatchingCases[] = {
    {{1, 1, 1, 0, 0, 0, 0, 0}, 0, 3, 99, 2, 5},
    {{2, 0, 3, 0, 4, 0, 0, 0}, 4, 5, 2024, 0, 14},
};

// Draws from a generator, counted on a reference generator with the same seed: n when the
// engine generator's state equals the reference's after n single outputs.
int32_t drawsSince(int32_t seed, const EngineRNG& rng) {
    // The state is compared before each output, so an untouched generator counts as 0 draws.
    kestrel::JavaLCG reference(0, seed);
    for (int32_t n = 0; n < 1000; ++n) {
        if (reference.stateToString() == rng.stateToString())
            return n;
        reference.generate();
    }
    // Reached when the states do not meet within 999 outputs, for example after seeding with
    // another value. No expected count is negative, so -1 fails the calling test.
    return -1;
}

LevelColors allColors() {
    LevelColors colors;
    colors.reset();
    return colors;
}

// The seed goes in twice: it sets up the generator, and shuffleVisual() also looks at its value to
// decide whether to shuffle at all. A lock overrides the seed and must leave the generator
// untouched, or the draws after it would differ.
TEST(ColorSetTest, ShuffleUsesExactlySixDrawsOnlyForSeedsAboveOneWithoutLock) {
    for (const ShuffleCase& c : ShuffleCases) {
        for (bool lock : {false, true}) {
            ColorSet set;
            set.initialize(allColors());
            EngineRNG rng;
            rng.initialize(0, c.seed);
            set.shuffleVisual(lock, c.seed, rng);
            std::vector<int32_t> ids;
            for (int32_t i = 0; i < 7; ++i)
                ids.push_back(set.atIndex(i)->visualColor->id);
            const std::vector<int32_t> unshuffled{1, 2, 3, 4, 5, 6, 31};
            EXPECT_EQ(ids, lock ? unshuffled : c.visualIds) << c.seed << " lock " << lock;
            EXPECT_EQ(drawsSince(c.seed, rng), lock ? 0 : c.draws) << c.seed;
            EXPECT_EQ(set.atIndex(7)->visualColor, nullptr);
            // The magic colour is found by the colour shown and not by a fixed slot, so it has to
            // be purple after any shuffle.
            EXPECT_EQ(set.getMagicColor()->visualColor, &Color::Purple);
        }
    }
}

// A newly built set already has its slots, without initialize(). Colours that have no slot and
// indices outside 0 to 7 give null, whereas slot 7 exists but has no colour. The mask of a slot is
// 1 shifted by its index, so slot 3 has 8.
TEST(ColorSetTest, SlotsTranslateAndCompareVisually) {
    ColorSet set;
    EXPECT_EQ(set.translate(Color::Purple), set.atIndex(0));
    EXPECT_EQ(set.translate(Color::Yellow), set.atIndex(5));
    EXPECT_EQ(set.translate(Color::Super), set.getSuperColor());
    EXPECT_EQ(set.translate(Color::Colorless), nullptr);
    EXPECT_EQ(set.atIndex(8), nullptr);
    EXPECT_EQ(set.atIndex(-1), nullptr);
    EXPECT_EQ(set.atIndex(3)->colorMask, 8);
    EXPECT_EQ(set.atIndex(6)->editorColor, &Color::Super);
    EXPECT_EQ(set.atIndex(7)->editorColor, nullptr);

    EngineRNG rng;
    // The locked call gives slots 0 to 6 the ids 1 to 6 and 31. It takes no draws, so the
    // generator needs no seed here.
    set.shuffleVisual(true, 0, rng);
    // blue, green, red, yellow, purple, orange, super; none last.
    std::vector<EngineColor*> order{set.atIndex(6), set.atIndex(0), nullptr,        set.atIndex(4),
                                    set.atIndex(1), set.atIndex(5), set.atIndex(3), set.atIndex(2)};
    // CompareVisual() is three-way, while the sort wants a strict "less than", hence the test
    // against 0. Two nulls compare as 0 and so count as equal, which the sort requires.
    std::stable_sort(order.begin(), order.end(), [](EngineColor* a, EngineColor* b) {
        return EngineColor::CompareVisual(a, b) < 0;
    });
    std::vector<int32_t> ids;
    for (EngineColor* c : order)
        ids.push_back(c ? c->visualColor->id : -1);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 5, 6, 1, 4, 31, -1}));
    EXPECT_EQ(EngineColor::CompareVisual(nullptr, nullptr), 0);
    EXPECT_EQ(EngineColor::CompareVisual(nullptr, set.atIndex(0)), 1);
    EXPECT_EQ(EngineColor::CompareVisual(set.atIndex(0), nullptr), -1);
}

// A slot that was taken is not offered again until the next begin(), so each list of takes ends in
// -1 once the admitted weights are used up.
TEST(ColorGeneratorTest, TakeNextFollowsTheGoldenSequencesAndDrawCounts) {
    for (const TakeCase& c : TakeCases) {
        ColorSet set;
        ColorGenerator generator(set);
        for (int32_t i = 0; i < 8; ++i)
            generator.addWeight(i, c.weights[static_cast<size_t>(i)]);
        generator.begin(c.mask);
        EngineRNG rng;
        rng.initialize(0, c.seed);
        int32_t total = 0;
        for (const auto& take : c.takes) {
            EngineColor* color = generator.takeNext(rng);
            EXPECT_EQ(color ? color->index : -1, take[0]) << c.seed;
            // drawsSince() counts from the seed, so the expected draws have to be summed over the
            // takes so far.
            total += take[1];
            EXPECT_EQ(drawsSince(c.seed, rng), total) << c.seed;
        }
    }
}

// begin() restarts the taking but keeps the weights: after the empty mask has offered nothing, a
// begin() without a mask offers slots 2 and 4 again. takeFirst() does not ask for a generator,
// which is why the count stays at 0.
TEST(ColorGeneratorTest, EmptyMaskAndTakeFirstDrawNothing) {
    ColorSet set;
    ColorGenerator generator(set);
    generator.addWeight(2, 5);
    generator.addWeight(4, 1);
    EngineRNG rng;
    rng.initialize(0, 3);
    generator.begin(0);
    EXPECT_EQ(generator.takeNext(rng), nullptr);
    generator.begin();
    EXPECT_EQ(generator.takeFirst(), set.atIndex(2));
    EXPECT_EQ(generator.takeFirst(), set.atIndex(4));
    EXPECT_EQ(generator.takeFirst(), nullptr);
    EXPECT_EQ(drawsSince(3, rng), 0);
}

// Weights whose sum leaves 32 bits stop the draw instead of wrapping into a bound that
// consumes nothing and always picks the first slot.
TEST(ColorGeneratorTest, WeightsSummingPast32BitsStopTheDraw) {
    ColorSet set;
    ColorGenerator generator(set);
    // Each weight fits into 32 signed bits, but their sum of 3000000000 is above 2147483647.
    generator.addWeight(0, 1500000000);
    generator.addWeight(1, 1500000000);
    EngineRNG rng;
    rng.initialize(0, 3);
    generator.begin();
    try {
        generator.takeNext(rng);
        // Reached only if takeNext() returns instead of throwing.
        ADD_FAILURE();
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.code(), "assertion_failed");
        EXPECT_EQ(e.why(), "colour weights overflow the draw");
    }
    // The check has to come before the draw, so the failed call leaves the generator where it was.
    EXPECT_EQ(drawsSince(3, rng), 0);
}

TEST(ColorGeneratorTest, LevelColorsAndCellWeightsSetTheSlotWeights) {
    ColorSet set;
    LevelColors level;
    level.reset();
    level.remove(Color::Green);
    ColorGenerator generator(set);
    generator.initFromLevelColors(level);
    std::vector<int32_t> weights;
    for (int32_t i = 0; i < 8; ++i)
        weights.push_back(generator.getWeight(*set.atIndex(i)));
    // Each colour of the level counts once. Slot 2 has 0 because green was removed, and slot 7
    // because it has no colour.
    EXPECT_EQ(weights, (std::vector<int32_t>{1, 1, 0, 1, 1, 1, 1, 0}));

    CellColorWeight* cell = CellColorWeight::Make();
    // The test holds its own reference while it uses the table and gives it back at the end.
    cell->addRef();
    for (const Color* color : Color::ALL)
        cell->weights[static_cast<size_t>(color->get_index())] = 10 + color->id;
    // Loading from a cell replaces the level's weights and does not add to them: slot 0 becomes 10
    // + 1 = 11, not 12. Super has id 31 and so gets 41 in slot 6.
    generator.initFromCell(*cell);
    weights.clear();
    for (int32_t i = 0; i < 8; ++i)
        weights.push_back(generator.getWeight(*set.atIndex(i)));
    EXPECT_EQ(weights, (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 41, 0}));
    cell->removeRef();
}

// Writes through one archive and reads the same bytes back through another. The store is finalized
// before the buffer is rewound to 0, so that the reader starts at the first byte of complete data.
// An exception from read leaves this function before reader.finalize(), and readError() below
// depends on it getting out.
template <class Write, class Read>
void roundTrip(Write write, Read read) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    write(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    read(reader);
    reader.finalize();
}

TEST(ColorSetTest, SaveAndReadRestoreVisualColoursGeneratorAndMagicColour) {
    ColorSet set;
    set.initialize(allColors());
    set.generation.addWeight(3, 6);
    EngineRNG rng;
    rng.initialize(0, 2);
    set.shuffleVisual(false, 2, rng);

    // Built without initialize() or a shuffle, so the shuffled order can only come from the
    // archive.
    ColorSet back;
    roundTrip([&](kestrel::IStore& s) { set.save(s); }, [&](kestrel::IRead& r) { back.read(r); });
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(back.atIndex(i)->visualColor, set.atIndex(i)->visualColor) << i;
        EXPECT_EQ(back.generation.getWeight(*back.atIndex(i)),
                  set.generation.getWeight(*set.atIndex(i)));
    }
    // Each set has slots of its own, so magic colours are compared by index. The visual colours
    // above are shared Color constants and can be compared by address.
    EXPECT_EQ(back.getMagicColor()->index, set.getMagicColor()->index);
    EXPECT_EQ(back.getMagicColor()->index, 4);  // purple moved to slot 4 with seed 2
}

TEST(ColorSetTest, ReadRejectsMissingAndOverlongColourLists) {
    testing_support::LogCapture log;
    auto readError = [](auto write) {
        ColorSet set;
        try {
            roundTrip(write, [&](kestrel::IRead& r) { set.read(r); });
        } catch (const EngineExternalError& e) {
            return e.code() + ": " + e.why();
        }
        // The explicit std::string is needed because all returns of a lambda without a declared
        // return type must have the same type.
        return std::string("no error");
    };
    EXPECT_EQ(readError([](kestrel::IStore& s) { s.storeInt("x", 1); }),
              "no_colors_list: no colors list in colors object");
    // Nine elements are one more than the eight slots of a set.
    EXPECT_EQ(readError([](kestrel::IStore& s) {
                  s.storeListBegin("colors");
                  for (int i = 0; i < 9; ++i) {
                      s.storeListElementBegin();
                      s.storeListElementEnd();
                  }
                  s.storeListEnd();
              }),
              "too_many_colors: too many colors in color list");

    // Missing "visual" means the element's position; an unknown id shows none.
    ColorSet set;
    roundTrip(
        [](kestrel::IStore& s) {
            s.storeListBegin("colors");
            s.storeListElementBegin();
            s.storeListElementEnd();
            s.storeListElementBegin();
            s.storeInt("visual", 17);
            s.storeListElementEnd();
            s.storeListElementBegin();
            s.storeInt("visual", 1);
            s.storeListElementEnd();
            s.storeListEnd();
        },
        [&](kestrel::IRead& r) { set.read(r); });
    // The first element has no "visual", so its position 0 is taken as the id. That is Colorless
    // and not purple, which slot 0 shows in the plain order with id 1.
    EXPECT_EQ(set.atIndex(0)->visualColor, &Color::Colorless);
    EXPECT_EQ(set.atIndex(1)->visualColor, nullptr);
    // The third element shows id 1, purple, so the magic colour moves to slot 2.
    EXPECT_EQ(set.getMagicColor(), set.atIndex(2));
}

TEST(EngineRNGTest, SaveAndReadContinueTheSameDraws) {
    EngineRNG rng;
    rng.initialize(0, 4711);
    // Moves the state off its seeded value, so a read that merely seeded again would be noticed.
    rng.nextInt(6);
    EngineRNG back;
    roundTrip([&](kestrel::IStore& s) { rng.save(s); }, [&](kestrel::IRead& r) { back.read(r); });
    EXPECT_EQ(back.stateToString(), rng.stateToString());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back.next(32), rng.next(32));
    EXPECT_EQ(rng.stateToString().rfind("Xoshiro128{", 0), 0u);
}

// A chip request on a fake board: cells are plain numbers behind the engine cell pointer,
// never dereferenced by the colorizer.
struct FakeCell {
    // Null means the cell has no table of its own and the weights in the board's ColorSet apply.
    CellColorWeight* weights = nullptr;
};

// The result is only a handle. FakeBoard casts it back to FakeCell; reading it as a real
// EngineCell would touch memory that is not one.
EngineCell* asCell(FakeCell& cell) {
    return reinterpret_cast<EngineCell*>(&cell);
}

// Answers the colorizer's questions from plain fields a test can set. By default nothing matches,
// so the first accepted colour can stay, and matchTests shows whether the colorizer asked about
// matches at all.
class FakeBoard : public IColorizerBoard {
public:
    ColorSet& colorSet() override { return colors; }
    EngineRNG& engineRng() override { return rng; }
    int32_t maxRolls() const override { return rolls; }
    const CellColorWeight* colorWeightOf(EngineCell& cell) const override {
        return reinterpret_cast<FakeCell&>(cell).weights;
    }
    bool hasMatchAround(EngineCell& cell) override {
        ++matchTests;
        return matches(reinterpret_cast<FakeCell*>(&cell));
    }

    ColorSet colors;
    EngineRNG rng;
    int32_t rolls = 3;
    int32_t matchTests = 0;
    std::function<bool(FakeCell*)> matches = [](FakeCell*) { return false; };
};

// Keeps the colour it is given. With refused left null it accepts every real colour, and without a
// cell it reports no target.
class FakeChip : public IColorRequest {
public:
    EngineCell* targetCell() const override { return cell ? asCell(*cell) : nullptr; }
    EngineColor* getColor() const override { return color; }
    bool willAcceptColor(EngineColor* c) const override { return c != refused; }
    void colorize(EngineColor* c) override { color = c; }

    FakeCell* cell = nullptr;
    EngineColor* color = nullptr;
    EngineColor* refused = nullptr;
};

// Stores the frog colour apart from the chip colour, so a test can tell which of the two ways the
// colorizer used.
class FakeFrog : public FakeChip, public IFrogColorRequest {
public:
    EngineCell* targetCell() const override { return FakeChip::targetCell(); }
    IFrogColorRequest* asFrogRequest() override { return this; }
    void setFrogColor(EngineColor* c) override { frogColor = c; }
    EngineColor* frogColor = nullptr;
};

void setWeights(ColorGenerator& generator, const std::vector<int32_t>& weights) {
    // Clearing first makes the list the whole content, even when a test sets weights several
    // times. The list needs eight entries.
    generator.clear();
    for (int32_t i = 0; i < 8; ++i)
        generator.addWeight(i, weights[static_cast<size_t>(i)]);
}

// Slot 1 is the only one with weight and is already the chip's colour, so it is passed over
// without a match test. Its weight of 3 makes each of the five passes cost exactly one draw.
TEST(ColorizerTest, AChipOfferedOnlyItsOwnColourRunsOutInEveryPassAndKeepsIt) {
    FakeBoard board;
    board.rolls = 5;
    board.rng.initialize(0, 8);
    setWeights(board.colors.generation, {0, 3, 0, 0, 0, 0, 0, 0});
    FakeCell cell;
    FakeChip chip;
    chip.cell = &cell;
    chip.color = board.colors.atIndex(1);
    Colorizer colorizer(board);
    colorizer.addRequest(chip);
    colorizer.apply();
    EXPECT_EQ(chip.color, board.colors.atIndex(1));
    EXPECT_EQ(board.matchTests, 0);
    // One nextInt(3) per pass.
    kestrel::JavaLCG reference(0, 8);
    for (int i = 0; i < 5; ++i)
        reference.nextInt(3);
    EXPECT_EQ(board.rng.stateToString(), reference.stateToString());
}

TEST(ColorizerTest, OnTheLastPassTheFirstAcceptedColourStaysEvenIfItMatches) {
    for (const MatchingCase& c : MatchingCases) {
        FakeBoard board;
        board.rolls = c.passes;
        board.rng.initialize(0, c.seed);
        // Every colour counts as a match, so only the rule for the last pass can end the search
        // with a new colour.
        board.matches = [](FakeCell*) { return true; };
        setWeights(board.colors.generation, c.weights);
        FakeCell cell;
        FakeChip chip;
        chip.cell = &cell;
        chip.color = board.colors.atIndex(c.current);
        Colorizer colorizer(board);
        colorizer.addRequest(chip);
        colorizer.apply();
        EXPECT_EQ(chip.color->index, c.finalSlot) << c.seed;
        EXPECT_EQ(drawsSince(c.seed, board.rng), c.draws) << c.seed;
    }
}

TEST(ColorizerTest, RefusedColoursArePassedOverAndCellWeightsRuleTheirCell) {
    FakeBoard board;
    board.rng.initialize(0, 5);
    // Orange has no weight here, so an orange result can only come from the cell's own table. Chip
    // a refuses slot 0, which leaves it slot 1.
    setWeights(board.colors.generation, {1, 1, 0, 0, 0, 0, 0, 0});
    CellColorWeight* weights = CellColorWeight::Make();
    weights->addRef();
    weights->weights[static_cast<size_t>(Color::Orange.get_index())] = 4;
    FakeCell plain, weighted;
    FakeChip a, b, c;
    a.cell = &plain;
    a.refused = board.colors.atIndex(0);
    b.cell = &weighted;
    c.cell = nullptr;  // no target cell: skipped
    FakeFrog frog;
    frog.cell = &weighted;
    weighted.weights = weights;
    Colorizer colorizer(board);
    colorizer.addRequest(a);
    colorizer.addRequest(b);
    colorizer.addRequest(c);
    colorizer.addRequest(frog);
    colorizer.apply();
    EXPECT_EQ(a.color, board.colors.atIndex(1));
    EXPECT_EQ(b.color, board.colors.translate(Color::Orange));
    EXPECT_EQ(c.color, nullptr);
    EXPECT_EQ(frog.color, nullptr);  // frogs get a plain draw, not a request
    EXPECT_EQ(frog.frogColor, board.colors.translate(Color::Orange));
    weights->removeRef();
}

TEST(ColorizerTest, SingleDrawsForCells) {
    FakeBoard board;
    board.rng.initialize(0, 11);
    setWeights(board.colors.generation, {0, 0, 0, 0, 0, 0, 1, 0});
    FakeCell cell;
    Colorizer colorizer(board);
    // Only super has weight: none, and the generator is not advanced.
    EXPECT_EQ(colorizer.takeNormalColorForCell(*asCell(cell)), nullptr);
    EXPECT_EQ(drawsSince(11, board.rng), 0);
    EXPECT_EQ(colorizer.takeColorForCell(*asCell(cell)), board.colors.getSuperColor());
    EXPECT_EQ(colorizer.takeColorForCellWithRestricted(*asCell(cell), {}, false), nullptr);

    // Super outweighs slot 2 by 50 to 5, so if normal draws could return it, twenty tries would
    // almost surely show it.
    setWeights(board.colors.generation, {0, 0, 5, 0, 0, 0, 50, 0});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(colorizer.takeNormalColorForCell(*asCell(cell)), board.colors.atIndex(2));
    // Slots 0 and 2 are restricted and false keeps super out, so slot 1 is the only one left
    // although four slots have weight.
    setWeights(board.colors.generation, {1, 1, 1, 0, 0, 0, 1, 0});
    for (int i = 0; i < 20; ++i) {
        EngineColor* c = colorizer.takeColorForCellWithRestricted(
            *asCell(cell), {board.colors.atIndex(0), board.colors.atIndex(2)}, false);
        EXPECT_EQ(c, board.colors.atIndex(1));
    }
    setWeights(board.colors.generation, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(colorizer.takeNormalColorForCell(*asCell(cell)), nullptr);
}

}  // namespace
