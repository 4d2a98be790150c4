/*
 * Exercises the generator trees behind the sequences: how each node kind steps, how many random
 * numbers it draws, and how it is cloned, saved and read. Trees are mostly built with short
 * helpers, and steps takes from them repeatedly, writing each result as "layer:tags", "nothing" or
 * "end". Nodes keep their progress inside themselves, so a tree that has been stepped continues
 * where it stopped until it is reset. Named references are resolved through a GeneratorContext,
 * whose generators are shared by everything that refers to them. Random nodes are compared with a
 * second generator of equal seeds that makes the expected draws by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"
#include "match3/engine/field/generator/sequence/SequenceTrees.h"
#include "match3/level/LevelTestIO.h"

using namespace match3;
using namespace match3::sequence;
using namespace match3::testing_seq;
using match3::testing_io::binaryRoundTrip;
using match3::testing_io::JsonRead;
using match3::testing_io::storedJson;
using Steps = std::vector<std::string>;

namespace {

// The framework creates a new fixture for each test, so registered names and the random state do
// not carry over from one test to the next.
struct Fixture : ::testing::Test {
    GeneratorContext context;
    // Tests that predict draws build their twin from the same two seeds, so both places have to
    // change together.
    kestrel::JavaLCG rng{1234, 5678};
};

using SequenceNodes = Fixture;

// Returns a new literal on each call. A literal remembers that it was used, so one node shared
// between trees would be spent by the first of them.
GeneratorPtr one() {
    return lit({T("1")});
}
GeneratorPtr two() {
    return lit({T("2")});
}

TEST_F(SequenceNodes, CountsListsOncesAndLoopsStepAsWritten) {
    struct Case {
        const char* text;
        GeneratorPtr tree;
        Steps expected;
    };
    // The count before "@" limits steps and the one before "*" limits passes: 3@(1,2) gives 1, 2,
    // 1, while 2*(1,2) gives 1, 2, 1, 2. A join ends with its shortest part, so (1, 2)+3 has a
    // single step. "1+stone" fills two layers, whereas "1 stone" is one literal and puts both tags
    // in the stone layer. 0*1 still runs one pass, but 0@1 delivers nothing.
    Case cases[] = {
        {"3@(1,2)",
         takeN(3, list(one(), two())),
         {"chip:purple", "chip:blue", "chip:purple", "end"}},
        {"2*(1,2)",
         rep(2, list(one(), two())),
         {"chip:purple", "chip:blue", "chip:purple", "chip:blue", "end"}},
        {"@(!1, 2)",
         loop(list(once(one()), two())),
         {"chip:purple", "chip:blue", "chip:blue", "chip:blue"}},
        {"(1, 2)+3", join(list(one(), two()), lit({T("3")})), {"chip:purple,green", "end"}},
        {"1+stone", join(one(), lit({T("stone")})), {"chip:purple | stone:stone", "end"}},
        {"1 stone", lit({T("1"), T("stone")}), {"stone:purple,stone", "end"}},
        {"v2 1", lit({T("v2"), T("1")}), {"-:v2,purple", "end"}},
        {"aquarium #12", lit({T("aquarium")}, {12}), {"aquarium:aquarium,#12", "end"}},
        {"0*1", rep(0, one()), {"chip:purple", "end"}},
        {"0@1", takeN(0, one()), {"end"}},
        {",", list(), {"end"}},
        {"()", GeneratorEmpty::Ptr(), {"end"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.text);
        // As many steps are taken as the row lists, which is how the endless loop can be tested:
        // its row simply has no "end".
        EXPECT_EQ(steps(*c.tree, context, rng, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST_F(SequenceNodes, ARepeatOfZeroReportsNothingAfterAReset) {
    // Its first pass runs, but it never asks for another: owners that reset only what will
    // have more (loops, factories, bags) never start it again.
    GeneratorPtr tree = rep(0, one());
    // The answer is the same before and after the pass, so it does not depend on how far the
    // repeat has got.
    EXPECT_FALSE(tree->will_have_more_after_reset(context));
    EXPECT_EQ(steps(*tree, context, rng, 2), (Steps{"chip:purple", "end"}));
    EXPECT_FALSE(tree->will_have_more_after_reset(context));
    GeneratorPtr looped = loop(rep(0, one()));
    EXPECT_EQ(steps(*looped, context, rng, 2), (Steps{"chip:purple", "end"}));
}

TEST_F(SequenceNodes, ALiteralDeliversItsNestedNodesThemselves) {
    // Built by hand because the nested generator is the point here. The raw pointer passes to a
    // GeneratorPtr a few lines down, which then deletes it.
    auto* egg = new GeneratorLiteral();
    egg->add(*T("egg"));
    egg->add_generator(list(one(), two()));
    // Called once all tags are in, since the layer depends on them.
    egg->compute_layer();
    GeneratorPtr tree(egg);
    GeneratorTags* tags = GeneratorTags::Make();
    EXPECT_TRUE(tree->take(context, rng, *tags));
    ASSERT_EQ(tags->get_groups().size(), 1u);
    ASSERT_EQ(tags->get_groups()[0]->generators.size(), 1u);
    // The group holds a plain pointer to the literal's own child and not a copy. It is valid only
    // while the tree lives, and whoever wants to keep the nested sequence has to clone it.
    EXPECT_EQ(tags->get_groups()[0]->generators[0], egg->generators()[0].get());
    tags->dispose();
}

TEST_F(SequenceNodes, ABagDrawsEveryTicketOncePerPassWithTheTicketsLeftAsBound) {
    for (int32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // Two generators with equal seeds: the bag uses one and the model below uses the other.
        kestrel::JavaLCG drawn(seed, 99);
        kestrel::JavaLCG expected(seed, 99);
        GeneratorPtr tree = bag(w(2, one()), w(1, lit({T("L")})));
        const Steps got = steps(*tree, context, drawn, 4);

        // Tickets purple, purple, line: the first draw has bound 3, the second bound 2, the
        // last ticket is drawn without a number.
        int32_t purple = 2, line = 1;
        Steps want;
        for (int32_t left = 3; left > 0; --left) {
            // Tickets lie in entry order, so with 2 purple and 1 line left the numbers 0 and 1
            // mean purple and 2 means line. In the last round left is 1, and that call has to
            // leave the state unchanged for the comparison of states to hold.
            const int32_t r = expected.nextInt(left);
            const bool isPurple = r < purple;
            (isPurple ? purple : line) -= 1;
            want.push_back(isPurple ? "chip:purple" : "chip:line");
        }
        want.push_back("end");
        EXPECT_EQ(got, want);
        EXPECT_EQ(drawn.stateToString(), expected.stateToString());

        tree->reset(context);
        // A reset gives back all the tickets, 2 + 1, and not just those of the last entry drawn.
        EXPECT_EQ(static_cast<GeneratorBag&>(*tree).remainCounts(), 3);
        EXPECT_TRUE(tree->has_more(context));
    }
}

TEST_F(SequenceNodes, ABagRunsADrawnEntrysWholeSeriesBeforeTheNextTicket) {
    // One entry: its ticket is drawn without a number, then its series runs to its end.
    GeneratorPtr tree = bag(w(1, list(one(), two())));
    kestrel::JavaLCG untouched(1234, 5678);
    EXPECT_EQ(steps(*tree, context, rng, 3), (Steps{"chip:purple", "chip:blue", "end"}));
    EXPECT_EQ(rng.stateToString(), untouched.stateToString());
}

TEST_F(SequenceNodes, ABagDrawsEveryTicketItSpendsEvenWhenNoEntryCanDeliver) {
    // Takes one step and describes it. The text is made before dispose, because the record may not
    // be read after that.
    const auto take = [&](Generator& node) {
        GeneratorTags* tags = GeneratorTags::Make();
        node.take(context, rng, *tags);
        std::string got = describe(*tags);
        tags->dispose();
        return got;
    };
    // A literal taken once: nothing now, but it delivers again after a reset.
    const auto spent = [&] {
        GeneratorPtr node = one();
        take(*node);
        return node;
    };
    struct Case {
        const char* name;
        GeneratorPtr tree;
        // How many takes to make; only the result of the last one is compared.
        int takes;
        std::string last;             // what the last take delivers
        std::vector<int32_t> bounds;  // of the draws all the takes make, in order
    };
    // An entry that cannot deliver still costs a ticket and a draw, and the bag goes on drawing
    // within the same take. With five tickets for an empty list the bounds are 5, 4, 3 and 2, and
    // the fifth ticket needs no number. The row with 1048576 tickets spends them all in one take,
    // so a take that called itself once per ticket would risk running out of stack.
    Case cases[] = {
        {"[5:[]]: every ticket spent in one take", bag(w(5, list())), 1, "nothing", {5, 4, 3, 2}},
        {"[1048576:[]]", bag(w(1 << 20, list())), 1, "nothing", {}},
        // The once delivers on one of its tickets; after it only spending is left.
        {"[3:[], 3:!1]", bag(w(3, list()), w(3, once(one()))), 2, "nothing", {}},
        // Its first draw does not reset the used literal, its second does and delivers.
        {"[2: a used literal]", bag(w(2, spent())), 1, "chip:purple", {2}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the same state again, as the previous one has moved the shared
        // generator.
        rng = kestrel::JavaLCG(1234, 5678);
        kestrel::JavaLCG expected(1234, 5678);
        std::string last;
        for (int i = 0; i < c.takes; ++i)
            last = take(*c.tree);
        EXPECT_EQ(last, c.last);
        auto& node = static_cast<GeneratorBag&>(*c.tree);
        EXPECT_EQ(node.remainCounts(), 0);
        // All tickets count as used, including those that delivered nothing.
        for (const GeneratorBag::Entry& entry : node.entries())
            EXPECT_EQ(entry.used, entry.count);
        EXPECT_FALSE(c.tree->has_more(context));
        std::vector<int32_t> bounds = c.bounds;
        if (bounds.empty()) {
            // One draw per ticket but the last, the tickets left being the bound.
            int32_t tickets = 0;
            for (const GeneratorBag::Entry& entry : node.entries())
                tickets += entry.count;
            // For the bag with 3 + 3 tickets this gives the bounds 6, 5, 4, 3 and 2, spread over
            // both takes.
            for (int32_t left = tickets; left > 1; --left)
                bounds.push_back(left);
        }
        for (int32_t bound : bounds)
            expected.nextInt(bound);
        EXPECT_EQ(rng.stateToString(), expected.stateToString());
    }
}

// Weights are 3 and 1, so the bound is 4: 0 to 2 pick purple and 3 picks the line. Unlike a bag
// nothing is used up, so the bound stays 4 for all twelve steps.
TEST_F(SequenceNodes, AFactoryDrawsOneNumberBelowTheTotalWeightPerStep) {
    kestrel::JavaLCG expected(1234, 5678);
    GeneratorPtr tree = fac(w(3, one()), w(1, lit({T("L")})));
    Steps want;
    for (int i = 0; i < 12; ++i)
        want.push_back(expected.nextInt(4) < 3 ? "chip:purple" : "chip:line");
    EXPECT_EQ(steps(*tree, context, rng, 12), want);
    EXPECT_EQ(rng.stateToString(), expected.stateToString());
}

TEST_F(SequenceNodes, AFactoryPassesOverAnEntryWithNothingAfterAReset) {
    // The repeat of 0 has more during its first pass but nothing after a reset: its weight
    // counts in the total, but a draw falling on it delivers nothing.
    kestrel::JavaLCG expected(1234, 5678);
    GeneratorPtr tree = fac(w(1, one()), w(1, rep(0, two())));
    // The bound is 1 + 1: a 0 falls on the purple literal and a 1 on the repeat. The draw is not
    // made again for another entry, so the step comes out as "nothing".
    const int32_t r = expected.nextInt(2);
    EXPECT_EQ(steps(*tree, context, rng, 1), Steps{r < 1 ? "chip:purple" : "nothing"});
}

TEST_F(SequenceNodes, AReferenceDeliversOneStepOfItsNamedGeneratorPerPass) {
    GeneratorPtr single = refTo("a");
    // An unregistered name is not an error; the reference just has nothing to deliver.
    EXPECT_EQ(steps(*single, context, rng, 1), Steps{"end"});

    context.register_generator("a", list(one(), two(), lit({T("3")})));
    // The list has three steps, yet the reference ends after one, because one pass of a reference
    // is one step of its target.
    EXPECT_EQ(steps(*single, context, rng, 2), (Steps{"chip:purple", "end"}));
    // References never reset their target: a loop over the reference continues the series.
    GeneratorPtr endless = loop(refTo("a"));
    // Starts at blue, since the earlier reference already took purple from the shared list. The
    // loop resets only the reference, so it ends when the list itself is used up.
    EXPECT_EQ(steps(*endless, context, rng, 3), (Steps{"chip:blue", "chip:green", "end"}));

    // A later registration takes effect at once.
    context.register_generator("a", loop(two()));
    // The name is looked up again at each step, so the reference that had ended comes back to life
    // with the new generator.
    EXPECT_EQ(steps(*endless, context, rng, 2), (Steps{"chip:blue", "chip:blue"}));
}

TEST_F(SequenceNodes, AChainOfReferencesDeeperThanTheBoundFailsInTheParsersForm) {
    GeneratorContext named;
    // The root refers to n0, n0 to n1, and so on up to n8, which refers to n9. Resolving n0 is the
    // first level and n7 the eighth, so n8 is the ninth and the name in the message.
    for (int i = 0; i < 9; ++i)
        named.register_generator("n" + std::to_string(i), refTo("n" + std::to_string(i + 1)));
    named.register_generator("n9", one());
    GeneratorPtr root = refTo("n0");
    try {
        steps(*root, named, rng, 1);
        FAIL() << "no failure";
    } catch (const GeneratorParseError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "parse failed at 0: references nested deeper than 8 through 'n8'");
        EXPECT_EQ(e.code(), GeneratorParseError::Code);
    }
    // The guard is released on the way out: the same tree fails the same way again.
    EXPECT_THROW(steps(*root, named, rng, 1), GeneratorParseError);
    // Eight nested references are within the bound.
    GeneratorContext chain;
    // Here the last name is n7, so the root and n0 to n6 make eight references, just at the limit.
    for (int i = 0; i < 7; ++i)
        chain.register_generator("n" + std::to_string(i), refTo("n" + std::to_string(i + 1)));
    chain.register_generator("n7", one());
    GeneratorPtr within = refTo("n0");
    EXPECT_EQ(steps(*within, chain, rng, 2), (Steps{"chip:purple", "end"}));
}

TEST_F(SequenceNodes, CollectTagsCountsWhatIsLeftOrWhatComesBackAfterResets) {
    GeneratorPtr tree = list(one(), two());
    // Uses up the "1", so that the two modes of collect_tags give different answers below.
    steps(*tree, context, rng, 1);
    std::vector<const ProducerTag*> out;
    tree->collect_tags(out, false);
    EXPECT_EQ(out, std::vector<const ProducerTag*>{T("2")});
    out.clear();
    tree->collect_tags(out, true);
    EXPECT_EQ(out, (std::vector<const ProducerTag*>{T("1"), T("2")}));
    out.clear();
    // collect_tags receives no context and cannot look a name up, so each reference adds the
    // placeholder tag. Two references add it twice: the result is a plain list without merging.
    join(refTo("x"), refTo("x"))->collect_tags(out, false);
    EXPECT_EQ(out, (std::vector<const ProducerTag*>{T("placeholder"), T("placeholder")}));
}

TEST_F(SequenceNodes, HasNonstandardTagsIsTheContentTest) {
    EXPECT_FALSE(
        GeneratorUtils::HasNonstandardTags(*list(lit({T("N")}), lit({T("C")}), lit({T("none")}))));
    // A single tag of this kind is enough, even next to a standard "N". A reference counts as
    // well, because its content is not known here.
    for (const char* tag : {"1", "S", "L", "stone", "ice", "egg"})
        EXPECT_TRUE(GeneratorUtils::HasNonstandardTags(*list(lit({T("N")}), lit({T(tag)})))) << tag;
    EXPECT_TRUE(GeneratorUtils::HasNonstandardTags(*list(lit({T("N")}), refTo("pool"))));
    // Once both steps are taken the answer is false although "1" and "2" are nonstandard: only
    // what is still to come is looked at.
    GeneratorPtr taken = list(one(), two());
    steps(*taken, context, rng, 2);
    EXPECT_FALSE(GeneratorUtils::HasNonstandardTags(*taken));
}

TEST(GeneratorUtils, AnEmptySnailIsFoundWhereverItsStepWouldAlwaysFail) {
    struct Case {
        const char* text;
        bool found;
    };
    // The check receives the tree alone, so a reference like &pool cannot be followed and counts
    // as not found.
    const Case cases[] = {
        {"snail", true},         {"1, [2, @snail 3]", true}, {"bomb snail", true},
        {"egg'1, snail'", true},  // the egg's content is a sequence of its own
        {"snail'1'", false},     {"snail bomb", false},  // the last chip kind counts: a bomb
        {"snail+egg'1'", false},  // another part of the step may bring the content
        {"(snail, 1)+2", false}, {"&pool", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GeneratorUtils::HoldsEmptySnail(*GeneratorParser::Instance().parse(c.text)),
                  c.found);
    }
}

// A tree with every kind, part way through its series.
GeneratorPtr everyKind() {
    // The bag's three tickets last two steps each and a join ends with its shortest part, so after
    // at most six steps the series passes on to the loop.
    return list(join(bag(w(2, list(one(), two())), w(1, rep(2, lit({T("L"), T("-")})))),
                     fac(w(3, lit({T("3")})), w(1, once(takeN(2, lit({T("aquarium")}, {5})))))),
                loop(list(refTo("pool"), GeneratorEmpty::Ptr(), lit({T("B")}))));
}

// The random generator is taken by value, so each run starts from the same state and leaves the
// caller's one untouched. That makes two runs comparable. The context is taken by reference and
// does move on.
Steps run(Generator& tree, GeneratorContext& context, kestrel::JavaLCG rng, int n) {
    return steps(tree, context, rng, n);
}

TEST_F(SequenceNodes, ASavedTreeReadsBackAndContinuesWithTheSameSteps) {
    context.register_generator("pool", loop(list(lit({T("4")}), lit({T("5")}))));
    GeneratorPtr tree = everyKind();
    // Three steps leave counters, used flags and a partly spent bag in the tree, so that saving
    // covers progress as well as structure.
    steps(*tree, context, rng, 3);

    GeneratorPtr read;
    // The binary form is used for the round trip and JSON only for comparing, which would reveal a
    // field that is written but not read back.
    binaryRoundTrip([&](kestrel::IStore& s) { GeneratorRegistry::Save(*tree, s); },
                    [&](kestrel::IRead& r) { read = GeneratorRegistry::Read(r); });
    EXPECT_EQ(describe(*read), describe(*tree));
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { GeneratorRegistry::Save(*read, s); }),
              storedJson([&](kestrel::IStore& s) { GeneratorRegistry::Save(*tree, s); }));

    // The named generator is shared, so each copy runs against a context copy of its own.
    GeneratorContext other;
    // Cloned after the first steps, so the copy of the pool is at the same position as the
    // original when both runs begin.
    other.register_generator("pool", context.resolve("pool")->clone());
    const Steps original = run(*tree, context, rng, 12);
    EXPECT_EQ(run(*read, other, rng, 12), original);
    // A bomb exists only in the final loop, so finding one proves that the compared steps went
    // beyond the join.
    EXPECT_NE(std::find(original.begin(), original.end(), "chip:bomb"), original.end());
}

TEST_F(SequenceNodes, ACloneIsIndependentOfItsOriginal) {
    GeneratorPtr tree = everyKind();
    steps(*tree, context, rng, 2);
    GeneratorPtr copy = tree->clone();
    // The record is taken before the copy runs and compared again afterwards, so a step of the
    // copy that reached into the original would change it.
    const std::string saved =
        storedJson([&](kestrel::IStore& s) { GeneratorRegistry::Save(*tree, s); });
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { GeneratorRegistry::Save(*copy, s); }), saved);
    // Nothing is registered in this context, so both runs can share it: there is no named
    // generator that the first run could move on for the second.
    GeneratorContext other;
    const Steps fromCopy = run(*copy, other, rng, 8);
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { GeneratorRegistry::Save(*tree, s); }), saved);
    EXPECT_EQ(run(*tree, other, rng, 8), fromCopy);
    // The empty generator is a single shared object and its clone is that object. Letting go of a
    // GeneratorPtr to it must therefore not delete it.
    EXPECT_EQ(&GeneratorEmpty::Instance(), GeneratorEmpty::Instance().clone().get());
}

TEST(GeneratorRegistry, SavedKeysOfEachKind) {
    struct Case {
        GeneratorPtr node;
        const char* json;
    };
    // The exact text is pinned, because existing saves depend on these ids and keys. A fresh
    // repeat already counts its first pass with "cur" 1, while a step limit starts at 0. An
    // "active" of -1 means that no bag entry is running. A bag wraps its generator in a record
    // with counters, whereas a factory writes the weight "$w" into the generator's own record.
    Case cases[] = {
        {GeneratorEmpty::Ptr(), R"({"id":2})"},
        {lit({T("1"), T("stone")}, {7}),
         R"({"id":6,"used":false,"tags":[{"tag":"purple"},{"tag":"stone"}],"numbers":[{"val":7}]})"},
        {join(one()), R"({"id":4,"gen":[{"id":6,"used":false,"tags":[{"tag":"purple"}]}]})"},
        {rep(3, GeneratorEmpty::Ptr()), R"({"id":10,"gen":{"id":2},"max":3,"cur":1})"},
        {takeN(2, GeneratorEmpty::Ptr()), R"({"id":11,"gen":{"id":2},"max":2,"cur":0})"},
        {once(GeneratorEmpty::Ptr()), R"({"id":8,"gen":{"id":2}})"},
        {refTo("pool"), R"({"id":9,"ref":"pool","used":false})"},
        {bag(w(2, GeneratorEmpty::Ptr())),
         R"({"id":1,"active":-1,"rem":2,"gens":[{"gen":{"id":2},"count":2,"used":0}]})"},
        {fac(w(3, GeneratorEmpty::Ptr())), R"({"id":3,"gens":[{"id":2,"$w":3}]})"},
    };
    for (Case& c : cases)
        EXPECT_EQ(storedJson([&](kestrel::IStore& s) { GeneratorRegistry::Save(*c.node, s); }),
                  c.json);
    // Reading has to return the shared object too, since code may compare against its address.
    JsonRead empty(R"({"id":2})");
    EXPECT_EQ(GeneratorRegistry::Read(empty.reader).get(), &GeneratorEmpty::Instance());
}

TEST(GeneratorRegistry, RefusesRecordsThatDoNotFitTogether) {
    // Wraps the empty generator in MaxDepth once nodes, which makes one level more than the limit
    // allows.
    std::string deep = R"({"id":2})";
    for (int i = 0; i < GeneratorRegistry::MaxDepth; ++i)
        deep = R"({"id":8,"gen":)" + deep + "}";
    struct Case {
        std::string json;
        const char* message;
    };
    // For a bag, "used" lies between 0 and "count", and "rem" equals the counts minus the uses:
    // one unused ticket with "rem" 2 is refused. "active" must be the index of an entry, so 1 is
    // refused when there is only entry 0. Factory weights must add up to at most 2147483647,
    // because the total serves as the bound of a 32-bit draw.
    const Case cases[] = {
        {R"({})", "invalid generator encoded"},
        {R"({"id":12})", "invalid generator encoded"},
        {R"({"id":7})", "invalid generator loop"},
        {R"({"id":8,"gen":{"id":0}})", "invalid generator encoded"},
        {R"({"id":10,"max":2})", "invalid repeat generator"},
        {R"({"id":11,"max":2})", "invalid repeat generator"},
        {R"({"id":6,"tags":[{"tag":"purple"},{"tag":"glitter"}]})",
         "invalid generator tag 'glitter'"},
        {R"({"id":6,"tags":[{"tag":"line"},{"tag":"stone"}]})",
         "invalid generator literal: its tags aim at two layers"},
        {R"({"id":1,"rem":1,"gens":[{"count":1}]})",
         "invalid generator bag: an entry has no generator"},
        {R"({"id":1,"rem":1,"gens":[{"gen":{"id":2},"count":1,"used":2}]})",
         "invalid generator bag: a count or use counter is out of range"},
        {R"({"id":1,"rem":0,"gens":[{"gen":{"id":2},"count":-1}]})",
         "invalid generator bag: a count or use counter is out of range"},
        {R"({"id":1,"rem":2,"gens":[{"gen":{"id":2},"count":1}]})",
         "invalid generator bag: \"rem\" is not the number of tickets left"},
        {R"({"id":1,"rem":-2,"gens":[{"gen":{"id":2},"count":2147483647},{"gen":{"id":2},"count":1}]})",
         "invalid generator bag: the counts add up beyond 32 bits"},
        {R"({"id":1,"active":1,"rem":1,"gens":[{"gen":{"id":2},"count":1}]})",
         "invalid generator bag: the active entry does not exist"},
        {R"({"id":3,"gens":[{"id":2,"$w":-1}]})",
         "invalid generator factory: a weight is negative"},
        {R"({"id":3,"gens":[{"id":2,"$w":2147483647},{"id":2,"$w":1}]})",
         "invalid generator factory: the weights add up beyond 2147483647"},
        {deep, "generator nested deeper than 100"},
    };
    for (const Case& c : cases) {
        // Only the start of the record is shown, as the deeply nested one would fill the log.
        SCOPED_TRACE(c.json.substr(0, 80));
        JsonRead read(c.json);
        try {
            GeneratorRegistry::Read(read.reader);
            FAIL() << "read";
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "invalid_generator");
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // One level less is read.
    JsonRead within(deep.substr(std::string(R"({"id":8,"gen":)").size(),
                                deep.size() - std::string(R"({"id":8,"gen":)").size() - 1));
    EXPECT_EQ(GeneratorRegistry::Read(within.reader)->get_id(), GeneratorID::Once);
}

TEST(GeneratorContext, SavesNamesInUtf16OrderAndReadsThemBack) {
    GeneratorContext context;
    context.register_generator("b", lit({T("2")}));
    context.register_generator("a", lit({T("1")}));
    context.register_generator("B", lit({T("B")}));
    // Registering a name again replaces its generator, so "a" is saved once and with green.
    context.register_generator("a", lit({T("3")}));
    const std::string saved = storedJson([&](kestrel::IStore& s) { context.save(s); });
    // The order is that of the code units and not of registration: "B" (66) comes before "a" (97)
    // and "b" (98). A fixed order gives equal contexts equal records.
    EXPECT_EQ(saved, R"({"gens":[)"
                     R"({"$key":"B","id":6,"used":false,"tags":[{"tag":"bomb"}]},)"
                     R"({"$key":"a","id":6,"used":false,"tags":[{"tag":"green"}]},)"
                     R"({"$key":"b","id":6,"used":false,"tags":[{"tag":"blue"}]}]})");

    GeneratorContext read;
    // Present only to show that reading replaces the contents instead of adding to them.
    read.register_generator("stale", lit({T("4")}));
    JsonRead archive(saved);
    read.read(archive.reader);
    EXPECT_EQ(read.size(), 3u);
    EXPECT_EQ(read.resolve("stale"), nullptr);
    EXPECT_EQ(describe(*read.resolve("a")), "lit(green)");
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { read.save(s); }), saved);

    // A record without "gens" is valid and empties the context.
    JsonRead none(R"({})");
    read.read(none.reader);
    EXPECT_EQ(read.size(), 0u);

    // The generator itself is readable, but without a name it could never be referred to, so the
    // whole read is refused.
    JsonRead nameless(R"({"gens":[{"id":2}]})");
    try {
        read.read(nameless.reader);
        FAIL() << "read";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(std::string(e.what()), "named generator without \"$key\"");
    }
}

}  // namespace
