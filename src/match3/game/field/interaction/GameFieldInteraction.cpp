/*
 * Turns touches on the field's view into calls on one current mode: the swap mode by default, or a
 * booster's own mode after clickBooster. A mode is current only while the field is both
 * interactive and ready for a move; losing either cancels the touch and deactivates the mode. One
 * touch is tracked at a time, begun on the view, ended or cancelled on the root, and its points
 * are converted to board coordinates before a mode sees them. The forwarder hands moves to the
 * field's move handler. attachView adds the view's listeners and dispose takes them off again.
 */
#include "match3/game/field/interaction/GameFieldInteraction.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "display/events/UIEvent.h"
#include "error/KestrelError.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hint/IMoveFinder.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/FieldInteractionMode.h"
#include "match3/game/field/interaction/HandInteraction.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/interaction/PointBoosterInteraction.h"
#include "match3/game/field/interaction/ShuffleInteraction.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
#include "match3/game/field/view/GameFieldView.h"
#include "math/Point2D.h"

#if defined(GEMVALE_DEVELOPER)
#include "config/DeveloperData.h"
#include "display/events/KeyEvent.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/game/field/hint/MoveHinter.h"
#endif

namespace match3 {

namespace {

constexpr std::array<std::string_view, 7> Boosters = {"shuffle", "hammer", "mallet", "frog_line",
                                                      "wand",    "cross",  "hand"};

// NaN and infinities fail the first test; the second keeps the cell arithmetic to a known range on
// both sides of zero.
bool IsBounded(double value) {
    return std::isfinite(value) && std::abs(value) <= GameFieldInteraction::MaxCoordinate;
}

// The cell index of a board coordinate (a point on the boundary belongs to the higher cell),
// false when it is no 32-bit index.
bool CellIndex(double value, double cellSize, int32_t& index) {
    // Cells are centred on multiples of the cell size, so half a size is added before flooring.
    // With a size of 100, 49 gives floor(0.99) = 0, 50 gives 1 and -51 gives floor(-0.01) = -1.
    const double i = std::floor((value + cellSize * 0.5) / cellSize);
    // Written as a negated comparison so that NaN fails too, as 0 / 0 would give with a cell size
    // of 0. It must come before the cast, because converting a double that does not fit the
    // integer is undefined.
    if (!(std::abs(i) <= 2147483647.0))
        return false;
    index = static_cast<int32_t>(i);
    return true;
}

}  // namespace

GameFieldInteraction::GameFieldInteraction(GameField& field)
    : field_(field), swapInteraction_(*this) {}

// Like the operations below, this fetches the move handler from the field at the time of the call
// and keeps no pointer to it; the result is the handler's own answer.
bool GameFieldInteraction::FieldForwarder::trySwap(EngineCell& from, EngineCell& to) {
    return field_.handlers().moves().trySwap(from, to);
}

bool GameFieldInteraction::FieldForwarder::tryUse(EngineCell& cell) {
    return field_.handlers().moves().tryUse(cell);
}

#if defined(GEMVALE_DEVELOPER)
bool GameFieldInteraction::FieldForwarder::tryDebugDestroy(EngineCell& cell, bool cascade) {
    return field_.handlers().moves().tryDebugDestroy(cell, cascade);
}
#endif

bool GameFieldInteraction::FieldForwarder::submitMove(EngineMove& move) {
    return field_.handlers().moves().submitMove(move);
}

bool GameFieldInteraction::FieldForwarder::tryBoosterHammer(int32_t row, int32_t column) {
    return field_.handlers().moves().tryBoosterHammer(row, column);
}

bool GameFieldInteraction::FieldForwarder::tryBoosterCross(int32_t row, int32_t column) {
    return field_.handlers().moves().tryBoosterCross(row, column);
}

bool GameFieldInteraction::FieldForwarder::tryBoosterMallet(int32_t row, int32_t column) {
    return field_.handlers().moves().tryBoosterMallet(row, column);
}

bool GameFieldInteraction::FieldForwarder::tryBoosterFrogLine(int32_t row, int32_t column) {
    return field_.handlers().moves().tryBoosterFrogLine(row, column);
}

bool GameFieldInteraction::FieldForwarder::tryBoosterWand(int32_t row, int32_t column) {
    return field_.handlers().moves().tryBoosterWand(row, column);
}

bool GameFieldInteraction::FieldForwarder::tryBoosterShuffle() {
    return field_.handlers().moves().tryBoosterShuffle();
}

bool GameFieldInteraction::FieldForwarder::tryBoosterHand(EngineCell& source, EngineCell& target) {
    return field_.handlers().moves().tryBoosterHand(source, target);
}

void GameFieldInteraction::FieldForwarder::onBoosterSelected(const std::string& booster) {
    field_.handlers().moves().onBoosterSelected(booster);
}

GameFieldInteraction::~GameFieldInteraction() {
    dispose();
}

const GameConstants& GameFieldInteraction::constants() const {
    return field_.constants;
}

// The match is exact and the empty string is no booster, so clickBooster tests for empty, its
// request to deselect, before asking here.
bool GameFieldInteraction::IsBooster(const std::string& booster) {
    for (std::string_view id : Boosters) {
        if (id == booster)
            return true;
    }
    return false;
}

// A second attach throws before anything has changed, even for the same view; after dispose() a
// view can be attached again. The listeners are kept in fields because removing one needs the same
// pointer that was added.
void GameFieldInteraction::attachView(GameFieldView& view) {
    if (view_)
        throw kestrel::KestrelError(
            "interaction_view_attached",
            "GameFieldInteraction.attachView: the view is attached already");
    view_ = &view;
    view.setHitChildren(false);
    touchBegin_ = kestrel::EventListener::Make([this](kestrel::UIEvent& e) { onTouchBegin(e); });
    touchMove_ = kestrel::EventListener::Make([this](kestrel::UIEvent& e) { onTouchMove(e); });
    // Enter and leave mean nothing to the modes.
    touchEnter_ = kestrel::EventListener::Make([](kestrel::UIEvent&) {});
    touchLeave_ = kestrel::EventListener::Make([](kestrel::UIEvent&) {});
    // The two root listeners are only made here. beginTouch adds them when it starts to track a
    // touch and discardTouch removes them; the booster reset listener likewise sits on the root
    // only while a booster is selected.
    rootTouchEnd_ =
        kestrel::EventListener::Make([this](kestrel::UIEvent& e) { onRootTouchEnd(e); });
    rootTouchCancel_ =
        kestrel::EventListener::Make([this](kestrel::UIEvent& e) { onRootTouchCancel(e); });
    boosterReset_ =
        kestrel::EventListener::Make([this](kestrel::UIEvent& e) { onBoosterResetTouch(e); });
    view.addListener(kestrel::UIEvent::TouchBegin, touchBegin_);
    view.addListener(kestrel::UIEvent::TouchMove, touchMove_);
    view.addListener(kestrel::UIEvent::TouchEnter, touchEnter_);
    view.addListener(kestrel::UIEvent::TouchLeave, touchLeave_);
#if defined(GEMVALE_DEVELOPER)
    // The best-move key is a developer power: release builds do not listen for keys at all.
    view.setKeyboardListener(true);
    keyboard_ = kestrel::EventListener::Make([this](kestrel::UIEvent& e) { onKey(e); });
    view.addListener("keyboard", keyboard_);
#endif
}

// Until this is called timings_ is null, and activate() and onMoveMade() skip their timing
// reports.
void GameFieldInteraction::initialize(GameFieldCallback& callback) {
    timings_ = std::make_unique<MoveTimings>(callback);
}

void GameFieldInteraction::setInteractive(bool interactive) {
    interactive_ = interactive;
    synchronize();
}

void GameFieldInteraction::setReadyForMove(bool ready) {
    readyForMove_ = ready;
    synchronize();
}

// Acts only when the combined state changes, so activate() and deactivate() strictly alternate.
// With interactive already set, the first setReadyForMove(true) activates, a second one returns
// early, and clearing either flag deactivates.
void GameFieldInteraction::synchronize() {
    const bool wanted = interactive_ && readyForMove_;
    if (wanted == active_)
        return;
    // Must be set before activate(), since activateMode() does nothing while active_ is false.
    active_ = wanted;
    if (wanted)
        activate();
    else
        deactivate();
}

void GameFieldInteraction::activate() {
    if (timings_)
        timings_->onReadyToMove();
    activateMode(&swapInteraction_);
    changeActiveBooster("");
}

// The mode hears of the cancelled touch while it is still current, and is deactivated only after
// that.
void GameFieldInteraction::deactivate() {
    if (activeTouch_ != -1) {
        if (activeInteraction_)
            activeInteraction_->onTouchCancel();
        discardTouch();
    }
    // Cleared directly rather than through activateMode(nullptr), which would return at once
    // because active_ is already false here.
    if (FieldInteractionMode* mode = std::exchange(activeInteraction_, nullptr))
        mode->deactivate();
    changeActiveBooster("");
}

// Switches modes in a fixed order: cancel the old mode's touch, deactivate it, drop the touch,
// then activate the new mode. Asking for the mode that is already current changes nothing, so a
// touch in progress goes on.
void GameFieldInteraction::activateMode(FieldInteractionMode* mode) {
    if (mode == activeInteraction_ || !active_)
        return;
    // The old mode is taken out of activeInteraction_ before its callbacks run, so a call from
    // them back into this class cannot deactivate it twice.
    if (FieldInteractionMode* current = std::exchange(activeInteraction_, nullptr)) {
        if (activeTouch_ != -1)
            current->onTouchCancel();
        current->deactivate();
    }
    discardTouch();
    activeInteraction_ = mode;
    if (mode)
        mode->activate();
}

// Forgets the touch without telling the mode; callers that owe it an end or a cancel send that
// first. An id of -1 means no touch is tracked and lets the next one begin. Calling this with
// nothing tracked is harmless.
void GameFieldInteraction::discardTouch() {
    if (kestrel::DisplayObjectRef root = std::move(root_)) {
        root->removeListener(kestrel::UIEvent::TouchEnd, rootTouchEnd_.get());
        root->removeListener(kestrel::UIEvent::TouchCancel, rootTouchCancel_.get());
    }
    root_.reset();
    activeTouch_ = -1;
}

void GameFieldInteraction::update(double dt) {
    if (activeInteraction_)
        activeInteraction_->update(dt);
}

void GameFieldInteraction::clickBooster(const std::string& booster) {
    // Before anything: a name that is no booster is the caller's mistake whatever the state.
    if (!booster.empty() && !IsBooster(booster))
        throw kestrel::KestrelError("unknown_booster", "Unknown booster: " + booster);
    // A locked swap, a field not waiting for a turn or an inactive router ignores the click
    // silently; only an unknown name throws.
    if (swapLocked_ || !field_.willAcceptSwap() || !field_.isWaitingForTurn() || !active_)
        return;
    // Clicking the selected booster again switches it off: "hammer" twice ends in the swap mode,
    // while "hammer" then "wand" goes straight from one booster mode to the other.
    if (booster.empty() || booster == activeBooster_) {
        changeActiveBooster("");
        activateMode(&swapInteraction_);
        return;
    }
    changeActiveBooster(booster);
    activateMode(boosterMode(booster));
}

// Modes are made on first use and then kept in the map, which owns them, so a mode's state lasts
// from one selection to the next. An id added to Boosters needs a branch here as well: otherwise
// clickBooster would accept it, report it as selected and only then throw.
FieldInteractionMode* GameFieldInteraction::boosterMode(const std::string& booster) {
    auto found = boosterInteractions_.find(booster);
    if (found != boosterInteractions_.end())
        return found->second.get();
    std::unique_ptr<FieldInteractionMode> mode;
    if (booster == HammerInteraction::Id)
        mode = std::make_unique<HammerInteraction>(*this);
    else if (booster == CrossInteraction::Id)
        mode = std::make_unique<CrossInteraction>(*this);
    else if (booster == MalletInteraction::Id)
        mode = std::make_unique<MalletInteraction>(*this);
    else if (booster == WandInteraction::Id)
        mode = std::make_unique<WandInteraction>(*this);
    else if (booster == FrogLineInteraction::Id)
        mode = std::make_unique<FrogLineInteraction>(*this);
    else if (booster == HandInteraction::Id)
        mode = std::make_unique<HandInteraction>(*this);
    else if (booster == ShuffleInteraction::Id)
        mode = std::make_unique<ShuffleInteraction>(*this);
    else
        throw kestrel::KestrelError("unknown_booster", "Unknown booster: " + booster);
    // Taken before the move into the map leaves the local pointer empty.
    FieldInteractionMode* made = mode.get();
    boosterInteractions_.emplace(booster, std::move(mode));
    return made;
}

// Reports the selection even when it has not changed, so the handler may receive an empty booster
// several times in a row.
void GameFieldInteraction::changeActiveBooster(const std::string& booster) {
    activeBooster_ = booster;
    moves_->onBoosterSelected(booster);
    if (booster.empty())
        removeBoosterResetListener();
    else
        addBoosterResetListener();
}

// Does nothing when the listener is already in place, as when one booster replaces another, or
// when the view has no parent. The root is remembered so that removal reaches the same object even
// if the view has been moved meanwhile.
void GameFieldInteraction::addBoosterResetListener() {
    if (boosterResetRoot_ || !view_ || !view_->parent())
        return;
    boosterResetRoot_ = view_->root();
    boosterResetRoot_->addListener(kestrel::UIEvent::TouchBegin, boosterReset_, true);
}

void GameFieldInteraction::removeBoosterResetListener() {
    if (kestrel::DisplayObjectRef root = std::move(boosterResetRoot_))
        root->removeListener(kestrel::UIEvent::TouchBegin, boosterReset_.get());
    boosterResetRoot_.reset();
}

// Walks from the touched object up through its parents. A touch inside either named node passes on
// untouched; one anywhere else is cancelled and puts the board back to swaps. The listener takes
// itself off the root while it is running, and boosterReset_ still holds it.
void GameFieldInteraction::onBoosterResetTouch(kestrel::UIEvent& event) {
    // A speech bubble takes its own touches (its skip, and the board's through it).
    for (kestrel::DisplayObject* node = event.target(); node; node = node->parent()) {
        if (node->name() == PrimaryFieldName || node->name() == SpeechObject::NodeName)
            return;
    }
    event.cancel();
    changeActiveBooster("");
    activateMode(&swapInteraction_);
}

// Ends a booster's selection after its move. After a swap the mode is already the right one, so
// activateMode() returns early and leaves the touch alone.
void GameFieldInteraction::onMoveMade() {
    if (timings_)
        timings_->onMoveSubmitted();
    changeActiveBooster("");
    activateMode(&swapInteraction_);
}

void GameFieldInteraction::onTouchBegin(kestrel::UIEvent& event) {
    beginTouch(event, event.localX(), event.localY());
}

// Takes a touch by its global point and begins it only when that lies within the view, edges
// included. onTouchMoveOver has no such bound, so a touch once begun may slide outside.
void GameFieldInteraction::onTouchBeginOver(kestrel::UIEvent& event) {
    if (!view_)
        return;
    kestrel::Point2D p(event.globalX(), event.globalY());
    view_->globalToLocal(p);
    if (p.x >= 0 && p.y >= 0 && p.x <= view_->widgetWidth() && p.y <= view_->widgetHeight())
        beginTouch(event, p.x, p.y);
}

void GameFieldInteraction::beginTouch(kestrel::UIEvent& event, double viewX, double viewY) {
    // A second finger is ignored until the first touch ends. The field's onTouched() is asked
    // before the id is compared, so it is called for that second finger too.
    if (!active_ || !field_.onTouched() || activeTouch_ != -1)
        return;
    activeTouch_ = event.touchId();
    // End and cancel are heard on the root so that a finger lifted outside the view still closes
    // the touch.
    if (!root_ && view_->parent()) {
        root_ = view_->root();
        root_->addListener(kestrel::UIEvent::TouchEnd, rootTouchEnd_);
        root_->addListener(kestrel::UIEvent::TouchCancel, rootTouchCancel_);
    }
    if (!activeInteraction_)
        return;
    kestrel::Point2D p(viewX, viewY);
    view_->viewToWorld(p);
    // The event is marked only when the mode claims the touch, but the touch is tracked either way
    // and its moves and end still reach the mode.
    if (activeInteraction_->onTouchBegin(p.x, p.y))
        event.putExtra(InteractProcessed, true);
}

void GameFieldInteraction::onTouchMove(kestrel::UIEvent& event) {
    moveTouch(event, event.localX(), event.localY());
}

void GameFieldInteraction::onTouchMoveOver(kestrel::UIEvent& event) {
    if (!view_)
        return;
    kestrel::Point2D p(event.globalX(), event.globalY());
    view_->globalToLocal(p);
    moveTouch(event, p.x, p.y);
}

void GameFieldInteraction::moveTouch(kestrel::UIEvent& event, double viewX, double viewY) {
    if (!active_ || event.touchId() != activeTouch_ || !activeInteraction_)
        return;
    kestrel::Point2D p(viewX, viewY);
    view_->viewToWorld(p);
    activeInteraction_->onTouchMove(p.x, p.y);
}

void GameFieldInteraction::onRootTouchEnd(kestrel::UIEvent& event) {
    if (!active_ || event.touchId() != activeTouch_)
        return;
    // The root's space is the scene's: from there into the view, then onto the board.
    kestrel::Point2D p(event.globalX(), event.globalY());
    view_->globalToLocal(p);
    view_->viewToWorld(p);
    // activeTouch_ is still set during this call, so if the mode's answer to the end switches
    // modes, activateMode() sends it onTouchCancel as well. The discardTouch() that follows may
    // then find nothing left to drop.
    if (activeInteraction_)
        activeInteraction_->onTouchEnd(p.x, p.y);
    discardTouch();
}

void GameFieldInteraction::onRootTouchCancel(kestrel::UIEvent& event) {
    if (!active_ || event.touchId() != activeTouch_)
        return;
    if (activeInteraction_)
        activeInteraction_->onTouchCancel();
    discardTouch();
}

// Null means the point is out of bounds, there is no engine yet, or the field has no active cell
// there. y gives the row and x the column: with a cell size of 100, the point (260, 40) is row 0,
// column 3.
EngineCell* GameFieldInteraction::findCell(double x, double y) const {
    if (!IsBounded(x) || !IsBounded(y))
        return nullptr;
    Match3Engine* engine = field_.engine;
    if (!engine)
        return nullptr;
    const double cellSize = constants().CellSize;
    int32_t row = 0;
    int32_t column = 0;
    if (!CellIndex(y, cellSize, row) || !CellIndex(x, cellSize, column))
        return nullptr;
    return engine->field().getActiveCell(row, column);
}

// The region is copied, so the caller may reuse its own afterwards; a later lock replaces this
// one. While locked, clickBooster ignores clicks and isCellAvailable refuses cells outside the
// region.
void GameFieldInteraction::lockSwap(const FieldRegion& region, const std::string& hintType) {
    swapLocked_ = true;
    lockedFrame_.copyFrom(region);
    lockedType_ = hintType;
}

// Null is refused even without a lock, so the result of findCell can be passed straight in.
bool GameFieldInteraction::isCellAvailable(const EngineCell* cell) const {
    if (!cell)
        return false;
    return !swapLocked_ || lockedFrame_.has(cell->row, cell->column);
}

void GameFieldInteraction::resize(double width, double height) {
    width_ = width;
    height_ = height;
}

// May be called repeatedly, as the destructor does after an explicit call: both helpers do nothing
// without a root, and a null view_ ends the rest. They run before that test because the root
// listeners are tracked apart from the view.
void GameFieldInteraction::dispose() {
    removeBoosterResetListener();
    discardTouch();
    if (!view_)
        return;
    view_->removeListener(kestrel::UIEvent::TouchBegin, touchBegin_.get());
    view_->removeListener(kestrel::UIEvent::TouchMove, touchMove_.get());
    view_->removeListener(kestrel::UIEvent::TouchEnter, touchEnter_.get());
    view_->removeListener(kestrel::UIEvent::TouchLeave, touchLeave_.get());
    // Null in builds without the developer define, where it is never made.
    if (keyboard_)
        view_->removeListener("keyboard", keyboard_.get());
    view_ = nullptr;
}

#if defined(GEMVALE_DEVELOPER)
void GameFieldInteraction::onKey(kestrel::UIEvent& event) {
    auto* key = dynamic_cast<kestrel::KeyEvent*>(&event);
    if (!key || !interactive_ || key->keyCode() != BestMoveKey || !key->keyDown())
        return;
    if (!kestrel::DeveloperData::IsDeveloper() || !field_.isReadyToAcceptMove())
        return;
    Match3Engine* engine = field_.engine;
    // Without shift the engine must be in exactly the ReadyForMove state, compared by identity;
    // shift skips this test only, not the ones above.
    if (!engine || (!key->shiftModified() && &engine->state() != &EngineState::ReadyForMove))
        return;
    // The move belongs to the finder, so it has to be submitted before the restart below takes it
    // back.
    if (EngineMove* move = findBestMove())
        moves_->submitMove(*move);
    // The finder's moves go back to their pools.
    moveFinder_->start(engine->field(), rng_, engine->hint().suggestion);
}

// Needs a non-null engine, which onKey checks first. May return null when the search finds no
// move.
EngineMove* GameFieldInteraction::findBestMove() {
    Match3Engine& engine = *field_.engine;
    // The same finder as the move hints'.
    if (!moveFinder_)
        moveFinder_ = MoveHinter::CreateFinder();
    // A copy of the engine generator's state: the engine's own draws stay as they were.
    rng_.scrambleFrom(engine.rng().rng());
    moveFinder_->start(engine.field(), rng_, engine.hint().suggestion);
    // Runs the whole search within this one call, unlike the hints, which spread it over frames;
    // process() returns true once it is finished.
    while (!moveFinder_->process()) {
    }
    return moveFinder_->getBestMove();
}
#endif

}  // namespace match3
