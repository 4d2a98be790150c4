// The move hints over small ASCII boards: the best move first and random ones later, the game
// scripts' tutorial answers, the delays, the effects (the slide, the shakes, the outline on
// outer sides only, the hand), a hard hint's highlight and swap lock until it hides, the skip's
// record of the tutorial id, the screen's hint ids, and the search's budget of finder steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fx/combinators/FXWrap.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/hint/HintType.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/hint/MoveHinter.h"
#include "match3/game/field/hint/TutorialHintResult.h"
#include "match3/game/field/object/PropTransform2DObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/view/GameFieldView.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

constexpr double Frame = 1.0 / 60;

FieldHarness::OwnContent Content(const std::string& effects = "") {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    for (const char* name : {"HintBorder", "HintCell", "Tutorial_Hand0", "Tutorial_Hand3",
                             "Tutorial_Hand6", "Tutorial_Hand9"})
        writer.symbol(std::string("GameField.Effects.") + name, writer.compound({}));
    // The hint's animations run for longer than any test.
    return {writer.content(),
            effects.empty() ? testsupport::RecordingEffectsModule({"ChipMoveHint", "ChipShakeHint"},
                                                                  {true, false, 1000})
                            : effects,
            ""};
}

// A slide and a shake that move the chips: the slide leans a third of the way toward the
// neighbour and back, the shake hops, each over and over, as added layers of the position.
constexpr const char* MovingHintEffects = R"lua(
local fx = require("core.fx")
local effects = {}
local bump = fx.easing_bezier({0, 0, 1 / 3, 1, 2 / 3, 1, 1, 0})
local ADD = 0
local function nudge(container, dx, dy, seconds)
    local move = fx.CreateTimescaleFX(seconds)
    move:addInterp(fx.interp_prop(container:x(), ADD, fx.easing_const(dx), bump))
    move:addInterp(fx.interp_prop(container:y(), ADD, fx.easing_const(dy), bump))
    return move
end
effects.ChipMoveHint = function(container, _, x1, y1, x2, y2)
    return fx.loop(nudge(container, (x2 - x1) / 3, (y2 - y1) / 3, 0.6) .. fx.wait(0.3))
end
effects.ChipShakeHint = function(container)
    return fx.loop(nudge(container, 0, -8, 0.3) .. fx.wait(0.6))
end
return effects
)lua";

// The game scripts answer every tutorial id with the answer (nothing when empty) and note
// each call.
std::string Callbacks(const std::string& answer) {
    std::string source = R"lua(
local t = { calls = {} }
local function note(line) t.calls[#t.calls + 1] = line end
t.get_tutorial_hint = function(id) note("get_tutorial_hint(" .. id .. ")") return )lua";
    source += answer.empty() ? "nil" : "\"" + answer + "\"";
    source += R"lua( end
t.record_swap_tutorial = function(id) note("record_swap_tutorial(" .. id .. ")") end
return t
)lua";
    return source;
}

// Notes each highlight request with the region's cells in row order.
class HighlightSpy final : public GameScreenOverlay {
public:
    void updateHighlight(int32_t priority, bool active, const FieldRegion* region,
                         const std::vector<kestrel::DisplayObject*>*) override {
        std::string line = std::to_string(priority) + (active ? " on" : " off");
        for (int32_t r = 0; region && r < 6; ++r)
            for (int32_t c = 0; c < 6; ++c)
                if (region->has(r, c))
                    line += " " + std::to_string(r) + "," + std::to_string(c);
        told.push_back(line);
    }
    Lines told;
};

class HintSpy final : public GameFieldObserver {
public:
    void onShowHint(GameField&, const std::string& hintId, kestrel::DisplayObject* first,
                    kestrel::DisplayObject* second, bool skippable) override {
        told.push_back("show '" + hintId + "' " + (first ? "chip " : "- ") +
                       (second ? "chip " : "- ") + (skippable ? "skippable" : "plain"));
    }
    Lines told;
};

