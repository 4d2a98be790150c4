#pragma once
// The heuristic move finder of the bots and the play-test runner. It does not simulate a
// move: it rates each valid swap and use by its reach, the cells its matches, bonuses and
// combos would hit, each worth the missile search's value of a hit there (so goals, blockers
// and jam count as they do for missiles) plus the square of its depth below the generators,
// and subtracts what the move leaves behind (super chips, growth, creatures). One active cell
// per step; the best of equal ratings is drawn with the caller's generator.
//
// The reach primitives are public so that tests and tools can probe what a cell or a shape is
// worth; each adds to the running score of the evaluation in progress (`totalScore`).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_set>
#include <utility>
#include <vector>

#include "match3/engine/hint/IMoveFinder.h"
#include "match3/engine/hit/HitSource.h"

namespace match3 {

class Bonus;
class Chip;
class CoverNestPiece;
class EngineBorder;
class EngineCell;
class EngineColor;
class InteractEvaluation;
class Match3Engine;

class QAMoveFinder final : public IMoveFinder {
public:
    static constexpr int32_t BonusNone = 0;
    static constexpr int32_t BonusMine = 1;
    static constexpr int32_t BonusLineH = 2;
    static constexpr int32_t BonusLineV = 3;
    static constexpr int32_t BonusBomb = 4;
    static constexpr int32_t BonusOmni = 5;
    static constexpr int32_t BonusTint = 6;

    static constexpr double ComboGain = 1.5;
    static constexpr double BonusUseGain = 1.5;
    static constexpr double SpentOpportunity = 0.5;
    static constexpr double RemainingSupers = -0.5;
    static constexpr double CoveredGrowth = 0.5;
    static constexpr double SuperTint = 1.35;
    // What a visited cell adds besides its value.
    static constexpr double VisitBase = 64;

    enum class Line { Horizontal, Vertical };
    enum class Map { Pure, Jam };

    // The shape's bonus id; none gives BonusNone.
    static int32_t BonusToID(const Bonus* bonus);
    static double BonusMakingChance(int32_t id);
    // The numeric value of a progress score without extras: what a plate that responds adds.
    static double ProgressValue();

    QAMoveFinder();
    ~QAMoveFinder() override;
    QAMoveFinder(const QAMoveFinder&) = delete;
    QAMoveFinder& operator=(const QAMoveFinder&) = delete;

    // The comparator is not used: the finder ranks by its own score.
    void start(Field& field, kestrel::JavaLCG& rng, IMoveComparator& comparator) override;
    bool process() override;
    bool hasMove() const override { return hasAny_; }
    EngineMove* getBestMove() const override;
    EngineMove* getRandomMove(kestrel::JavaLCG& rng) const override;
    const std::vector<EngineMove*>& getMoves() const override { return all_; }

    // The score of every found move, in the order of getMoves.
    const std::vector<double>& scores() const { return scores_; }
    double bestScore() const { return bestScore_; }

    // Per-search values, taken at start (depth) and on first use (the maps).
    int32_t depth(const EngineCell& cell) const;
    double value(Map map, const EngineCell& cell);
    // m / (m + t - 3) below the turn, 0 with 3 or fewer moves left, else 1.
    double futureFactor() const;

    // Reach primitives over the map chosen last (useMap) and the visited flags.
    void useMap(Map map);
    void clearVisits();
    double totalScore = 0;
    bool isVisited(const EngineCell& cell) const;
    void visitCell(EngineCell& cell);
    void visitIndirectCell(EngineCell* cell);
    void visitDirectCell(EngineCell& cell);
    void visitNeighbourCell(const EngineCell& source, EngineCell* cell, bool match);
    void visitNeighbours(const EngineCell& cell, bool match);
    void visitHighest();
    void visitLineAt(int32_t row, int32_t column, Line line);
    void visitLine(const EngineCell& cell, Line line);
    void visitBombLine(const EngineCell& cell);
    void visitBombArea(EngineCell& cell, int32_t radius, bool fall = true);
    void visitCross(const EngineCell& cell);
    void visitColor(const EngineColor* color);
    // Bonus 2: lines through each cell; 4: a square of radius 1 with fall.
    void visitColorWith(const EngineColor* color, int32_t bonus);
    void visitColorAltBomb(const EngineColor* color);
    void visitColorAltLine(const EngineColor* color);
    void visitColorAltMine(const EngineColor* color);
    void visitColored();
    void visitAll();
    void visitAltMineBomb();
    void visitAltMineLine(const EngineCell& cell, Line line);
    void beginScoreGroup();
    int32_t endScoreGroup();
    void pushVisited();
    void popVisited();

