/*
 * Checks the colour weights of a generator, the generator's own stored record, and the set that
 * holds generators. Weights have two states, defaults or an explicit table, and the stored form
 * tells them apart by whether the weight key is present. Tests change an object, store it as JSON
 * and compare the exact text, so key order matters, or they read JSON and inspect the result.
 * Generators come from a pool, and Make must clear whatever the previous use left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "error/KestrelError.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/Side.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/GeneratorSet.h"
#include "match3/level/generator/IGeneratorVisitor.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

// Lists the weights in Color::ALL order: Colorless, Super, then the six exact colours from Purple
// on. The expected lists in the tests below rely on these positions.
std::vector<int32_t> weightsOf(const GeneratorWeights& w) {
    std::vector<int32_t> out;
    for (const Color* color : Color::ALL)
        out.push_back(w.getWeightForColor(*color));
    return out;
}

TEST(GeneratorWeightsTest, Defaults) {
    GeneratorWeights w;
    w.initializeWeights();
    EXPECT_TRUE(w.useDefaults());
    // Colorless has weight 0 because a generator may not produce it; setting its weight from data
    // is an error.
    EXPECT_EQ(weightsOf(w), (std::vector<int32_t>{0, 100, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { w.store_weights(s); }), "{}");
}

TEST(GeneratorWeightsTest, StoreWritesNonZeroWeightsSuperFirst) {
    GeneratorWeights w;
    w.initializeWeights();
    w.setUseDefaults(false);
    w.resetWeightsToZero();
    // An explicit table of zeros is written as an empty list and not left out, since a missing key
    // reads back as defaults.
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { w.store_weights(s); }), "{\"weight\":[]}");
    w.setWeightForColor(Color::Red, 7);
    w.setWeightForColor(Color::Super, 3);
    w.setWeightForColor(Color::Purple, 1);
    // The order follows the colours and not the calls: Red was set first but comes last. Colours
    // with weight 0 are left out.
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { w.store_weights(s); }),
              "{\"weight\":[{\"id\":31,\"w\":3},{\"id\":1,\"w\":1},{\"id\":5,\"w\":7}]}");
}

TEST(GeneratorWeightsTest, ReadTable) {
    struct Case {
        const char* json;
        bool useDefaults;
        std::vector<int32_t> weights;
    };
    // With no ids, the first two elements go to exact colours 0 and 1, which are positions 2 and 3
    // in the expected list. Id 31 is Super at position 1, and id 6 is the last position. Once a
    // table is given, colours it does not mention get 0, not 100.
    const Case cases[] = {
        {R"({})", true, {0, 100, 100, 100, 100, 100, 100, 100}},
        {R"({"weight":[]})", false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {R"({"weight":[{"w":5},{"w":7}]})", false, {0, 0, 5, 7, 0, 0, 0, 0}},
        {R"({"weight":[{"id":31,"w":9},{"id":6,"w":2}]})", false, {0, 9, 0, 0, 0, 0, 0, 2}},
        // An element without an id takes the exact colour at its own position.
        {R"({"weight":[{"id":6,"w":2},{"w":4}]})", false, {0, 0, 0, 4, 0, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        JsonRead in(c.json);
        GeneratorWeights w;
        w.read_weights(in.reader);
        EXPECT_EQ(w.useDefaults(), c.useDefaults);
        EXPECT_EQ(weightsOf(w), c.weights);
    }
}

TEST(GeneratorWeightsTest, ReadFailures) {
    struct Case {
        const char* json;
        const char* code;
        const char* message;
    };
    // Seven elements without ids run past the six exact colours, so the one at position 6 fails.
    // Id 7 matches no colour, and id 0 is Colorless, which is refused with a code of its own.
    const Case cases[] = {
        {R"({"weight":[{"w":1},{"w":1},{"w":1},{"w":1},{"w":1},{"w":1},{"w":1}]})",
         "invalid_color_index", "color index '6' is out of bounds"},
        {R"({"weight":[{"id":7,"w":1}]})", "invalid_color_index", "color index '7' is invalid"},
        {R"({"weight":[{"id":0,"w":1}]})", "invalid_color_used",
         "Can't set weight for colorless color in generator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        JsonRead in(c.json);
        GeneratorWeights w;
        try {
            w.read_weights(in.reader);
            ADD_FAILURE() << "no error";
        } catch (const LevelDataError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.why(), c.message);
        }
    }
}

TEST(GeneratorTest, FreshGeneratorWritesOnlyNewSeq) {
    Generator* g = Generator::Make(2, 3, Side::Top);
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->column(), 3);
    EXPECT_EQ(&g->side(), &Side::Top);
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { g->store(s); }), "{\"new_seq\":true}");
    // An empty text counts as unset when storing, so neither seq nor valve appears.
    g->sequence = "";
    g->valve = "";
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { g->store(s); }), "{\"new_seq\":true}");
    g->dispose();
}

TEST(GeneratorTest, AllKeysInOrderAndBack) {
    Generator* g = Generator::Make(0, 0, Side::Left);
    g->sequence = "r g b";
    g->edgeOnly = true;
    g->liquidOnly = true;
    g->valve = "a  b";
    g->valve_finite = true;
    g->setUseDefaults(false);
    g->resetWeightsToZero();
    g->setWeightForColor(Color::Blue, 50);
    // The text is kept because it is both the expected output and the input for reading back.
    const std::string json = storedJson([&](kestrel::IStore& s) { g->store(s); });
    EXPECT_EQ(json,
              "{\"seq\":\"r g b\",\"edgeonly\":true,\"liquidonly\":true,\"new_seq\":true,"
              "\"valve\":\"a  b\",\"valve_finite\":true,\"weight\":[{\"id\":2,\"w\":50}]}");
    g->dispose();

    // Reused from the pool: Make resets everything, read restores what was written.
    Generator* back = Generator::Make(1, 1, Side::Top);
    // The sequence set on the generator above must be gone, or read would start from leftovers for
    // any key the record omits.
    EXPECT_FALSE(back->sequence.has_value());
    EXPECT_TRUE(back->useDefaults());
    JsonRead in(json);
    back->read(in.reader);
    // This generator was made at another cell and side, yet the text matches, because row, column
    // and side are not part of the stored record.
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { back->store(s); }), json);
    back->dispose();
}

TEST(GeneratorTest, RecordWithoutNewSeqReadsAsOlderSequenceForm) {
    Generator* g = Generator::Make(0, 0, Side::Top);
    JsonRead in(R"({"seq":"x"})");
    g->read(in.reader);
    // Fresh generators have new_sequence set, so read has to turn it off when the key is missing,
    // not just leave it alone.
    EXPECT_FALSE(g->new_sequence);
    EXPECT_EQ(g->sequence, std::optional<std::string>("x"));
    EXPECT_TRUE(g->useDefaults());
    g->dispose();
}

class Recorder : public IGeneratorVisitor {
public:
    // Keeps pointers without owning them, so they are valid only until the generators are
    // disposed.
    void visitGenerator(Generator& generator) override { seen.push_back(&generator); }
    std::vector<Generator*> seen;
};

TEST(GeneratorSetTest, OrderRemoveAndReset) {
    GeneratorSet set;
    Generator* a = Generator::Make(0, 0, Side::Top);
    Generator* b = Generator::Make(0, 1, Side::Top);
    Generator* c = Generator::Make(0, 2, Side::Top);
    set.add(a);
    set.add(b);
    set.add(c);
    Generator* stranger = Generator::Make(5, 5, Side::Top);
    // Removing a generator that was never added leaves the set unchanged.
    set.remove(stranger);
    EXPECT_EQ(set.count(), 3u);
    stranger->dispose();

    set.remove(b);
    Recorder r;
    set.iterate(r);
    // The remaining generators keep the order in which they were added.
    EXPECT_EQ(r.seen, (std::vector<Generator*>{a, c}));
    // Remove hands the generator back without disposing it, so the test does that itself.
    b->dispose();
    set.reset();
    EXPECT_EQ(set.count(), 0u);
}

}  // namespace
}  // namespace match3
