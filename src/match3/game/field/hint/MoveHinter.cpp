/*
 * Searches for a swap in the background, then shows it on the board with a moving chip, shaking
 * chips, an outline and, if enabled, a hand. initialize starts the finder and passiveUpdate
 * advances it in small portions; start picks a move through chooseMove, update waits out the rest
 * of the delay and calls makeEffect, and hide undoes it all. Field objects can go away while the
 * hint shows, so those it animates or places are watched, and onDisposed removes them from the
 * lists. hide must also work when nothing is shown, because discard calls it unconditionally.
 */
#include "match3/game/field/hint/MoveHinter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "config/DeveloperData.h"
#include "display/atlas/DisplayTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "fx/combinators/FXWrap.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/match/Bonus.h"
#include "match3/engine/move/SwapMatchShape.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/game/GameConstants.h"
#include "match3/game/bot/QAMoveFinder.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/LightningEffect.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/hint/TutorialHintResult.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/view/FieldObjectViewWrapper.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/field/view/ObjectView.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

// The four sides of an outlined cell: the neighbour's offset and the border's rotation.
struct OutlineSide {
    int32_t row;
    int32_t column;
    double rotation;
};
// Rows grow downwards, so the entry with row 1 is the lower side; the upper side takes the border
// picture unrotated.
constexpr OutlineSide OutlineSides[] = {
    {1, 0, std::numbers::pi},
    {-1, 0, 0},
    {0, 1, std::numbers::pi / 2},
    {0, -1, -std::numbers::pi / 2},
};

// Finder steps per second of the background search.
constexpr double StepsPerSecond = 324;

bool HasCellAt(const std::vector<EngineCell*>& cells, int32_t row, int32_t column) {
    return std::any_of(cells.begin(), cells.end(), [row, column](const EngineCell* cell) {
        return cell->row == row && cell->column == column;
    });
}

// Whether a stopped effect ends by itself: particles and lightnings play out; a picture would
// stay on the board until its object is let go.
bool PlaysOut(const EffectObject& effect) {
    kestrel::DisplayObject* shown = effect.displayObject();
    return dynamic_cast<kestrel::ParticleEffectObject*>(shown) != nullptr ||
           dynamic_cast<LightningEffect*>(shown) != nullptr;
}

// Falls back to the chip on its way into the cell; the result is null when the cell has neither.
Chip* ChipOf(const EngineCell& cell) {
    return cell.currentChip ? cell.currentChip : cell.incomingChip;
}

// Puts a chip object the hint animated back at the cell's place, while it is still the cell's
// chip (`current` its object now), still watched and at rest: a chip on its way somewhere is
// placed by its own motion.
void ReturnToCell(const EngineCell& cell, FieldObject& animated, const FieldObject* current,
                  const std::vector<FieldObject*>& watched) {
    auto* chip = dynamic_cast<ChipObject*>(&animated);
    if (!chip || current != chip || !chip->movement.isStationary() ||
        std::find(watched.begin(), watched.end(), chip) == watched.end())
        return;
    chip->placeAtCellPosition(cell.row, cell.column);
}

}  // namespace

// Scratch space shared by all instances: makeEffect fills it for a highlighted hint and clears it
// again before returning.
FieldRegion MoveHinter::region_;

std::unique_ptr<IMoveFinder> MoveHinter::CreateFinder() {
    if (kestrel::DeveloperData::IsDeveloper())
        return std::make_unique<QAMoveFinder>();
    return std::make_unique<BestMoveFinder>();
}

