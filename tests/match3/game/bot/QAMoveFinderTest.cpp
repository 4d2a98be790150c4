/*
 * Runs QAMoveFinder over small boards written as text and checks the moves it lists, their scores
 * and the choice among equals. A search is one start followed by process calls until it returns
 * true; after that the cell values, depths and scores can be read. Expected scores are not stored
 * numbers: Probe reads the finder's own cell values and each test adds up the cells a move should
 * reach. Board changes such as replaced chips, covers or movesLeft therefore come before the
 * search that is to rate them.
 */
#include "match3/game/bot/QAMoveFinder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/hint/HintSuggestion.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/engine/trigger/missile/EvalScoreBuilder.h"
#include "match3/level/Direction.h"
#include "random/JavaLCG.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Pos = std::pair<int32_t, int32_t>;

// Gives a move a short, comparable form such as "swap 0,2>0,3", source cell first. A null move
// reads "none", and a move that is not a swap is taken to be a use, so a third kind of move needs
// its own branch here.
std::string text(const EngineMove* move) {
    if (!move)
        return "none";
    if (auto* swap = dynamic_cast<const InteractMoveSwap*>(move)) {
        return "swap " + std::to_string(swap->fromRow) + "," + std::to_string(swap->fromColumn) +
               ">" + std::to_string(swap->toRow) + "," + std::to_string(swap->toColumn);
    }
    auto* use = dynamic_cast<const InteractMoveUse*>(move);
    return "use " + std::to_string(use->fromRow) + "," + std::to_string(use->fromColumn);
}

std::string allMoves(const QAMoveFinder& finder) {
    std::string out;
    for (const EngineMove* move : finder.getMoves())
        out += (out.empty() ? "" : "; ") + text(move);
    return out;
}

// Runs one whole search. The loop body is empty because process does the work itself and reports
// true once the search is finished. The suggestion passed in is the one held by the board's own
// hint engine.
void search(QAMoveFinder& finder, AsciiBoard& board, kestrel::JavaLCG& rng) {
    finder.start(board.field, rng, board.engine.hint().suggestion);
    while (!finder.process()) {
    }
}

// Puts a chip in a cell of a board that is already filled. The old chip is extracted and disposed
// of first, and an empty cell skips that step. Call it before the search, since the ratings come
// from the board as the search finds it.
void replace(AsciiBoard& board, int32_t row, int32_t column, Chip* chip) {
    EngineCell& cell = *board.cell(row, column);
    if (cell.incomingChip)
        cell.extractChip(board.field)->dispose();
    cell.putChip(board.field, chip);
}

// The colour behind a board letter, by index: slot 0 is the colour of the letter a, as the colour
// reach test shows.
const EngineColor* slot(AsciiBoard& board, int32_t i) {
    return board.engine.colors().atIndex(i);
}

// A searched finder's values, read as a designer would: what visiting a set of cells adds.
class Probe {
public:
    Probe(AsciiBoard& board, QAMoveFinder& finder) : board_(board), finder_(finder) {}

    double v(int32_t r, int32_t c) const {
        return finder_.value(QAMoveFinder::Map::Pure, *board_.cell(r, c));
    }
    // Each cell's value plus the visit base.
    double visits(const std::vector<Pos>& cells) const {
        // The sum follows the list as given, so a cell named twice counts twice, which the cross
        // check relies on. VisitBase is added per cell: two cells worth 10 and 20 give 30 plus
        // twice the base.
        double sum = 0;
        for (const auto& [r, c] : cells)
            sum += v(r, c) + QAMoveFinder::VisitBase;
        return sum;
    }
    double all() const {
        double sum = 0;
        for (const EngineCell* cell : board_.field.activeCells)
            sum += v(cell->row, cell->column) + QAMoveFinder::VisitBase;
        return sum;
    }
    // The unvisited cell of greatest value, first in row-major order on ties.
    Pos highest(const std::set<Pos>& visited) const {
        // Since the best starts at 0 and only a strictly greater value replaces it, a cell whose
        // value cuts to 0 is not chosen, and {-1, -1} comes back when nothing qualifies.
        Pos best{-1, -1};
        int64_t bestValue = 0;
        for (const EngineCell* cell : board_.field.activeCells) {
            const Pos p{cell->row, cell->column};
            // Values are compared as whole numbers, so 7.9 and 7.2 tie at 7 and the earlier cell
            // is kept. Comparing the doubles would pick a different cell in such a case.
            const auto value = static_cast<int64_t>(v(p.first, p.second));
            if (!visited.count(p) && value > bestValue) {
                bestValue = value;
                best = p;
            }
        }
        return best;
    }
    // Starts a probe of one primitive over the pure map.
    void begin() {
        // The search leaves visits, a selected map and a running score behind in the finder. All
        // three are reset, as an old visit would keep a cell from counting and an old score would
        // shift the sum.
        finder_.clearVisits();
        finder_.useMap(QAMoveFinder::Map::Pure);
        finder_.totalScore = 0;
    }

private:
    AsciiBoard& board_;
    QAMoveFinder& finder_;
};