// Counts the steps of the engine's finder.
class CountingFinder final : public IMoveFinder {
public:
    bool process() override {
        ++steps;
        return inner.process();
    }
    bool hasMove() const override { return inner.hasMove(); }
    EngineMove* getBestMove() const override { return inner.getBestMove(); }
    EngineMove* getRandomMove(kestrel::JavaLCG& rng) const override {
        return inner.getRandomMove(rng);
    }
    const std::vector<EngineMove*>& getMoves() const override { return inner.getMoves(); }
    void start(Field& field, kestrel::JavaLCG& rng, IMoveComparator& comparator) override {
        inner.start(field, rng, comparator);
    }
    BestMoveFinder inner;
    int steps = 0;
};

// One field over an ASCII board, waiting for a move, with a move provider of its own.
class Rig {
public:
    explicit Rig(const char* board, const std::string& answer = "",
                 AsciiBoard::ChipFactory chips = AsciiBoard::RegularChips(),
                 const std::string& effects = "")
        : harness(Content(effects)),
          board_(std::make_unique<AsciiBoard>(board, 7, std::move(chips))) {
        harness.callbackSource = Callbacks(answer);
        harness.start();
        GameField& f = field();
        f.setObserver(&spy);
        f.setOverlay(&overlay);
        f.setInteractive(true);
        // The field's own scheduler stays quiet: the test drives a provider of its own.
        f.hinter.setInteractive(false);
        f.engine = &board_->engine;
        // The board's engine is mid-turn: its turn ends in the field's first frames.
        f.reloadFromEngine();
        harness.stepUntil([&f] { return f.state() != GameField::StateProcessing; }, Frame, 600);
        harness.takeCalls();
        overlay.told.clear();
        auto counting = std::make_unique<CountingFinder>();
        finder = counting.get();
        hinter = std::make_unique<MoveHinter>(f.hinter, std::move(counting));
    }
    ~Rig() {
        hinter.reset();
        field().setOverlay(nullptr);
        field().reset();
        field().engine = nullptr;
    }

    GameField& field() { return harness.field(); }
    Match3Engine& engine() { return board_->engine; }
    EngineCell* cell(int32_t row, int32_t column) { return board_->cell(row, column); }
    Lines effects() { return harness.takeRecordedEffects(); }

    FieldHarness harness;
    std::unique_ptr<AsciiBoard> board_;
    HighlightSpy overlay;
    HintSpy spy;
    CountingFinder* finder = nullptr;
    std::unique_ptr<MoveHinter> hinter;
};

// One valid move: the chip at (1,2) moves up and completes the triple of row 0.
constexpr const char* OneMove = R"(
    a a b c
    d c a d
)";
// Several moves.
constexpr const char* SeveralMoves = R"(
    a a b a c
    d c a d e
    e d c e d
)";

// The hint tunables of the tests: the first hint of a wait after 1 s, visible from 3 s on
// (fast and hard tutorial hints: from 1.5 s on), for 4 s.
void SetTimes(GameConstants& c) {
    c.BaseHintDelay = 1;
    c.LongHintDelay = 3;
    c.ShortHintDelay = 1.5;
    c.FirstHintShowTime = 4;
    c.OtherHintShowTime = 2;
}

// A wait as the scheduler runs it up to the start of the first hint.
void StartWait(Rig& rig, bool first = true) {
    SetTimes(rig.harness.resources().gameConstants);
    rig.hinter->initialize();
    rig.hinter->passiveUpdate(10);
    rig.hinter->start(first);
}

bool SameSwap(const MoveHinter& hinter, const EngineMove* move) {
    const auto* swap = dynamic_cast<const InteractMoveSwap*>(move);
    if (!swap || !hinter.moveCell() || !hinter.stayCell())
        return false;
    const EngineCell& m = *hinter.moveCell();
    const EngineCell& s = *hinter.stayCell();
    const bool forward = m.row == swap->fromRow && m.column == swap->fromColumn &&
                         s.row == swap->toRow && s.column == swap->toColumn;
    const bool backward = s.row == swap->fromRow && s.column == swap->fromColumn &&
                          m.row == swap->toRow && m.column == swap->toColumn;
    return forward || backward;
}