    // The colour of the cell's chip, none without one.
    static const EngineColor* GetColor(const EngineCell* cell);
    // One colour of those with most capturable chips, drawn with the search's generator.
    const EngineColor* getMostCommonColor();

    // Scores the move in totalScore (the depths already in it); during a swap the chips of
    // the two cells are exchanged.
    void evaluateInteraction(EngineCell& from, EngineCell& to, const InteractEvaluation& e);
    double scoreMadeOpportunity(EngineCell& cell, int32_t make);
    double scoreComboOpportunity(EngineCell& cell, int32_t a, int32_t b);

private:
    void keepBest(InteractEvaluation*& record);
    void clearMoves();
    void computeDepths();
    void buildFeatures();
    const std::vector<double>& map(Map which);
    void computeScore(std::vector<double>& out, std::vector<int32_t>& order, bool jam);
    void chooseMap(std::initializer_list<const EngineCell*> cells);
    void chooseMap(const std::vector<EngineCell*>& cells);
    void visitBorder(EngineBorder* border, bool direct);
    void forEachColorCell(const EngineColor* color, void (QAMoveFinder::*each)(EngineCell&));
    void colorReachAt(EngineCell& cell);
    void colorLinesAt(EngineCell& cell);
    void colorBombAt(EngineCell& cell);
    void colorAltBombAt(EngineCell& cell);
    void colorAltLineAt(EngineCell& cell);
    void colorAltMineAt(EngineCell& cell);
    void processMatchShape(const std::vector<EngineCell*>& cells, const Bonus* bonus);
    void processUseCell(Chip& chip, EngineCell& cell, EngineCell& other);
    void visitUsedBonus(EngineCell& cell, Chip& chip, const EngineColor* color);
    void visitMadeBonus(EngineCell& cell, const Bonus& bonus);
    void visitSuperBonus(const std::vector<EngineCell*>& cells, int32_t id);
    void visitComboRow(EngineCell& cell, int32_t a, int32_t b);
    void applyCombo(EngineCell& from, EngineCell& to, const InteractEvaluation& e);
    void computeSupers();
    void computeFeatures();
    // 0: the cell holds no piece of the kind, 1: an exposed one, 2: a covered one.
    using GrowthHold = int32_t (*)(const EngineCell& cell, int32_t kind);
    // Subtracts the last cell holding the kind when the move reaches every exposed piece of
    // it, half of it when a covered piece stays unreached.
    void growthPenalty(GrowthHold holds, int32_t kind);

    Field* field_ = nullptr;
    Match3Engine* engine_ = nullptr;
    kestrel::JavaLCG* rng_ = nullptr;
    std::vector<EngineMove*> all_;
    std::vector<double> scores_;
    size_t index_ = 0;
    bool hasAny_ = false;
    int32_t bestIndex_ = -1;
    double bestScore_ = 0;
    int32_t candidates_ = 0;
    InteractEvaluation* bestSoFar_;
    std::vector<int32_t> topology_;
    std::vector<double> pureScore_;
    std::vector<double> jamScore_;
    bool pureBuilt_ = false;
    bool jamBuilt_ = false;
    const std::vector<double>* scoreSource_ = nullptr;
    // Per map, the active indices of the cells worth more than 0 by value cut to an integer,
    // largest first (then in active order): what visitHighest walks.
    std::vector<int32_t> pureOrder_;
    std::vector<int32_t> jamOrder_;
    const std::vector<int32_t>* orderSource_ = nullptr;
    // Taken at start: the uncovered cells holding a super-colour chip, and the nest pieces.
    std::vector<EngineCell*> superCells_;
    std::vector<std::pair<EngineCell*, CoverNestPiece*>> nests_;
    // The two cells of the rating in progress (the same cell for a use).
    EngineCell* from_ = nullptr;
    EngineCell* to_ = nullptr;
    std::vector<uint8_t> visitedValue_;
    std::unordered_set<const EngineBorder*> visitedBorders_;
    std::vector<std::vector<uint8_t>> visitedStack_;
    std::vector<double> scoreStack_;
    bool chocolate_ = false;
    bool hotlava_ = false;
    bool grass_ = false;
    bool gum_ = false;
    double unhitMultiplier_ = 1;
    HitSource hitSource_;
};

}  // namespace match3