// Relies on scores() running parallel to getMoves(), so that one index serves both. A move that is
// not listed fails the test and names the moves found; the 0 returned only lets the test go on.
double scoreOf(const QAMoveFinder& finder, const std::string& move) {
    for (size_t i = 0; i < finder.getMoves().size(); ++i) {
        if (text(finder.getMoves()[i]) == move)
            return finder.scores()[i];
    }
    ADD_FAILURE() << "no move " << move << " among " << allMoves(finder);
    return 0;
}

}  // namespace

TEST(QAMoveFinderTest, ScansCellsRowByRowAndRatesEachPairFromBothSides) {
    AsciiBoard board("aaba\ncdef\nfexd");
    kestrel::JavaLCG rng(0, 5);
    QAMoveFinder finder;
    finder.start(board.field, rng, board.engine.hint().suggestion);
    // Starts at 1 because the call that returns true ends the loop without being counted in its
    // body: twelve false results and the final true make 13.
    int32_t calls = 1;
    while (!finder.process())
        ++calls;
    EXPECT_EQ(calls, 13) << "twelve active cells, done on the thirteenth call";
    EXPECT_EQ(allMoves(finder), "swap 0,2>0,3; swap 0,3>0,2");
    ASSERT_EQ(finder.scores().size(), 2u);
    EXPECT_EQ(finder.scores()[0], finder.scores()[1]);
    EXPECT_TRUE(finder.hasMove());
    EXPECT_TRUE(finder.process()) << "a finished search stays finished";
}

TEST(QAMoveFinderTest, ABoardWithoutMovesYieldsNone) {
    // Equal letters sit two apart in the rows and columns, and no single swap can bring three of
    // them into line.
    AsciiBoard board("abab\ncdcd\nabab");
    kestrel::JavaLCG rng(0, 5);
    QAMoveFinder finder;
    search(finder, board, rng);
    EXPECT_FALSE(finder.hasMove());
    EXPECT_EQ(finder.getBestMove(), nullptr);
    EXPECT_EQ(finder.getRandomMove(rng), nullptr);
}

// The counter restarts at 0 at every new best: the first equal move always replaces the kept
// one, each later one with chance 1 / candidates, one draw of the finder's generator each.
TEST(QAMoveFinderTest, EqualRatingsAreDrawnWithTheCallersGenerator) {
    AsciiBoard two("aaba\ncdef\nfexd");
    // One finder serves all fifty searches, so start must also drop the moves and the best of the
    // search before.
    QAMoveFinder finder;
    for (int32_t seed = 1; seed <= 50; ++seed) {
        kestrel::JavaLCG rng(0, seed);
        kestrel::JavaLCG predicted(0, seed);
        search(finder, two, rng);
        EXPECT_EQ(text(finder.getBestMove()), "swap 0,3>0,2") << "the later of two, seed " << seed;
        // With two equal moves the only draw is nextInt(1), which can give nothing but 0, so the
        // later move wins whatever the seed. The draw still advances the generator, and comparing
        // the states proves that exactly one was made.
        predicted.nextInt(1);
        EXPECT_EQ(rng.stateToString(), predicted.stateToString()) << "one draw, seed " << seed;
    }
}

TEST(QAMoveFinderTest, DepthCountsCellsBelowTheGeneratorAndIsZeroWithoutFeed) {
    AsciiBoard board("abc\nbca\ncab\ngen 0,0 top");
    kestrel::JavaLCG rng(0, 5);
    QAMoveFinder finder;
    search(finder, board, rng);
    // The depths are joined row by row with slashes, so one comparison covers all nine cells.
    std::string depths;
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c)
            depths += std::to_string(finder.depth(*board.cell(r, c)));
        depths += r < 2 ? "/" : "";
    }
    EXPECT_EQ(depths, "000/111/222")
        << "below the generator and under cells without feed alike: 0, then 1, then 2";
}