std::string At(const EngineCell* cell) {
    return cell ? std::to_string(cell->row) + "," + std::to_string(cell->column) : "none";
}

std::string Cells(const std::vector<EngineCell*>& cells) {
    std::string text;
    for (const EngineCell* cell : cells)
        text += (text.empty() ? "" : " ") + At(cell);
    return text;
}

// The board's one swap, either way: the chip whose arrival completes the triple moves, the
// other chips of the triple shake.
TEST(MoveHinterTest, TheChipThatCompletesTheMatchMovesAndTheRestOfItShakes) {
    Rig rig(OneMove);
    EXPECT_EQ(&rig.engine().state(), &EngineState::ReadyForMove);
    EXPECT_TRUE(rig.field().allowTutorialHint());
    StartWait(rig);
    EXPECT_EQ(At(rig.hinter->moveCell()), "1,2");
    EXPECT_EQ(At(rig.hinter->stayCell()), "0,2");
    EXPECT_EQ(Cells(rig.hinter->outlineCells()), "0,0 0,1 0,2");
    EXPECT_EQ(Cells(rig.hinter->shakeCells()), "0,0 0,1");
    EXPECT_EQ(rig.hinter->hintType().value_or(""), "match3");
}

// The first hint of a wait shows the best move; with rotation allowed the later ones show
// moves drawn with the scheduler's generator; without it the first one stays.
TEST(MoveHinterTest, TheFirstHintShowsTheBestMoveAndLaterOnesRandomMoves) {
    Rig rig(SeveralMoves);
    StartWait(rig);
    EXPECT_TRUE(SameSwap(*rig.hinter, rig.finder->getBestMove()));
    EXPECT_FALSE(rig.hinter->priority());
    EXPECT_FALSE(rig.hinter->infinite());
    for (int i = 0; i < 5; ++i) {
        kestrel::JavaLCG draw = rig.field().hinter.rng();
        EngineMove* expected = rig.finder->getRandomMove(draw);
        rig.hinter->discard();
        rig.hinter->start(false);
        EXPECT_TRUE(SameSwap(*rig.hinter, expected)) << i;
        EXPECT_DOUBLE_EQ(rig.hinter->showTime(), 2);
    }

    rig.engine().hint().rotationAllowed = false;
    rig.hinter->discard();
    rig.hinter->initialize();
    rig.hinter->passiveUpdate(10);
    rig.hinter->start(true);
    EXPECT_TRUE(SameSwap(*rig.hinter, rig.finder->getBestMove()));
    EXPECT_TRUE(rig.hinter->priority());
    EXPECT_TRUE(rig.hinter->infinite());
    EXPECT_TRUE(rig.hinter->update(60));
    EXPECT_TRUE(rig.hinter->update(600)) << "an infinite hint does not count down";
}

// Suppress ends the slot at once without an effect, accepted or not, and the next slot
// still shows the best move.
TEST(MoveHinterTest, ASuppressedHintMakesNoEffectAndKeepsTheBestMove) {
    for (const bool accepted : {true, false}) {
        Rig rig(SeveralMoves, "suppress");
        if (!accepted)
            rig.field().submitSkipTutorial();
        StartWait(rig);
        EXPECT_TRUE(rig.hinter->skipped());
        EXPECT_TRUE(rig.hinter->priority()) << accepted;
        EXPECT_FALSE(rig.hinter->update(10));
        EXPECT_TRUE(rig.effects().empty());
        EXPECT_TRUE(rig.spy.told.empty());
        EXPECT_EQ(rig.harness.takeCalls(), (Lines{"get_tutorial_hint(match3)"}));
    }
}

