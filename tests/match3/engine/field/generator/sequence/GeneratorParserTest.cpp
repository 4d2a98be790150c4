/*
 * Checks the generator language from text to tree, from tree to played steps and from tree to
 * snapshot and back. Tables compare describe()'s rendering of each parsed tree, or the message and
 * position of each failure, while steps() plays a tree with a context and an RNG and lists what it
 * delivers. The final test registers named generators in a GeneratorContext, where references may
 * point to names that don't exist yet but must not lead back to the name being registered.
 */
#include "match3/engine/field/generator/sequence/GeneratorParser.h"

#include <gtest/gtest.h>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/field/generator/sequence/SequenceTrees.h"
#include "match3/level/LevelTestIO.h"

using namespace match3;
using namespace match3::sequence;
using namespace match3::testing_seq;
using match3::testing_io::JsonRead;
using match3::testing_io::storedJson;
using Steps = std::vector<std::string>;

namespace {

GeneratorPtr parse(std::string_view text) {
    return GeneratorParser::Instance().parse(text);
}

// Gives the message of the failure, or "parsed" when there was none, so a text that is wrongly
// accepted shows up as a plain mismatch in the table.
std::string failureOf(std::string_view text) {
    try {
        parse(text);
    } catch (const GeneratorParseError& e) {
        EXPECT_EQ(e.code(), GeneratorParseError::Code);
        return e.what();
    }
    return "parsed";
}

std::string repeated(const char* part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

TEST(GeneratorParser, TextsGiveTheirTrees) {
    // The text is a std::string because some rows are built by repeated(); a view would outlive
    // the temporary it points into.
    struct Case {
        std::string text;
        const char* tree;
    };
    // The rows fix how tightly the operators bind. A count with * or @ takes just the next item,
    // so "3*L+B" repeats the line and not the bomb, whereas ! takes the rest of the join, so
    // "1+!2+3" puts 2 and 3 under one once. A comma with nothing before it makes an empty list
    // entry, but one at the very end adds nothing. In the last row the parentheses use all but one
    // of the allowed levels and the literal takes the one left.
    const Case cases[] = {
        {"1, 2, 3", "list(lit(purple), lit(blue), lit(green))"},
        {"1 2", "lit(purple blue)"},
        {"2L-", "lit(blue line hor)"},
        {"S|O", "lit(super ver omni)"},
        {"@(1, 2, 3)", "loop(list(lit(purple), lit(blue), lit(green)))"},
        {"!1+2", "once(join(lit(purple), lit(blue)))"},
        {"1+!2+3", "join(lit(purple), once(join(lit(blue), lit(green))))"},
        {"@1, 2", "list(loop(lit(purple)), lit(blue))"},
        {"3*L+B", "join(rep3(lit(line)), lit(bomb))"},
        {"2*3@1", "rep2(take3(lit(purple)))"},
        {"[3: 1, 1: B]", "bag(3:lit(purple) 1:lit(bomb))"},
        {"[1, 2]", "bag(1:lit(purple) 1:lit(blue))"},
        {"[3@1+2, 0: N]", "bag(1:join(take3(lit(purple)), lit(blue)) 0:lit(normal))"},
        {"{2: 1, 1: 2+stone}", "fac(2:lit(purple) 1:join(lit(blue), lit(stone @stone)))"},
        {"5@{1, 2, 3}", "take5(fac(1:lit(purple) 1:lit(blue) 1:lit(green)))"},
        {"egg'1, 2'", "lit(egg 'list(lit(purple), lit(blue))')"},
        {"egg'1, snail\"2 egg'3'\"'",
         "lit(egg 'list(lit(purple), lit(snail 'lit(blue egg 'lit(green)')'))')"},
        {"v2 honey", "lit(v2 honey @honey)"},
        {"aquarium #12", "lit(aquarium #12 @aquarium)"},
        {"aquarium # 5", "lit(aquarium red #0 @aquarium)"},
        {"#", "lit(#0 @-)"},
        {"1 v2", "lit(purple v2 @-)"},
        {"1 stone", "lit(purple stone @stone)"},
        {"Bline", "lit(bomb line)"},
        {"&pool+1", "join(ref(pool), lit(purple))"},
        {"& pool_2", "ref(pool_2)"},
        {"1,,2", "list(lit(purple), list(), lit(blue))"},
        {"1,", "lit(purple)"},
        {",", "list()"},
        {"", "empty"},
        {" \t\r\n/* c */ // x", "empty"},
        {"()", "empty"},
        {"(1)", "lit(purple)"},
        {"01", "lit(purple)"},
        {"1 // x", "lit(purple)"},
        {"1 /* x */ 2", "lit(purple blue)"},
        {"[]", "bag()"},
        {"[,1]", "bag(1:list() 1:lit(purple))"},
        {"[1,]", "bag(1:lit(purple))"},
        {"{0: 1}", "fac(0:lit(purple))"},
        {"placeholder, none", "list(lit(placeholder @none), lit(none @none))"},
        {"0*1, 0@1", "list(rep0(lit(purple)), take0(lit(purple)))"},
        // Counts and weights take any 32-bit value, and their sums too.
        {"[10001: 1, 1: 2]", "bag(10001:lit(purple) 1:lit(blue))"},
        {"[2147483646: 1, 1: 2]", "bag(2147483646:lit(purple) 1:lit(blue))"},
        {"{2147483647: 1}", "fac(2147483647:lit(purple))"},
        {repeated("(", GeneratorParser::MaxDepth - 1) + "1" +
             repeated(")", GeneratorParser::MaxDepth - 1),
         "lit(purple)"},
    };
    // Names the row's text in a failure, as the trees alone wouldn't tell which row went wrong.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(describe(*parse(c.text)), c.tree);
    }
}

TEST(GeneratorParser, BadTextsFailWithTheirReasonAndPosition) {
    struct Case {
        std::string text;
        const char* message;
    };
    // An invalid tag is reported where reading stopped, after the word and any spaces behind it:
    // "12" gives 2 and "12 ,3" gives 3. "Line" reads as the tag L followed by "ine". Weights fail
    // at the entry that takes the sum over the limit: in "[2147483647: 1, 1: 2]" the second entry
    // begins at 16. In the last row the two eggs and 998 brackets make 1000 levels, so the next
    // bracket fails at 8 + 998 = 1006, which shows that quoted texts share one depth and one
    // position count with the text around them.
    const Case cases[] = {
        {"12", "parse failed at 2: invalid tag '12'"},
        {"12 ,3", "parse failed at 3: invalid tag '12'"},
        {"1 12", "parse failed at 4: invalid tag '12'"},
        {"0", "parse failed at 1: invalid tag '0'"},
        {"a", "parse failed at 1: invalid tag 'a'"},
        {"Line", "parse failed at 4: invalid tag 'ine'"},
        {"[7]", "parse failed at 2: invalid tag '7'"},
        {"line stone", "parse failed at 10: can`t compute layers, when try parse item_lhs"},
        {"1 line stone ", "parse failed at 13: can`t compute layers, when try parse lhs from 1"},
        {"[2 line stone]", "parse failed at 13: can`t compute layers, when try parse item from 2"},
        {"1 2@3", "parse failed at 3: unexpected character"},
        {"2: 1", "parse failed at 1: unexpected character"},
        {"+1", "parse failed at 0: unexpected character"},
        {"1 / 2", "parse failed at 2: unexpected character"},
        {"3@", "parse failed at 2: expected generator"},
        {"3*", "parse failed at 2: expected generator"},
        {"1+", "parse failed at 2: expected generator"},
        {"[2:]", "parse failed at 3: expected generator"},
        {"! ", "parse failed at 2: expected generator"},
        {"&", "parse failed at 1: expected reference name"},
        {"& +", "parse failed at 2: expected reference name"},
        {"(1, 2", "parse failed at 5: expected ')'"},
        {"egg'1,2", "parse failed at 7: expected '''"},
        {"egg\"1", "parse failed at 5: expected '\"'"},
        {"[1}", "parse failed at 2: expected ']'"},
        {"{1", "parse failed at 2: expected '}'"},
        {"/* x", "parse failed at 4: unexpected end of string inside comment"},
        {"1 /*/", "parse failed at 5: unexpected end of string inside comment"},
        // Positions count UTF-16 code units: "é" is one, the emoji two.
        {"/* \xc3\xa9 */ 12", "parse failed at 10: invalid tag '12'"},
        {"/* \xf0\x9f\x98\x80 */ 12", "parse failed at 11: invalid tag '12'"},
        {"1 \xc3\xa9", "parse failed at 2: unexpected character"},
        // Numbers beyond 32 bits fail where their digits begin.
        {"2147483647", "parse failed at 10: invalid tag '2147483647'"},
        {"2147483648", "parse failed at 0: number out of range"},
        {"1 #99999999999", "parse failed at 3: number out of range"},
        {"3 99999999999", "parse failed at 2: number out of range"},
        // A bag's tickets and a factory's total are 32-bit numbers.
        {"[2147483647: 1, 1: 2]", "parse failed at 16: weights add up beyond 2147483647"},
        {"{2147483647: 1, 2}", "parse failed at 16: weights add up beyond 2147483647"},
        // Nesting is bounded: the 1001st head inside the others fails where it begins.
        {repeated("(", 1001) + "1" + repeated(")", 1001),
         "parse failed at 1000: nested deeper than 1000"},
        {repeated("@", 1010) + "1", "parse failed at 1000: nested deeper than 1000"},
        {"egg'egg\"" + repeated("[", 1010), "parse failed at 1006: nested deeper than 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(failureOf(c.text), c.message);
    }
    // A failure leaves nothing behind: the next parse starts afresh.
    EXPECT_EQ(describe(*parse("egg'1'")), "lit(egg 'lit(purple)')");
}

// Literals nested in quotes, each level adding three node records (a literal, its nested list
// and a join); quote marks alternate from one level to the next.
std::string nestedEggs(int levels) {
    std::string text;
    std::string closing;
    for (int i = 0; i < levels; ++i) {
        // A quote of the same kind would close the level above instead of opening a new one, hence
        // the alternation.
        const char mark = i % 2 == 0 ? '\'' : '"';
        text += std::string("egg") + mark + "1, 2+";
        // Put in front, so that the innermost quote is closed first. Two levels give egg'1,
        // 2+egg"1, 2+3"'.
        closing = mark + closing;
    }
    return text + "3" + closing;
}

TEST(GeneratorParser, TreesWithinTheRegistrysBoundReadBackFromASnapshot) {
    // 33 levels make 100 nested records.
    GeneratorPtr tree = parse(nestedEggs(33));
    // The 33 levels take 33 * 3 = 99 records and the innermost literal is the 100th, which is just
    // within the bound.
    const std::string saved =
        storedJson([&](kestrel::IStore& s) { GeneratorRegistry::Save(*tree, s); });
    JsonRead read(saved);
    GeneratorPtr back = GeneratorRegistry::Read(read.reader);
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { GeneratorRegistry::Save(*back, s); }), saved);