// A combo overrides the tutorial id. Otherwise the table decides, and several ids may share a
// hint: make_four_lineH and make_four_lineV both give bonus_line. An id outside the table gives no
// hint id.
std::optional<std::string> MoveHinter::HintIdOf(bool combo, std::string_view tutorialId) {
    if (combo)
        return "bonus_combo";
    struct Entry {
        std::string_view tutorial;
        const char* hint;
    };
    static constexpr Entry Table[] = {
        {"make_cross_bomb", "bonus_bomb_T"}, {"make_corner_bomb", "bonus_bomb_L"},
        {"make_four_lineH", "bonus_line"},   {"make_four_lineV", "bonus_line"},
        {"make_square_mine", "bonus_mine"},  {"make_five_omni", "bonus_omni"},
        {"make_enclave_tint", "bonus_tint"}, {"match3", "match3"},
    };
    for (const Entry& entry : Table) {
        if (entry.tutorial == tutorialId)
            return entry.hint;
    }
    return std::nullopt;
}

MoveHinter::MoveHinter(Hinter& owner) : MoveHinter(owner, CreateFinder()) {}

MoveHinter::MoveHinter(Hinter& owner, std::unique_ptr<IMoveFinder> finder)
    : HintProvider(owner), hintFinder_(std::move(finder)), tutorial_(&TutorialHintResult::None) {}

// The watched objects know this provider as a listener, so it has to sign off before it goes.
MoveHinter::~MoveHinter() {
    for (FieldObject* object : watched_)
        object->unlisten(*this);
}

// A hint asked for by the engine skips the base delay; chooseMove also sets its own remaining
// delay to 0 in that case.
double MoveHinter::getFirstDelay() const {
    return engine().hint().hintRequest ? 0 : constants().BaseHintDelay;
}

double MoveHinter::getPostDelay() const {
    return constants().HintChangeTime;
}

void MoveHinter::initialize() {
    // The first hint of a wait shows the finder's best move; chooseMove may switch later ones to
    // random moves.
    priority_ = true;
    shown_ = false;
    Match3Engine& e = engine();
    // Scrambling from the engine's generator ties the search's random sequence to the engine's
    // state rather than to how many hints were drawn before.
    rng().scrambleFrom(e.rng().rng());
    hintFinder_->start(e.field(), rng(), e.hint().suggestion);
}

void MoveHinter::passiveUpdate(double dt) {
    // The budget is tested after a finder call, so up to budget + 1 calls are made: a dt of 1/60
    // gives ceil(5.4) = 6 and at most 7 calls. A dt of 0 still makes one.
    const double budget = std::ceil(StepsPerSecond * dt);
    for (double made = 1; !hintFinder_->process(); ++made) {
        if (made > budget)
            break;
    }
}

void MoveHinter::start(bool first) {
    const GameConstants& c = constants();
    showTime_ = first ? c.FirstHintShowTime : c.OtherHintShowTime;
    shown_ = false;
    delay_ = 0;
    skipped_ = false;
    chooseMove();
    // Without rotation no other hint is meant to follow, so this one stays until it is skipped or
    // discarded.
    if (!engine().hint().rotationAllowed)
        makeInfinite();
}