// The answer counts only while the presenter accepts tutorial hints, and only for a tutorial
// the engine's configuration allows.
TEST(MoveHinterTest, TutorialAnswersCountOnlyWhileAcceptedAndAllowed) {
    struct Case {
        const char* answer;
        bool accepted;
        bool allowed;
        const TutorialHintResult* tutorial;
        double delay;
        const char* hintId;
    };
    const TutorialHintResult& none = TutorialHintResult::None;
    for (const Case& c : {
             Case{"", true, true, &none, 2, ""},
             Case{"anything", true, true, &none, 2, ""},
             Case{"soft", true, true, &TutorialHintResult::Soft, 2, "match3"},
             Case{"soft_fast", true, true, &TutorialHintResult::SoftFast, 0.5, "match3"},
             Case{"hard", true, true, &TutorialHintResult::Hard, 0.5, "match3"},
             Case{"soft", false, true, &none, 2, ""},
             Case{"soft_fast", false, true, &none, 2, ""},
             Case{"hard", false, true, &none, 2, ""},
             Case{"hard", true, false, &none, 2, ""},
         }) {
        SCOPED_TRACE(std::string(c.answer) + (c.accepted ? " accepted" : " not accepted") +
                     (c.allowed ? "" : " not allowed"));
        Rig rig(OneMove, c.answer);
        if (!c.accepted)
            rig.field().submitSkipTutorial();
        if (!c.allowed)
            rig.engine().hint().allowedTutorials = std::set<std::string>{"use_line"};
        StartWait(rig);
        EXPECT_EQ(&rig.hinter->tutorial(), c.tutorial);
        EXPECT_EQ(rig.hinter->infinite(), c.tutorial != &none);
        EXPECT_EQ(rig.hinter->highlight(), c.tutorial == &TutorialHintResult::Hard);
        EXPECT_DOUBLE_EQ(rig.hinter->delay(), c.delay);
        EXPECT_EQ(rig.hinter->hintId().value_or(""), c.hintId);
        EXPECT_EQ(rig.hinter->hintType().value_or("-"), "match3");
        EXPECT_FALSE(rig.hinter->skipped());
        EXPECT_EQ(rig.harness.takeCalls(),
                  c.allowed ? Lines{"get_tutorial_hint(match3)"} : Lines{});
    }
}

// With a request pending the effect is made in the frame of the start; otherwise after the
// delay.
TEST(MoveHinterTest, ARequestMakesTheEffectInTheStartingFrame) {
    for (const bool requested : {true, false}) {
        SCOPED_TRACE(requested ? "requested" : "not requested");
        Rig rig(OneMove);
        if (requested)
            rig.engine().hint().hintRequest = &HintType::Move;
        StartWait(rig);
        EXPECT_DOUBLE_EQ(rig.hinter->getFirstDelay(), requested ? 0 : 1);
        EXPECT_TRUE(rig.hinter->update(Frame));
        EXPECT_EQ(rig.hinter->shown(), requested);
        const Lines first = rig.effects();
        const Lines made{"ChipMoveHint(228,114,228,0)", "ChipShakeHint()", "ChipShakeHint()"};
        EXPECT_EQ(first, requested ? made : Lines{});
        EXPECT_EQ(rig.spy.told, requested ? Lines{"show '' - - plain"} : Lines{});
        if (!requested) {
            for (double t = Frame; t <= 2; t += Frame)
                rig.hinter->update(Frame);
            EXPECT_TRUE(rig.hinter->shown());
            EXPECT_EQ(rig.effects().size(), 3u);
        }
    }
}