    // One more level makes 34 * 3 + 1 = 103 records. It parses, since the parser's own limit is
    // far higher, so the refusal has to come from saving.
    GeneratorPtr deeper = parse(nestedEggs(34));
    try {
        storedJson([&](kestrel::IStore& s) { GeneratorRegistry::Save(*deeper, s); });
        FAIL() << "saved";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_generator");
        EXPECT_EQ(std::string(e.what()), "can't save a generator nested deeper than 100");
    }
}

TEST(GeneratorParser, TheDeepestParsedTreePlays) {
    GeneratorContext context;
    kestrel::JavaLCG rng(1, 2);
    // The loops and the literal inside them together use every level the parser allows, so
    // stepping and cloning must cope with any depth that parsing lets through.
    GeneratorPtr tree = parse(repeated("@", GeneratorParser::MaxDepth - 1) + "1");
    EXPECT_EQ(steps(*tree, context, rng, 2), (Steps{"chip:purple", "chip:purple"}));
    GeneratorPtr copy = tree->clone();
    EXPECT_EQ(steps(*copy, context, rng, 1), (Steps{"chip:purple"}));
}

TEST(GeneratorParser, ParsedTreesStepAsTheLanguageSays) {
    GeneratorContext context;
    kestrel::JavaLCG rng(1, 2);
    // The take outlasts its two-item list, which starts again for the third step; after three the
    // generator ends.
    EXPECT_EQ(steps(*parse("3@(1,2)"), context, rng, 4),
              (Steps{"chip:purple", "chip:blue", "chip:purple", "end"}));
    // The once keeps its used state when the loop starts over, so purple comes a single time and
    // blue fills the later rounds.
    EXPECT_EQ(steps(*parse("@(!1, 2)"), context, rng, 4),
              (Steps{"chip:purple", "chip:blue", "chip:blue", "chip:blue"}));
    // Tickets whose entry delivers nothing are drawn within the same take.
    EXPECT_EQ(steps(*parse("[9999: (), 1: 1]"), context, rng, 2), (Steps{"chip:purple", "end"}));
    EXPECT_EQ(steps(*parse("egg'1, 2' v2, 1 frozen"), context, rng, 3),
              (Steps{"chip:egg,v2+1", "frozen:purple,frozen", "end"}));
}