// Picks the move and everything makeEffect needs to show it. Whenever no usable swap comes out,
// moveCell_ stays null and update runs through the hint's time without drawing anything.
void MoveHinter::chooseMove() {
    const HintConfig& hint = engine().hint();
    // A skip records the tutorial id of this move only.
    moveCell_ = stayCell_ = nullptr;
    hintType_.reset();
    if (!hint.moveHintAllowed)
        return;
    // passiveUpdate stops at its budget, so the search may still be unfinished when the hint
    // starts; it gets one more step here.
    hintFinder_->process();
    bool shortDelay = false;
    EngineMove* move = priority_ ? hintFinder_->getBestMove() : hintFinder_->getRandomMove(rng());
    Field& board = engine().field();
    // The cast yields null for a missing move as well as for one that is not a swap, so both skip
    // the whole block.
    if (auto* swap = dynamic_cast<InteractMoveSwap*>(move)) {
        EngineCell* from = board.getActiveCell(swap->fromRow, swap->fromColumn);
        EngineCell* to = board.getActiveCell(swap->toRow, swap->toColumn);
        // The evaluation is written into evaluation_, whose shapes matchHint reads further down.
        const InteractEvaluation& evaluation = board.swapManager().evaluateSwap(
            swap->fromRow, swap->fromColumn, swap->toRow, swap->toColumn, &evaluation_);
        if (from && to && evaluation.valid) {
            highlight_ = false;
            tutorial_ = &TutorialHintResult::None;
            hintId_.reset();
            hintChip1_.reset();
            hintChip2_.reset();
            GameField& field = gameField();
            // The presenter evaluates on a record of its own: evaluation_ stays as it is.
            const std::string id =
                field.handlers().moves().evaluateSwapTutorialValue(*swap).value_or("match3");
            const TutorialHintResult* answer = &TutorialHintResult::None;
            if (hint.isTutorialAllowed(id))
                answer = &field.gameCallback.getTutorialHint(id);
            // Where tutorial hints are not allowed, an answer is reduced to None, but Suppress
            // still counts: it can withhold the hint on such a field too.
            if (!field.allowTutorialHint() && answer != &TutorialHintResult::Suppress)
                answer = &TutorialHintResult::None;
            if (answer == &TutorialHintResult::Suppress) {
                // update ends the hint on its first call. hintType_ is still empty at this point,
                // so a skip would record nothing.
                skipped_ = true;
                return;
            }
            tutorial_ = answer;
            // Any tutorial answer keeps the hint up until it is skipped or discarded; Hard also
            // highlights it, and both Hard and SoftFast shorten the delay.
            if (answer != &TutorialHintResult::None)
                makeInfinite();
            highlight_ = answer == &TutorialHintResult::Hard;
            shortDelay = highlight_ || answer == &TutorialHintResult::SoftFast;
            hintType_ = id;
            const bool combo = evaluation.combo != nullptr;
            if (combo)
                comboHint(*from, *to);
            else
                matchHint(*from, *to);
            if (answer != &TutorialHintResult::None) {
                hintId_ = HintIdOf(combo, id);
                if (combo) {
                    hintChip1_ = chipPicture(*from);
                    hintChip2_ = chipPicture(*to);
                }
            }
        }
    }
    const GameConstants& c = constants();
    // The scheduler has already waited BaseHintDelay before a first hint, so that part is taken
    // off. With a base of 3 and a long delay of 5, 2 seconds remain; a negative result shows the
    // hint on the next update.
    delay_ = (shortDelay ? c.ShortHintDelay : c.LongHintDelay) - c.BaseHintDelay;
    if (hint.hintRequest)
        delay_ = 0;
    // From the next pick on, random moves are shown instead of the best one. The early returns
    // above leave the priority as it was.
    if (hint.rotationAllowed)
        priority_ = false;
}

void MoveHinter::comboHint(EngineCell& from, EngineCell& to) {
    moveCell_ = &from;
    stayCell_ = &to;
    outlineCells_.assign({&from, &to});
    // The moving chip runs its own animation, so the other one alone shakes.
    shakeCells_.assign({&to});
}