// The hint finishes only the slide it started: once that one has ended, the chip's next
// animation is left be when the hint ends (the hint's handle keeps the ended wrap from being
// handed out again meanwhile).
TEST(MoveHinterTest, HidingLeavesAnotherAnimationInTheEndedSlidesWrapAlone) {
    Rig rig(OneMove);
    rig.engine().hint().hintRequest = &HintType::Move;
    StartWait(rig);
    rig.hinter->update(Frame);
    ASSERT_EQ(rig.effects().front(), "ChipMoveHint(228,114,228,0)");
    FieldObject* mover = rig.field().cells().getObjectMapping(*rig.cell(1, 2)->currentChip);
    ASSERT_NE(mover, nullptr);
    kestrel::FXWrap* slide = mover->fxes().back();
    slide->finishInList();
    rig.harness.step(Frame);
    kestrel::FXWrap* next = mover->runFX("ChipShakeHint");
    EXPECT_NE(next, slide);
    rig.hinter->discard();
    const std::vector<kestrel::FXWrap*>& live = mover->fxes();
    EXPECT_NE(std::find(live.begin(), live.end(), next), live.end());
}

// However the hint ends, mid-slide, its chips are back at their cells, even where the slide
// leaves an offset of its own, and a later hint starts from there: at the end of its show time
// (then the next cycle's hint), at a discard (a touch, a move, a turn) and at a reset (an undo, a
// reload).
TEST(MoveHinterTest, EveryWayTheHintEndsLeavesItsChipsAtTheirCells) {
    enum class End { ShowTime, Discard, Reset };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {
        {"its show time and the next cycle", End::ShowTime},
        {"a discard", End::Discard},
        {"a reset", End::Reset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(OneMove, "", AsciiBoard::RegularChips(), MovingHintEffects);
        StartWait(rig);
        const double size = rig.field().constants.CellSize;
        std::vector<std::pair<EngineCell*, FieldObject*>> chips;
        for (EngineCell* at : {rig.cell(1, 2), rig.cell(0, 0), rig.cell(0, 1)})
            chips.emplace_back(at, rig.field().cells().getObjectMapping(*at->currentChip));
        const auto frames = [&rig](double seconds) {
            for (double t = 0; t < seconds; t += Frame) {
                rig.harness.step(Frame);
                if (!rig.hinter->update(Frame))
                    return false;
            }
            return true;
        };
        // Into the shown hint, mid-slide: the moving chip is off its cell.
        ASSERT_TRUE(frames(3.2));
        ASSERT_TRUE(rig.hinter->shown());
        EXPECT_NE(chips[0].second->y(), size);
        for (int round = 0; round < (c.end == End::ShowTime ? 3 : 1); ++round) {
            switch (c.end) {
                case End::ShowTime:
                    // To the end of its show time, then the next cycle's hint to mid-slide.
                    EXPECT_FALSE(frames(5));
                    rig.hinter->start(false);
                    frames(3.2);
                    break;
                case End::Discard:
                    rig.hinter->discard();
                    break;
                case End::Reset:
                    rig.hinter->reset();
                    break;
            }
        }
        if (c.end == End::ShowTime)
            rig.hinter->discard();
        rig.harness.run(1, Frame);
        for (const auto& [at, object] : chips) {
            SCOPED_TRACE(At(at));
            EXPECT_EQ(object->x(), at->column * size);
            EXPECT_EQ(object->y(), at->row * size);
        }
    }
}

// A hard hint darkens all but the move's and the outline's cells and keeps swaps inside them
// until it hides: at the end of a skipped hint, or at the player's move.
TEST(MoveHinterTest, AHardHintsHighlightAndLockGoWhenItHidesOrAtTheMove) {
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "moved");
        Rig rig(OneMove, "hard");
        StartWait(rig);
        for (double t = 0; !rig.hinter->shown(); t += Frame)
            ASSERT_TRUE(rig.hinter->update(Frame)) << t;
        EXPECT_EQ(rig.overlay.told, (Lines{"100 on 0,0 0,1 0,2 1,2"}));
        EXPECT_TRUE(rig.field().interaction.swapLocked());
        EXPECT_EQ(rig.field().interaction.lockedType(), "match3");
        EXPECT_TRUE(rig.field().interaction.isCellAvailable(rig.cell(1, 2)));
        EXPECT_FALSE(rig.field().interaction.isCellAvailable(rig.cell(1, 0)));
        EXPECT_EQ(rig.spy.told, (Lines{"show 'match3' - - skippable"}));
        EXPECT_TRUE(rig.hinter->update(600)) << "a tutorial hint stays";
        rig.overlay.told.clear();
        rig.spy.told.clear();
        if (skip) {
            rig.hinter->skipTutorial();
            EXPECT_FALSE(rig.hinter->update(Frame));
        } else {
            rig.hinter->discard();
        }
        EXPECT_EQ(rig.overlay.told, (Lines{"100 off"}));
        EXPECT_FALSE(rig.field().interaction.swapLocked());
        EXPECT_EQ(rig.spy.told, (Lines{"show '' - - plain"}));
        EXPECT_FALSE(rig.hinter->hintId());
        EXPECT_TRUE(rig.hinter->borders().empty());
    }
}