// The value of a cell: the missile search's value of a hit there (at least 0) plus the
// square of its depth, then three smoothing passes that add a quarter, an eighth and a
// twelfth of each straight neighbour's previous value.
TEST(QAMoveFinderTest, CellValuesAreTheMissileValuesSmoothedThreeTimes) {
    struct Case {
        int32_t movesLeft;
        int32_t mode;
    };
    // The number of moves left selects the scoring mode of the missile search, so each case pairs
    // a count with the mode the finder must have used for it.
    for (const Case& k :
         {Case{20, EvalScoreBuilder::ModeAlt}, Case{3, EvalScoreBuilder::ModeValeSplash}}) {
        AsciiBoard board("aaba\ncdef\nfexd\ngen 0,1 top");
        board.engine.movesLeft = k.movesLeft;
        kestrel::JavaLCG rng(0, 5);
        QAMoveFinder finder;
        search(finder, board, rng);

        const std::vector<EngineCell*>& cells = board.field.activeCells;
        // The scan has to describe the same hit that the finder evaluates, a predicted swap match,
        // or the scores would not be comparable.
        HitSource hit;
        hit.sourceId = HitSource::ID_SWAP_MATCH;
        hit.flags = HitSource::FLAG_PREDICT;
        EvalScoreBuilder builder;
        builder.setMode(k.mode);
        MissileTargetSearch& scan = board.field.missileLauncher().search;
        scan.scanTargetForSource(hit, builder);
        std::vector<double> values;
        for (EngineCell* cell : cells) {
            // A negative missile score is raised to 0 before the depth is added: a score of -5 at
            // depth 2 gives 4, not -1.
            const double d = finder.depth(*cell);
            values.push_back(std::max(0.0, scan.getCellEvaluation(cell)->score.toNumericScore()) +
                             d * d);
        }
        // The scan belongs to the board's missile launcher and not to this test, so it is cleared,
        // but only after every evaluation has been read from it.
        scan.clearScan();
        for (int32_t pass = 0; pass < 3; ++pass) {
            // Each pass reads from a copy, so a cell already raised in this pass does not feed its
            // neighbours until the next one. A neighbour that stood at 24 before each pass would
            // add 6, then 3, then 2.
            const std::vector<double> before = values;
            for (size_t i = 0; i < cells.size(); ++i) {
                const int32_t r = cells[i]->row;
                const int32_t c = cells[i]->column;
                for (const Pos& n : {Pos{r, c + 1}, Pos{r + 1, c}, Pos{r, c - 1}, Pos{r - 1, c}}) {
                    // The index first * 4 + second holds because all twelve cells are active and
                    // listed in row-major order. Neighbours off the board add nothing, so edge
                    // cells gain from fewer sides.
                    if (n.first >= 0 && n.first < 3 && n.second >= 0 && n.second < 4)
                        values[i] +=
                            before[static_cast<size_t>(n.first * 4 + n.second)] * 0.25 / (pass + 1);
                }
            }
        }
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_DOUBLE_EQ(finder.value(QAMoveFinder::Map::Pure, *cells[i]), values[i])
                << "cell " << i << " with " << k.movesLeft << " moves left";
    }
}