// Shows the shape with the greatest bonus and works out which of the two swapped chips completes
// it, since the finder's from and to need not be in that order.
void MoveHinter::matchHint(EngineCell& from, EngineCell& to) {
    outlineCells_.clear();
    shakeCells_.clear();
    const SwapMatchShape* chosen = nullptr;
    int32_t ties = 0;
    for (const SwapMatchShape* shape : evaluation_.shapes) {
        if (!chosen || Bonus::Greater(shape->madeBonus, chosen->madeBonus)) {
            chosen = shape;
            ties = 1;
        } else if (!Bonus::Greater(chosen->madeBonus, shape->madeBonus)) {
            // Which of equal shapes is shown is a view-side choice: the platform's source
            // draws it, leaving the hint generator's sequence alone.
            ++ties;
            // Gives equal shapes equal chances in one pass: the second replaces the first with
            // chance 1/2, the third replaces the survivor with 1/3, which leaves 1/3 for each of
            // three. A greater bonus restarts the count at 1.
            if (kestrel::platform::Platform::random().uniform() * ties < 1)
                chosen = shape;
        }
    }
    // Without a shape there is nothing to outline or shake, and the plain swap is shown.
    if (!chosen) {
        moveCell_ = &from;
        stayCell_ = &to;
        return;
    }
    outlineCells_ = chosen->cells;
    for (EngineCell* cell : outlineCells_) {
        // The two swapped cells are left out: one chip moves, and the other gives way to it.
        if (cell != &from && cell != &to)
            shakeCells_.push_back(cell);
    }
    const auto fromAt = std::find(outlineCells_.begin(), outlineCells_.end(), &from);
    const auto toAt = std::find(outlineCells_.begin(), outlineCells_.end(), &to);
    // The chip that completes the shape arrives from the other cell. With from at (2,3), to at
    // (2,4) and a shape of (0,3), (1,3), (2,3), from is in the shape and to is not, so the chip at
    // to is the one to move. If both are in it, the one listed later counts as completed.
    const bool fromCompletes =
        fromAt != outlineCells_.end() && (toAt == outlineCells_.end() || fromAt > toAt);
    moveCell_ = fromCompletes ? &to : &from;
    stayCell_ = fromCompletes ? &from : &to;
}

bool MoveHinter::update(double dt) {
    if (skipped_)
        return false;
    if (!shown_) {
        delay_ -= dt;
        if (delay_ < 0) {
            if (moveCell_)
                makeEffect();
            // Set even when there is no move to draw, so that the show time runs out and the
            // scheduler can go on. That countdown begins with the next update.
            shown_ = true;
        }
        return true;
    }
    if (!infinite_) {
        showTime_ -= dt;
        if (showTime_ < 0) {
            hide();
            return false;
        }
    }
    return true;
}

// Draws the chosen move. The objects are watched as they are taken, so one that is disposed while
// the hint runs leaves no pointer behind in the lists.
void MoveHinter::makeEffect() {
    GameField& field = gameField();
    EngineCell& moving = *moveCell_;
    EngineCell& staying = *stayCell_;
    double mx = 0, my = 0, sx = 0, sy = 0;
    cellPosition(moving, mx, my);
    cellPosition(staying, sx, sy);
    FieldObject* mover = chipObject(moving);
    if (mover) {
        watch(*mover);
        moveFX_ = {mover, kestrel::FXHold<kestrel::FXWrap>(
                              mover->runFXWithTwoPos("ChipMoveHint", mx, my, sx, sy))};
    }
    if (engine().hint().handEnabled)
        makeHand(moving, staying);
    for (EngineCell* cell : shakeCells_) {
        // Match cells hold mapped chips; a cell without a chip object has nothing to shake.
        FieldObject* object = chipObject(*cell);
        if (!object)
            continue;
        watch(*object);
        object->bringToFront();
        shakeFXes_.push_back(
            {object, kestrel::FXHold<kestrel::FXWrap>(object->runFX("ChipShakeHint"))});
    }
    if (highlight_) {
        region_.add(moving.row, moving.column);
        region_.add(staying.row, staying.column);
    }
    const double half = constants().CellSize * 0.5;
    for (EngineCell* cell : outlineCells_) {
        if (highlight_)
            region_.add(cell->row, cell->column);
        double x = 0, y = 0;
        cellPosition(*cell, x, y);
        if (field.isTutorial())
            placeEffect(field.resources.hintCellEffect, x, y);
        for (const OutlineSide& side : OutlineSides) {
            // A side shared by two outlined cells gets no border, which leaves the outer contour:
            // three cells in a row have 12 sides, 4 of them inner, so 8 borders are placed.
            if (HasCellAt(outlineCells_, cell->row + side.row, cell->column + side.column))
                continue;
            // Half a cell from the centre puts the border on the cell's edge: with a CellSize of
            // 80, the right one stands at x + 40.
            EffectObject* border = placeEffect(field.resources.hintBorderEffect,
                                               x + side.column * half, y + side.row * half);
            border->setRotation(side.rotation);
            border->setRequiresManualStop();
        }
    }
    if (highlight_) {
        if (GameScreenOverlay* overlay = field.overlay())
            overlay->updateHighlight(GameScreenOverlay::PriorityHint, true, &region_);
        // The swap lock and the overlay highlight last as long as the hint; hide releases both
        // while highlight_ is set.
        field.interaction.lockSwap(region_, hintType_.value_or(""));
        region_.clear();
    }
    field.observer().onShowHint(field, hintId_.value_or(""), hintChip1_.get(), hintChip2_.get(),
                                highlight_);
    // Done last, because the shaking chips were brought to the front above and would otherwise
    // cover the moving one.
    if (mover)
        mover->bringToFront();
}