// The outline of a triple in a row: the two long sides of each cell and the two ends, none
// between two outlined cells; on a tutorial level each cell also gets its cell effect. All
// leave the board once the hint hides.
TEST(MoveHinterTest, BordersGoOnlyOnOuterSides) {
    struct Border {
        double x, y, degrees;
    };
    const std::vector<Border> borders{{0, 57, 180},  {0, -57, 0},    {-57, 0, -90}, {114, 57, 180},
                                      {114, -57, 0}, {228, 57, 180}, {228, -57, 0}, {285, 0, 90}};
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial level" : "ordinary level");
        Rig rig(OneMove);
        rig.field().setTutorial(tutorial);
        const size_t before = rig.field().objectCount();
        rig.engine().hint().hintRequest = &HintType::Move;
        StartWait(rig);
        rig.hinter->update(Frame);
        const std::vector<EffectObject*>& made = rig.hinter->borders();
        std::vector<Border> found;
        size_t cells = 0;
        for (EffectObject* effect : made) {
            // Cell effects stand on the cells, borders half a cell off.
            if (std::fmod(effect->x(), 114) == 0 && std::fmod(effect->y(), 114) == 0) {
                ++cells;
                continue;
            }
            found.push_back({effect->x(), effect->y(), effect->viewTransform()->angle.base()});
        }
        EXPECT_EQ(cells, tutorial ? 3u : 0u);
        ASSERT_EQ(found.size(), borders.size());
        for (size_t i = 0; i < borders.size(); ++i) {
            EXPECT_DOUBLE_EQ(found[i].x, borders[i].x) << i;
            EXPECT_DOUBLE_EQ(found[i].y, borders[i].y) << i;
            EXPECT_NEAR(found[i].degrees, borders[i].degrees, 1e-9) << i;
        }
        EXPECT_EQ(rig.field().objectCount(), before + made.size());
        rig.hinter->discard();
        rig.harness.step(Frame);
        rig.harness.step(Frame);
        EXPECT_EQ(rig.field().objectCount(), before);
    }
}

// A skip records the current move's tutorial id, for an ordinary hint too; a hint skipped
// during its delay still shows its effect when the delay ends and hides in the frame after.
TEST(MoveHinterTest, ASkipRecordsTheTutorialIdAndEndsTheHintAfterItsEffect) {
    Rig rig(OneMove);
    StartWait(rig);
    rig.harness.takeCalls();
    rig.hinter->skipTutorial();
    EXPECT_EQ(rig.harness.takeCalls(), (Lines{"record_swap_tutorial(match3)"}));
    EXPECT_TRUE(rig.hinter->update(1));
    EXPECT_FALSE(rig.hinter->shown());
    EXPECT_TRUE(rig.hinter->update(1.5));
    EXPECT_TRUE(rig.hinter->shown());
    EXPECT_EQ(rig.effects().size(), 3u);
    EXPECT_FALSE(rig.hinter->update(Frame));
    EXPECT_EQ(rig.hinter->moveCell(), nullptr);

    // Without a chosen move nothing is recorded.
    rig.engine().hint().moveHintAllowed = false;
    rig.hinter->start(false);
    rig.hinter->skipTutorial();
    EXPECT_TRUE(rig.harness.takeCalls().empty());
}