TEST(QAMoveFinderTest, ReachPrimitivesVisitTheirCellsOnce) {
    AsciiBoard board("abcd\nbcda\ncdab\ndabc");
    kestrel::JavaLCG rng(0, 5);
    QAMoveFinder finder;
    search(finder, board, rng);
    Probe p(board, finder);
    EngineCell& centre = *board.cell(1, 1);

    p.begin();
    finder.visitLine(centre, QAMoveFinder::Line::Horizontal);
    EXPECT_DOUBLE_EQ(finder.totalScore, p.visits({{1, 0}, {1, 2}, {1, 3}}))
        << "a line never counts the cell it passes through";
    EXPECT_FALSE(finder.isVisited(centre));

    p.begin();
    finder.visitLine(centre, QAMoveFinder::Line::Vertical);
    EXPECT_DOUBLE_EQ(finder.totalScore, p.visits({{0, 1}, {2, 1}, {3, 1}}));

    p.begin();
    finder.visitBombArea(centre, 1, false);
    EXPECT_DOUBLE_EQ(
        finder.totalScore,
        p.visits({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
    // Called again without a reset on purpose: all nine cells are already visited, so the total
    // must stay where it was.
    finder.visitBombArea(centre, 1, false);
    EXPECT_DOUBLE_EQ(
        finder.totalScore,
        p.visits({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}))
        << "indirect visits count a cell once";

    p.begin();
    // Visiting the upper neighbour first is what tells a cross apart from the other primitives:
    // that cell appears twice in the expected list.
    finder.visitCell(*board.cell(0, 1));
    finder.visitCross(centre);
    EXPECT_DOUBLE_EQ(finder.totalScore, p.visits({{0, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}}))
        << "a cross counts a neighbour again when it was already visited";

    p.begin();
    // Rows 0 to 2 hold twelve cells and columns 0 to 2 add three more from the bottom row; without
    // the centre that leaves fourteen of the sixteen.
    finder.visitBombLine(centre);
    EXPECT_DOUBLE_EQ(finder.totalScore, p.all() - p.visits({{3, 3}, {1, 1}}))
        << "three rows and three columns through the cell: all but the far corner and the "
           "cell itself, which none of its lines counts";

    p.begin();
    finder.visitAll();
    EXPECT_DOUBLE_EQ(finder.totalScore, p.all());

    p.begin();
    // The second pick has to leave out the first, because visitHighest marks the cell it takes and
    // so moves on to the next best.
    const Pos h1 = p.highest({});
    finder.visitHighest();
    const Pos h2 = p.highest({h1});
    finder.visitHighest();
    EXPECT_DOUBLE_EQ(finder.totalScore, p.visits({h1, h2}));

    p.begin();
    // A score of 10 is set beforehand to show that the group starts from nothing and that the
    // running score comes back afterwards. If the centre were worth 30.7, the group would return
    // 94, from 94.7 cut down.
    finder.totalScore = 10;
    finder.beginScoreGroup();
    finder.visitCell(centre);
    EXPECT_EQ(finder.endScoreGroup(), static_cast<int32_t>(p.v(1, 1) + 64))
        << "the group's own sum, cut toward zero";
    EXPECT_EQ(finder.totalScore, 10) << "and the running score as it was";

    p.begin();
    // A visit made between push and pop is forgotten again, so a trial reach can be measured
    // without blocking later ones.
    finder.pushVisited();
    finder.visitCell(centre);
    finder.popVisited();
    EXPECT_FALSE(finder.isVisited(centre));
}

TEST(QAMoveFinderTest, ColourReachVisitsTheColourAndTheProgressValueIsTag5) {
    AsciiBoard board("abcd\nbxda\ncdab");
    kestrel::JavaLCG rng(0, 5);
    QAMoveFinder finder;
    search(finder, board, rng);
    Probe p(board, finder);

    p.begin();
    finder.visitColor(slot(board, 0));
    EXPECT_DOUBLE_EQ(finder.totalScore, p.visits({{0, 0}, {1, 3}, {2, 2}}))
        << "plain neighbours do not respond to a splash";

    p.begin();
    finder.visitColored();
    EXPECT_DOUBLE_EQ(finder.totalScore, p.all() - p.visits({{1, 1}})) << "the x chip has no colour";

    // The factors are the powers of 21 from the fourth down to 1, the highest weighted 40 and the
    // rest 10, which makes 7876480 in all.
    EXPECT_EQ(QAMoveFinder::ProgressValue(), 40.0 * 194481 + 10.0 * (9261 + 441 + 21 + 1));
}

// The ratings of whole moves, each worked out from the cell values by hand.
TEST(QAMoveFinderTest, APlainMatchScoresItsDepthsAndItsCells) {
    AsciiBoard board("aaba\ncdef\nfexd\ngen 0,3 top");
    kestrel::JavaLCG rng(0, 5);
    QAMoveFinder finder;
    search(finder, board, rng);
    Probe p(board, finder);
    // The depths of both swapped cells count, but only the three matched cells are visited: the b
    // that lands on 0,3 matches nothing.
    const double depths = finder.depth(*board.cell(0, 2)) + finder.depth(*board.cell(0, 3));
    EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 0,2>0,3"), depths + p.visits({{0, 0}, {0, 1}, {0, 2}}));
}

TEST(QAMoveFinderTest, AMadeBonusWithThreeMovesLeftAddsNothingBeyondItsMatch) {
    // Swapping 0,2 with 1,2 fills the top row with four a chips, a match long enough to make a
    // bonus. The movesLeft value is set before the search because futureFactor, 0 at three moves,
    // decides what that bonus is worth.
    AsciiBoard board("aaba\nccac\ndefd");
    board.engine.movesLeft = 3;
    kestrel::JavaLCG rng(0, 5);
    QAMoveFinder finder;
    search(finder, board, rng);
    Probe p(board, finder);
    EXPECT_EQ(finder.futureFactor(), 0);
    const double depths = finder.depth(*board.cell(0, 2)) + finder.depth(*board.cell(1, 2));
    EXPECT_EQ(depths, 1);
    EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 0,2>1,2"),
                     depths + p.visits({{0, 0}, {0, 1}, {0, 2}, {0, 3}}));

    // No new search is run here: futureFactor follows the engine's current movesLeft.
    board.engine.movesLeft = 20;
    EXPECT_EQ(finder.futureFactor(), 1);
}

TEST(QAMoveFinderTest, CombinationsScoreTheirRowTimesTheGain) {
    {
        // Two line chips: a vertical and a horizontal line through the cell moved onto.
        AsciiBoard board("abcd\ncdab\nbadc");
        replace(board, 0, 1,
                LineChip::Make(board.field, Direction::Horizontal)->withColor(slot(board, 1)));
        replace(board, 0, 2,
                LineChip::Make(board.field, Direction::Vertical)->withColor(slot(board, 2)));
        kestrel::JavaLCG rng(0, 5);
        QAMoveFinder finder;
        search(finder, board, rng);
        Probe p(board, finder);
        // The cell moved onto, 0,2, is missing from the list because a line does not count the
        // cell it passes through. Both swapped cells lie in the top row, so no depth is added.
        EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 0,1>0,2"),
                         1.5 * p.visits({{1, 2}, {2, 2}, {0, 3}, {0, 1}, {0, 0}}));
    }
    {
        // Tint with omni: every cell, doubled with the depths, times the gain:
        // b + (2 (b + all) - b) 3/2.
        AsciiBoard board("abcd\ncdab\nbadc");
        replace(board, 1, 1, TintChip::Make(board.field)->withColor(slot(board, 3)));
        replace(board, 1, 2, OmniChip::Make(board.field));
        kestrel::JavaLCG rng(0, 5);
        QAMoveFinder finder;
        search(finder, board, rng);
        Probe p(board, finder);
        const double b = finder.depth(*board.cell(1, 1)) + finder.depth(*board.cell(1, 2));
        EXPECT_EQ(b, 2);
        // With b = 2 the formula above becomes 2 + (2 (2 + all) - 2) 1.5, which is 5 + 3 all.
        EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 1,1>1,2"), 2.5 * b + 3 * p.all());
    }
    {
        // A line and a mine have no row of their own: one highest cell, then each chip's
        // reach where it stood (the line's row through its cell, the mine's highest cell).
        AsciiBoard board("abcd\ncdab\nbadc");
        board.engine.movesLeft = 3;
        replace(board, 0, 1,
                LineChip::Make(board.field, Direction::Horizontal)->withColor(slot(board, 1)));
        replace(board, 0, 2, MineChip::Make(board.field)->withColor(slot(board, 2)));
        kestrel::JavaLCG rng(0, 5);
        QAMoveFinder finder;
        search(finder, board, rng);
        Probe p(board, finder);
        const Pos h1 = p.highest({});
        // The mine picks its cell last, so the first highest cell and the line's row are already
        // taken when h2 is worked out.
        std::set<Pos> seen{h1, {0, 0}, {0, 2}, {0, 3}};
        const Pos h2 = p.highest(seen);
        std::vector<Pos> line;
        for (const Pos& c : {Pos{0, 2}, Pos{0, 0}, Pos{0, 3}}) {
            // The first highest cell may lie in the line's row. It is then left out here, since h1
            // is added below and a visited cell does not count again.
            if (c != h1)
                line.push_back(c);
        }
        std::vector<Pos> reached = line;
        reached.push_back(h1);
        reached.push_back(h2);
        EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 0,1>0,2"), 1.5 * p.visits(reached));
    }
}

TEST(QAMoveFinderTest, PenaltiesForSuperChipsAndReachedChocolate) {
    {
        // A super-colour chip left on the board costs half of the highest cell it could reach.
        AsciiBoard board("aaba\ncdef\nfexd");
        replace(board, 2, 2,
                NormalChip::Make(board.field)->withColor(slot(board, EngineColor::SuperIndex)));
        kestrel::JavaLCG rng(0, 5);
        QAMoveFinder finder;
        search(finder, board, rng);
        Probe p(board, finder);
        const std::vector<Pos> match{{0, 0}, {0, 1}, {0, 2}};
        // The matched cells are excluded, because the super chip's best cell is sought among those
        // the move has not visited. If that cell had value 36, the penalty would be (36 + 64) / 2
        // = 50.
        const Pos h = p.highest({match.begin(), match.end()});
        EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 0,2>0,3"), p.visits(match) - 0.5 * p.visits({h}));
    }
    {
        // A move that reaches every exposed chocolate loses the last chocolate cell's value;
        // one that leaves an exposed chocolate unreached loses nothing.
        AsciiBoard board("abcd\ncdab\nbadc");
        replace(board, 1, 1, TintChip::Make(board.field)->withColor(slot(board, 3)));
        replace(board, 1, 2, OmniChip::Make(board.field));
        for (const Pos& at : {Pos{0, 0}, Pos{2, 3}})
            board.cell(at.first, at.second)
                ->putCover(board.field,
                           CoverBound::Make(board.field, CoverBound::TYPE_CHOCOLATE, 1, false));
        kestrel::JavaLCG rng(0, 5);
        QAMoveFinder finder;
        search(finder, board, rng);
        Probe p(board, finder);
        // The combination visits the whole board and so reaches both chocolates. Only the later
        // one in scan order, 2,3, is charged, and by its bare value without the visit base, hence
        // v and not visits.
        EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 1,1>1,2"), 2.5 * 2 + 3 * p.all() - p.v(2, 3));
    }
    {
        // The match stays in the top row and never touches the chocolate at 2,0, so the score is
        // that of the plain match.
        AsciiBoard board("aaba\ncdef\nfexd");
        board.cell(2, 0)->putCover(
            board.field, CoverBound::Make(board.field, CoverBound::TYPE_CHOCOLATE, 1, false));
        kestrel::JavaLCG rng(0, 5);
        QAMoveFinder finder;
        search(finder, board, rng);
        Probe p(board, finder);
        EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 0,2>0,3"), p.visits({{0, 0}, {0, 1}, {0, 2}}));
    }
}

// A bonus chip inside a match goes off with it: its reach beyond the match, times the gain
// (with three moves left the opportunity it spends is worth nothing).
TEST(QAMoveFinderTest, ABonusChipInAMatchAddsItsReachTimesTheGain) {
    AsciiBoard board("aaba\ncdef\nfexd");
    board.engine.movesLeft = 3;
    replace(board, 0, 1,
            LineChip::Make(board.field, Direction::Horizontal)->withColor(slot(board, 0)));
    kestrel::JavaLCG rng(0, 5);
    QAMoveFinder finder;
    search(finder, board, rng);
    Probe p(board, finder);
    // The line chip sits at 0,1 within the match, and its row would cover 0,0, 0,2 and 0,3. The
    // first two are already visited by the match, so only 0,3 is new and earns the factor 1.5.
    EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 0,2>0,3"),
                     p.visits({{0, 0}, {0, 1}, {0, 2}}) + 1.5 * p.visits({{0, 3}}));
}

// Chocolate under a bound that the move leaves unreached: half of the last chocolate cell.
TEST(QAMoveFinderTest, ACoveredChocolateLeftUnreachedCostsHalfItsCell) {
    AsciiBoard board("aaba\ncdef\nfexd");
    EngineCell& covered = *board.cell(2, 0);
    // The order matters: the chocolate goes in first and the bound second, so that the bound lies
    // on top. An exposed chocolate left unreached would cost nothing, as the penalty test shows.
    covered.putCover(board.field,
                     CoverBound::Make(board.field, CoverBound::TYPE_CHOCOLATE, 1, false));
    covered.putCover(board.field, CoverBound::Make(board.field, CoverBound::TYPE_BOUND, 1, false));
    kestrel::JavaLCG rng(0, 5);
    QAMoveFinder finder;
    search(finder, board, rng);
    Probe p(board, finder);
    // As with a reached chocolate, the charge uses the bare cell value, so the visit base is not
    // halved along with it.
    EXPECT_DOUBLE_EQ(scoreOf(finder, "swap 0,2>0,3"),
                     p.visits({{0, 0}, {0, 1}, {0, 2}}) - 0.5 * p.v(2, 0));
}