void MoveHinter::makeHand(EngineCell& moving, EngineCell& staying) {
    GameField& field = gameField();
    GameScreenOverlay* overlay = field.overlay();
    if (!overlay || !field.view)
        return;
    const GameFieldResources& r = field.resources;
    // The hand points from the moving cell to the staying one. Right is the default, so it needs
    // no test: moving (2,3) to (2,4) fails all three conditions.
    const kestrel::DisplayTemplatePtr* hand = &r.handRight;
    if (moving.row < staying.row)
        hand = &r.handDown;
    else if (moving.row > staying.row)
        hand = &r.handUp;
    else if (moving.column > staying.column)
        hand = &r.handLeft;
    if (!*hand)
        return;
    removeHand();
    handEffect_ = (*hand)->createInstance();
    GameFieldView& view = *field.view;
    kestrel::Transform2D& center = view.center().transform();
    // The hand hangs on the overlay instead of the board, so its place is given relative to the
    // centre of the field view.
    handEffect_->transform().setPosition(
        view.getCellCenterX(moving.row, moving.column) - center.x(),
        view.getCellCenterY(moving.row, moving.column) - center.y());
    handEffect_->transform().setScaleX(HandScale);
    handEffect_->transform().setScaleY(HandScale);
    overlay->primaryFieldObject().appendChild(handEffect_.get());
}

void MoveHinter::removeHand() {
    if (!handEffect_)
        return;
    kestrel::DisplayObjectRef hand = std::move(handEffect_);
    hand->removeFromParent();
    hand->dispose();
}

EffectObject* MoveHinter::placeEffect(const std::shared_ptr<const kestrel::DisplayTemplate>& effect,
                                      double x, double y) {
    // Outline pieces and tutorial cell effects all pass through here, so borders_ holds everything
    // that stopBorders has to end.
    EffectObject* object = gameField().createEffect(effect, BorderLayer);
    object->placeAt(x, y);
    watch(*object);
    borders_.push_back(object);
    return object;
}

// Ends the hint at once. The order matters: animations finish first, then the chips are put back
// at their cells, and the watch list goes last because ReturnToCell consults it.
void MoveHinter::hide() {
    // Kept in a local, as moveCell_ is cleared before the chip is put back.
    EngineCell* moved = moveCell_;
    showTime_ = -1;
    shown_ = false;
    moveCell_ = nullptr;
    infinite_ = false;
    std::vector<EngineCell*> shaken = std::move(shakeCells_);
    shakeCells_.clear();
    outlineCells_.clear();
    GameField& field = gameField();
    if (highlight_) {
        if (GameScreenOverlay* overlay = field.overlay())
            overlay->updateHighlight(GameScreenOverlay::PriorityHint, false, nullptr);
        field.interaction.unlockSwap();
    }
    // The empty id tells the observer that the hint is over; it is sent if the hint had an id, and
    // the reset keeps a repeated hide from sending it again.
    if (hintId_) {
        hintId_.reset();
        field.observer().onShowHint(field, "", nullptr, nullptr, false);
    }
    FieldObject* mover = moveFX_.object;
    finishRunning(moveFX_);
    // Taken out first: a finished shake may dispose its object, which erases from the list.
    std::vector<Running> shakes = std::move(shakeFXes_);
    shakeFXes_.clear();
    for (Running& running : shakes)
        finishRunning(running);
    // Wherever the effects ended, the hint's chips stand at their cells again.
    if (moved && mover)
        ReturnToCell(*moved, *mover, chipObject(*moved), watched_);
    for (EngineCell* cell : shaken)
        if (FieldObject* object = chipObject(*cell))
            ReturnToCell(*cell, *object, object, watched_);
    removeHand();
    stopBorders();
    forgetWatched();
}