// Bombs at (0,0) and (0,1): their swap is a combo.
AsciiBoard::ChipFactory TwoBombs() {
    return [](Field& field, EngineCell& cell, int32_t slot) -> Chip* {
        const EngineColor* color = slot >= 0 ? field.colorSet().atIndex(slot) : nullptr;
        if (cell.row == 0 && cell.column < 2)
            return BombChip::Make(field)->withColor(color);
        return NormalChip::Make(field)->withColor(color);
    };
}

// A combo's tutorial hint: the chip of the from-cell slides, the other shakes, both are
// outlined, and the screen gets "bonus_combo" with pictures of both chips.
TEST(MoveHinterTest, AComboTutorialHintShowsBothChipsToTheScreen) {
    Rig rig(R"(
        a b c a
        c a b c
    )",
            "soft", TwoBombs());
    rig.engine().hint().hintRequest = &HintType::Move;
    StartWait(rig);
    const auto* swap = dynamic_cast<const InteractMoveSwap*>(rig.finder->getBestMove());
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(At(rig.hinter->moveCell()),
              std::to_string(swap->fromRow) + "," + std::to_string(swap->fromColumn));
    EXPECT_EQ(Cells(rig.hinter->outlineCells()),
              At(rig.hinter->moveCell()) + " " + At(rig.hinter->stayCell()));
    EXPECT_EQ(Cells(rig.hinter->shakeCells()), At(rig.hinter->stayCell()));
    EXPECT_EQ(rig.hinter->outlineCells().size(), 2u);
    EXPECT_EQ(rig.hinter->hintId().value_or(""), "bonus_combo");
    EXPECT_NE(rig.hinter->hintChip1(), nullptr);
    EXPECT_NE(rig.hinter->hintChip2(), nullptr);
    rig.hinter->update(Frame);
    EXPECT_EQ(rig.spy.told, (Lines{"show 'bonus_combo' chip chip plain"}));
    rig.harness.takeCalls();
    rig.hinter->skipTutorial();
    EXPECT_EQ(rig.harness.takeCalls(),
              (Lines{"record_swap_tutorial(" + rig.hinter->hintType().value_or("") + ")"}));
    EXPECT_NE(rig.hinter->hintType().value_or("match3"), "match3");
}

TEST(MoveHinterTest, TheScreenGetsTheHintIdOfTheTable) {
    struct Case {
        bool combo;
        const char* tutorial;
        const char* hintId;
    };
    for (const Case& c : {
             Case{true, "use_line", "bonus_combo"},
             Case{true, "match3", "bonus_combo"},
             Case{false, "make_cross_bomb", "bonus_bomb_T"},
             Case{false, "make_corner_bomb", "bonus_bomb_L"},
             Case{false, "make_four_lineH", "bonus_line"},
             Case{false, "make_four_lineV", "bonus_line"},
             Case{false, "make_square_mine", "bonus_mine"},
             Case{false, "make_five_omni", "bonus_omni"},
             Case{false, "make_enclave_tint", "bonus_tint"},
             Case{false, "match3", "match3"},
             Case{false, "use_line", ""},
             Case{false, "line_bomb", ""},
             Case{false, "", ""},
         })
        EXPECT_EQ(MoveHinter::HintIdOf(c.combo, c.tutorial).value_or(""), c.hintId) << c.tutorial;
}