TEST(GeneratorParser, ANameWhoseReferencesLeadBackToItIsNotRegistered) {
    kestrel::JavaLCG rng(1, 2);
    // Registers the text and gives the error message, or "registered". The context comes in by
    // reference, so what one call registers is there for the next.
    const auto refusal = [&](GeneratorContext& context, const std::string& name,
                             std::string_view text) -> std::string {
        try {
            context.register_generator(name, parse(text));
        } catch (const GeneratorParseError& e) {
            EXPECT_EQ(e.code(), GeneratorParseError::Code);
            return e.what();
        }
        return "registered";
    };

    GeneratorContext self;
    EXPECT_EQ(refusal(self, "a", "@(1+&a)"), "parse failed at 4: reference cycle a -> a");
    // A refused name isn't kept, not even as an empty entry.
    EXPECT_EQ(self.resolve("a"), nullptr);

    // "a" named an unknown "b" when it was registered; "b" naming "a" would close the cycle,
    // so "b" stays unknown and "a" plays on.
    GeneratorContext later;
    later.register_generator("a", parse("1, &b"));
    EXPECT_EQ(refusal(later, "b", "2+ &a"), "parse failed at 3: reference cycle b -> a -> b");
    EXPECT_EQ(later.resolve("b"), nullptr);
    // The loop delivers a's purple chip and then ends, because the unknown "b" has nothing to
    // give.
    EXPECT_EQ(steps(*parse("@&a"), later, rng, 3), (Steps{"chip:purple", "end", "end"}));
    // A longer chain is named whole, from the name being registered.
    later.register_generator("c", parse("&a"));
    EXPECT_EQ(refusal(later, "b", "3, [&c]"),
              "parse failed at 4: reference cycle b -> c -> a -> b");
    // Replacing a name drops its old references: "a" no longer names "b".
    later.register_generator("a", parse("1"));
    // The same text was refused a moment ago with "a" still pointing at "b", so this shows that
    // the check follows the references as they are now.
    EXPECT_EQ(refusal(later, "b", "3, [&c]"), "registered");

    // A snapshot that holds a cycle is refused and leaves the context as it was.
    GeneratorContext read;
    read.register_generator("x", parse("1"));
    // Neither entry is a cycle by itself: "a" names "b", which is still unknown when "a" is read.
    // The check has to look at the whole set. There is no source text to point into, so the error
    // is an EngineExternalError without a position.
    JsonRead snapshot(R"({"gens":[{"$key":"a","id":9,"ref":"b"},{"$key":"b","id":9,"ref":"a"}]})");
    try {
        read.read(snapshot.reader);
        FAIL() << "read";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_generator");
        EXPECT_EQ(std::string(e.what()), "named generators refer to each other: a -> b -> a");
    }
    // The old name survives and neither new one appears, so the names read are taken over
    // together, once they have passed the check.
    EXPECT_NE(read.resolve("x"), nullptr);
    EXPECT_EQ(read.resolve("a"), nullptr);
}

}  // namespace