void MoveHinter::finishRunning(Running& running) {
    // An animation that ended by itself (its wrap dead, or running another animation by now)
    // is left alone.
    if (kestrel::FXWrap* fx = running.fx.live())
        fx->finishInList();
    running.object = nullptr;
    running.fx.release();
}

void MoveHinter::stopBorders() {
    for (EffectObject* border : borders_) {
        // A stopped particle effect or lightning plays to its end; anything else is released for
        // removal right away.
        border->stop();
        border->onEngineDropsRef();
        if (!PlaysOut(*border))
            border->allowRemove();
    }
    borders_.clear();
}

void MoveHinter::forgetWatched() {
    // The list is emptied before the objects are told, so the loop does not depend on watched_
    // while the listeners are being removed.
    std::vector<FieldObject*> watched = std::move(watched_);
    watched_.clear();
    for (FieldObject* object : watched)
        object->unlisten(*this);
}

void MoveHinter::discard() {
    removeHand();
    hide();
}

void MoveHinter::reset() {
    // hide stops the borders as well, but finds the list already empty after this call.
    stopBorders();
    discard();
}

void MoveHinter::skipTutorial() {
    infinite_ = false;
    // With the infinite flag gone, the next update of a shown hint takes showTime_ below 0 and
    // hides it.
    showTime_ = 0;
    if (hintType_)
        gameField().gameCallback.recordSwapTutorial(*hintType_);
}

// Prefers the place of the cell's object on the board. Without one, the grid decides: row 2,
// column 3 with a CellSize of 80 gives x = 240 and y = 160.
void MoveHinter::cellPosition(const EngineCell& cell, double& x, double& y) const {
    if (CellObject* object = gameField().cells().getCellMapping(cell)) {
        x = object->x();
        y = object->y();
        return;
    }
    const double size = constants().CellSize;
    x = cell.column * size;
    y = cell.row * size;
}

// Returns null for a cell without a chip and for a chip without an object, so callers have to test
// the result.
FieldObject* MoveHinter::chipObject(const EngineCell& cell) const {
    Chip* chip = ChipOf(cell);
    return chip ? gameField().cells().getObjectMapping(*chip) : nullptr;
}

kestrel::DisplayObjectRef MoveHinter::chipPicture(const EngineCell& cell) const {
    FieldObject* object = chipObject(cell);
    ObjectView* view = object ? object->primaryView() : nullptr;
    if (!view)
        return nullptr;
    // The picture wraps a clone of the view, so the chip on the board keeps its own.
    return kestrel::DisplayObject::Make<FieldObjectViewWrapper>(&gameField(), view->clone());
}

void MoveHinter::watch(FieldObject& object) {
    // An object may be taken more than once during a hint, but it is entered and listened to once,
    // which matches the single unlisten later on.
    if (std::find(watched_.begin(), watched_.end(), &object) != watched_.end())
        return;
    watched_.push_back(&object);
    object.listen(*this);
}

// Removes the object from every list that may hold it, so that hide neither finishes an animation
// on it nor stops it as a border afterwards.
void MoveHinter::onDisposed(FieldObject& object) {
    std::erase(watched_, &object);
    std::erase(borders_, &object);
    if (moveFX_.object == &object)
        moveFX_ = {};
    std::erase_if(shakeFXes_,
                  [&object](const Running& running) { return running.object == &object; });
    object.unlisten(*this);
}

}  // namespace match3