// At most ceil(324 dt) + 1 finder steps a frame, and one more when a hint starts.
TEST(MoveHinterTest, TheBackgroundSearchKeepsToItsStepBudget) {
    struct Case {
        double dt;
        std::vector<int> steps;
    };
    // 15 active cells: a step each, and a last call that reports the end.
    for (const Case& c : {Case{0.0208, {8, 8, 1}}, Case{1.0 / 60, {7, 7, 2, 1}}, Case{0, {1, 1}},
                          Case{1, {16, 1}}}) {
        SCOPED_TRACE(c.dt);
        Rig rig(SeveralMoves);
        SetTimes(rig.harness.resources().gameConstants);
        rig.hinter->initialize();
        std::vector<int> steps;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            rig.finder->steps = 0;
            rig.hinter->passiveUpdate(c.dt);
            steps.push_back(rig.finder->steps);
        }
        EXPECT_EQ(steps, c.steps);
        rig.finder->steps = 0;
        rig.hinter->start(true);
        EXPECT_EQ(rig.finder->steps, 1);
    }
}

// A hint started before the search ends shows the best move found so far.
TEST(MoveHinterTest, AnEarlyStartShowsTheBestMoveSoFar) {
    Rig rig(OneMove);
    SetTimes(rig.harness.resources().gameConstants);
    rig.hinter->initialize();
    rig.hinter->start(true);
    EXPECT_EQ(rig.hinter->moveCell(), nullptr) << "one step finds nothing yet";
    EXPECT_DOUBLE_EQ(rig.hinter->delay(), 2);
    EXPECT_TRUE(rig.hinter->update(2.5));
    EXPECT_TRUE(rig.hinter->shown());
    EXPECT_TRUE(rig.effects().empty());
    EXPECT_TRUE(rig.spy.told.empty());
}

// The hand points from the moving chip toward its neighbour, in the overlay's field layer.
TEST(MoveHinterTest, TheHandStandsInTheOverlaysFieldLayerUntilTheHintHides) {
    Rig rig(OneMove);
    rig.engine().hint().handEnabled = true;
    rig.engine().hint().hintRequest = &HintType::Move;
    StartWait(rig);
    rig.hinter->update(Frame);
    kestrel::DisplayObject* hand = rig.hinter->handEffect();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->parent(), &rig.overlay.primaryFieldObject());
    EXPECT_DOUBLE_EQ(hand->transform().scaleX(), MoveHinter::HandScale);
    EXPECT_DOUBLE_EQ(hand->transform().scaleY(), MoveHinter::HandScale);
    GameFieldView& view = rig.harness.view();
    EXPECT_DOUBLE_EQ(hand->transform().x(),
                     view.getCellCenterX(1, 2) - view.center().transform().x());
    EXPECT_DOUBLE_EQ(hand->transform().y(),
                     view.getCellCenterY(1, 2) - view.center().transform().y());
    rig.hinter->discard();
    EXPECT_EQ(rig.hinter->handEffect(), nullptr);
    EXPECT_EQ(rig.overlay.primaryFieldObject().firstChild(), nullptr);

    // The moving chip is below its neighbour: the hand pointing up, and only that one.
    GameFieldResources& resources = rig.harness.resources();
    for (const bool up : {false, true}) {
        kestrel::DisplayTemplatePtr& kept = up ? resources.handUp : resources.handDown;
        const kestrel::DisplayTemplatePtr held = kept;
        kept = nullptr;
        rig.hinter->start(false);
        rig.hinter->update(Frame);
        EXPECT_EQ(rig.hinter->handEffect() != nullptr, !up) << up;
        rig.hinter->discard();
        kept = held;
    }
}

TEST(MoveHinterTest, FindKnowsTheFiveIdsAndGivesNoneForAnyOtherText) {
    for (const TutorialHintResult* result :
         {&TutorialHintResult::None, &TutorialHintResult::Suppress, &TutorialHintResult::Soft,
          &TutorialHintResult::SoftFast, &TutorialHintResult::Hard})
        EXPECT_EQ(&TutorialHintResult::Find(result->id()), result) << result->id();
    for (const char* text : {"", "Hard", "soft ", "fast", "SUPPRESS"})
        EXPECT_EQ(&TutorialHintResult::Find(text), &TutorialHintResult::None) << text;
}

}  // namespace
}  // namespace match3
