/*
 * Connects the two game fields with the screen parts around them for the length of a match. Fields
 * are attached first, playMatch() then resets the match state and loads the level into them,
 * startPlay() sets them running, and updateGame() moves them on. Reports come back through the
 * observer methods, where isPrimary() separates the player's field from the opponent's before game
 * info, undo or screen callbacks are touched. The turn lead compares both engines and is
 * remembered in lastAhead_ between reports. dispose() unhooks the fields before it releases the
 * parts.
 */
#include "match3/game/screen/GameScreenController.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include "config/DeveloperData.h"
#include "log/Logger.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/undo/UndoProviders.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "platform/WallClock.h"

namespace match3 {

// Only the side's own field is made interactive; the other widget is left untouched.
void InteractiveMatch3Controller::apply(IGameFieldWidget& mine, IGameFieldWidget*) {
    mine.presenter().setInteractive(true);
}

GameScreenController::GameScreenController(kestrel::LuaState* lua, IReplaySubmit* submit)
    : lua_(lua),
      submit_(submit),
      updater_(kestrel::DisplayObject::Make<GameScreenUpdater>(*this)) {}

GameScreenController::~GameScreenController() {
    // A part's dispose may call into the scripts; nothing it raises may leave a destructor.
    try {
        dispose();
    } catch (const std::exception& e) {
        kestrel::Log.error("game", "disposing the game screen controller: $(e)",
                           kestrel::Record{{"e", std::string(e.what())}});
    }
}

int64_t GameScreenController::now() const {
    if (seconds_)
        return seconds_();
    // Integer division drops the part of a second: 1999 ms gives 1.
    return kestrel::platform::WallClock::current().epochMs() / 1000;
}

// Null both before a widget is attached and after its presenter is gone, so callers ask again each
// time instead of keeping the pointer.
GameField* GameScreenController::primary() const {
    return primaryField_ ? primaryField_->livePresenter() : nullptr;
}

GameField* GameScreenController::secondary() const {
    return secondaryField_ ? secondaryField_->livePresenter() : nullptr;
}

// With no live primary field this is false for every field, so a late report is handled as not the
// player's.
bool GameScreenController::isPrimary(const GameField& field) const {
    return primary() == &field;
}

void GameScreenController::attachPrimaryField(IGameFieldWidget& widget) {
    primaryField_ = &widget;
    GameField& field = widget.presenter();
    field.setObserver(this);
    field.setPickup(this);
    field.setTaskObserver(this);
}

// Sets no task observer: most task reports carry only the task, so the opponent's goals could not
// be told from the player's in the game info.
void GameScreenController::attachSecondaryField(IGameFieldWidget& widget) {
    secondaryField_ = &widget;
    GameField& field = widget.presenter();
    field.setObserver(this);
    field.setPickup(this);
}

void GameScreenController::attachPickupController(kestrel::DisplayRef<PickupController> pickups) {
    pickupController_ = std::move(pickups);
}

void GameScreenController::playMatch(Match3Level level, const Match3EnginePreset& preset,
                                     bool isTutorial, const std::string& undoKind, Side mine,
                                     Side theirs, std::unique_ptr<GameMatchResultHandler> handler) {
    // All checks come before the first change, so a throw leaves the running match, its result
    // handler and its undo provider in place.
    if (!primaryField_ || !gameInfo_)
        throw std::logic_error("playMatch needs the primary field and the game info attached");
    if (!mine.controller)
        throw std::invalid_argument("playMatch needs the player's side controller");
    if (!level.level)
        throw std::invalid_argument("playMatch needs the match level's document");
    m3level_ = std::move(level);
    // The handler of a match being replaced hears that it yielded. It is moved to a local first,
    // so the member is already empty while the handler runs and a nested call cannot report to it
    // twice.
    if (auto earlier = std::move(resultHandler_)) {
        earlier->onMatchYielded();
        earlier->dispose();
    }
    resultHandler_ = std::move(handler);
    if (auto earlier = std::move(undoProvider_))
        earlier->dispose();
    // The player's provider gets a callback that captures this controller, so it must not call
    // back once the controller is gone; dispose() disposes it.
    if (undoKind == "tutorial")
        undoProvider_ = std::make_unique<TutorialUndoProvider>(lua_);
    else
        undoProvider_ = std::make_unique<PlayerUndoProvider>(lua_, [this] { refreshUndo(); });
    startTime_ = now();
    // Both fields stay stopped while the level loads, until startPlay().
    primaryField_->setPlaying(false);
    if (secondaryField_)
        secondaryField_->setPlaying(false);
    // Reset before playLevel(), so that any report a field sends while loading meets the new
    // match's state and not the last one's.
    isBeforeFirstTurn_ = true;
    shouldShowReadyToFinish_ = true;
    lastAhead_ = 0;
    if (pickupController_)
        pickupController_->initialize(isTutorial);
    // Both fields get the same document, seed, tutorial flag and preset; only the environment and
    // the play configuration differ by side. A side without a configuration plays with the default
    // one.
    primaryField_->playLevel(*m3level_.level, m3level_.seed, isTutorial, preset, mine.environment,
                             mine.config.value_or(Match3PlayConfig{}));
    // Works on the primary field's engine and returns without one, so it follows playLevel().
    applyInfinite();
    if (secondaryField_)
        secondaryField_->playLevel(*m3level_.level, m3level_.seed, isTutorial, preset,
                                   theirs.environment, theirs.config.value_or(Match3PlayConfig{}));
    // The side controllers come last, when both fields have their level. Each receives its own
    // field first and the other second; in a single-player match the other is null.
    mine.controller->apply(*primaryField_, secondaryField_);
    if (theirs.controller && secondaryField_)
        theirs.controller->apply(*secondaryField_, primaryField_);
    refreshUndo();
}

void GameScreenController::initialize() {
    if (primaryField_) {
        primaryField_->setBackground(background_);
        primaryField_->presenter().setInteractive(true);
    }
    if (secondaryField_) {
        secondaryField_->setBackground(background_);
        secondaryField_->presenter().setInteractive(false);
    }
}

void GameScreenController::startPlay() {
    if (primaryField_)
        primaryField_->setPlaying(true);
    if (secondaryField_)
        secondaryField_->setPlaying(true);
}

void GameScreenController::updateGame(double dt) {
    // A widget the scripts have destructed is not updated again.
    if (primary())
        primaryField_->updateGame(dt);
    if (secondary())
        secondaryField_->updateGame(dt);
    if (pickupController_)
        pickupController_->updateGame(dt);
}

void GameScreenController::applyInfinite() {
#if defined(GEMVALE_DEVELOPER)
    GameField* field = primary();
    if (!field || !field->engine)
        return;
    const auto flag = kestrel::DeveloperData::Instance().read("infinite-moves");
    // A missing flag, or one that is not a boolean, counts as off. The value is written either
    // way, so clearing the flag and applying again ends infinite moves.
    field->engine->debugInfiniteMoves = flag && flag->isBool() && flag->asBool();
#endif
}

void GameScreenController::updateInfinite() {
#if defined(GEMVALE_DEVELOPER)
    applyInfinite();
#else
    kestrel::Log.warning("game", "updateInfinite is a developer operation; this build has none");
#endif
}

void GameScreenController::clickBooster(const std::string& booster) {
    if (GameField* field = primary())
        field->clickBooster(booster);
}

// Tears down the live fields only; the hooks and the screen parts stay until dispose().
void GameScreenController::tearDown() {
    if (GameField* field = primary())
        field->tearDown();
    if (GameField* field = secondary())
        field->tearDown();
}

void GameScreenController::dispose() {
    if (disposed_)
        return;
    // Set before any part is released, so a nested call from a part's dispose returns at once.
    disposed_ = true;
    // First, as it cannot fail: the presenters may outlive this controller in the scene. A
    // widget already destructed has no presenter left to unhook.
    for (GameField* field : {primary(), secondary()}) {
        if (!field)
            continue;
        field->setObserver(nullptr);
        field->setPickup(nullptr);
        field->setTaskObserver(nullptr);
    }
    // From here primary() and secondary() are null, so a report raised while the parts are
    // released finds no field to act on.
    primaryField_ = nullptr;
    secondaryField_ = nullptr;
    // The updater was made with a reference to this controller, so it is detached before it is
    // disposed. It is a scene node and may have been disposed already, hence the check.
    if (auto updater = std::move(updater_)) {
        updater->detach();
        if (!updater->disposed())
            updater->dispose();
    }
    // This part and those below are moved to a local before their dispose, so code called back
    // from there finds the member already empty.
    if (auto callback = std::move(screenCallback_))
        callback->dispose();
    if (auto info = std::move(gameInfo_))
        info->dispose();
    if (auto boosters = std::move(boosters_))
        boosters->dispose();
    if (auto pickups = std::move(pickupController_); pickups && !pickups->disposed())
        pickups->dispose();
    // Told nothing: the match was neither finished nor replaced.
    if (auto handler = std::move(resultHandler_))
        handler->dispose();
    if (auto provider = std::move(undoProvider_))
        provider->dispose();
}

// ---- the presenters' reports ----

void GameScreenController::onReloaded(GameField& field) {
    if (pickupController_)
        pickupController_->onFieldReset(field);
    Match3Engine& engine = field.requireEngine();
    if (gameInfo_) {
        // Move count and undo belong to the player alone, while each side's bar restarts from its
        // own engine's score.
        if (isPrimary(field)) {
            gameInfo_->setMovesCount(engine.movesLeft);
            refreshUndo();
            gameInfo_->mineBar().reset(engine.score());
        } else {
            gameInfo_->theirBar().reset(engine.score());
        }
    }
    // An empty value skips the hysteresis, so the evaluation publishes the lead at once, even when
    // it equals the last one. The 0 set by playMatch() would instead hold back a lead of 0.
    lastAhead_.reset();
    evaluateAhead();
}

void GameScreenController::onScoreChanged(GameField&, int32_t) {
    checkReadyToFinish();
}

void GameScreenController::onMovesChanged(GameField& field, int32_t movesLeft) {
    if (!isPrimary(field))
        return;
    if (gameInfo_)
        gameInfo_->setMovesCount(movesLeft);
    refreshUndo();
}

void GameScreenController::onTurnBegins(GameField& field, int32_t turn) {
    evaluateAhead();
    // Turn 0 leaves the flag set, and the opponent's turns do not count; it falls with the
    // player's first report of turn 1 or later.
    if (isPrimary(field) && turn > 0)
        isBeforeFirstTurn_ = false;
}

void GameScreenController::onTurnEnds(GameField&, int32_t) {
    evaluateAhead();
}

void GameScreenController::onTurnProcessingEnds(GameField&) {
    evaluateAhead();
}

void GameScreenController::onShowTutorialDialog(GameField& field, std::string_view symbol,
                                                std::string_view text) {
    if (isPrimary(field) && screenCallback_)
        screenCallback_->showTutorial(symbol, text);
}

void GameScreenController::onShowSkipTutorial(GameField& field, bool active) {
    if (isPrimary(field) && screenCallback_)
        screenCallback_->showSkipTutorial(active);
}

void GameScreenController::onShowHint(GameField& field, const std::string& hintId,
                                      kestrel::DisplayObject* first, kestrel::DisplayObject* second,
                                      bool skippable) {
    if (isPrimary(field) && screenCallback_)
        screenCallback_->showHint(hintId, first, second, skippable);
}

void GameScreenController::onShowBuyMovesDialog(GameField& field, Bought bought,
                                                Canceled canceled) {
    // The request must be answered: when no dialog can be shown it counts as canceled at once, or
    // the asking field would get neither callback.
    if (isPrimary(field) && screenCallback_)
        screenCallback_->showBuyMoves(std::move(bought), std::move(canceled));
    else
        canceled();
}

void GameScreenController::onUndoableStatus(GameField& field) {
    if (isPrimary(field))
        refreshUndo();
}

kestrel::DisplayObject* GameScreenController::onBoosterSelected(GameField&,
                                                                const std::string& booster) {
    return boosters_ ? boosters_->selectBooster(booster) : nullptr;
}

void GameScreenController::spendBooster(const std::string& booster) {
    if (boosters_)
        boosters_->spendBooster(booster);
}

double GameScreenController::onShootPrelevelBooster(GameField& field, const PrelevelBoost& boost,
                                                    double x, double y) {
    if (!isPrimary(field) || !screenCallback_)
        return 0;
    // The callback answers in wall-clock seconds: a flight of 2 seconds becomes 2.5 game seconds.
    // The 0 above means there is no flight to wait for.
    return screenCallback_->shootPrelevelBooster(*primaryField_, boost, x, y) * GameSpeed;
}

void GameScreenController::onPrelevelBoostersStart(GameField& field,
                                                   std::function<void()> started) {
    // As with the buy-moves dialog, the callback is run here when no screen takes it over, so the
    // field's start does not hang on a missing screen.
    if (isPrimary(field) && screenCallback_)
        screenCallback_->onPrelevelBoostersStart(std::move(started));
    else
        started();
}

void GameScreenController::onPrelevelBoostersFinish(GameField& field) {
    if (isPrimary(field) && screenCallback_)
        screenCallback_->hidePrelevelBoosters();
}

// ---- ahead and behind ----

void GameScreenController::evaluateAhead() {
    GameField* mine = primary();
    GameField* theirs = secondary();
    // The lead needs both engines and somewhere to show it, so a single-player match never
    // publishes one.
    if (!mine || !theirs || !gameInfo_ || !mine->engine || !theirs->engine)
        return;
    Match3Engine& a = *mine->engine;
    Match3Engine& b = *theirs->engine;
    // Positive when the player has played more turns: turn 5 against turn 3 gives 2, turn 3
    // against turn 5 gives -2.
    const int32_t d = a.turn() - b.turn();
    // An opponent that stopped with moves left (it left the match) is neither ahead nor
    // behind; the remembered value stays for when it comes back.
    if (theirs->isEnded() && b.movesLeft > 0) {
        gameInfo_->setAhead(0);
        return;
    }
    if (lastAhead_) {
        // States are compared by address, so this asks whether an engine is in that very state
        // object, not in an equal one.
        const bool busy = &a.state() == &EngineState::Yield || &b.state() == &EngineState::Yield;
        if (d == *lastAhead_)
            return;
        // A step of one is held back while either engine is in Yield, so the display does not
        // flicker as the two take turns. With 1 remembered, a lead of 2 waits and a lead of 3 is
        // published at once. The remembered value is not changed by waiting, so a later report
        // with neither engine in Yield publishes the 2.
        if (std::abs(d - *lastAhead_) <= 1 && busy)
            return;
    }
    lastAhead_ = d;
    gameInfo_->setAhead(d);
}

// ---- pickups ----

PickupInstance* GameScreenController::pickup(const PickupInstance::Request& request) {
    if (!gameInfo_)
        return nullptr;
    // Pickups of the player's field go to the player's bar; all others, a request without a field
    // included, go to the opponent's.
    IScoreBar& bar =
        request.field && isPrimary(*request.field) ? gameInfo_->mineBar() : gameInfo_->theirBar();
    // A bar without a target of its own: the player's goal pieces fly to their goal's icon,
    // so that the icon counts when they arrive.
    kestrel::DisplayObject* icon = nullptr;
    if (!bar.getPickupTarget() && request.task && request.field && isPrimary(*request.field))
        icon = gameInfo_->goalIcon(*request.task);
    // Null when there is no pickup layer, when the request has no id, or when the layer itself
    // answers null; all three take the path without a flight.
    PickupInstance* instance = pickupController_ && !request.id.empty()
                                   ? pickupController_->pickup(request, bar, icon)
                                   : nullptr;
    if (!instance) {
        bar.startShine(ShineStartTime);
        bar.startHighlight(GlowStartTime);
        // The layer has no flight for it: the score arrives now.
        bar.addScoreFromPickup(nullptr, request.score);
        return nullptr;
    }
    // The bar's effects wait for the landing: a flight of 0.5 after a delay of 0.2 arrives at 0.7,
    // and with both start times at 0 shine and highlight begin then. No score is added here, since
    // the layer was handed the bar together with the request.
    const double arrival = instance->totalTime() + instance->flyDelay();
    bar.startShine(arrival + ShineStartTime);
    bar.startHighlight(arrival + GlowStartTime);
    return instance;
}

// ---- tasks ----

void GameScreenController::loadTasks(Match3Engine& engine, GoalTaskList& tasks) {
    // The task reports need no isPrimary() check, because attachSecondaryField() registers no task
    // observer. Without game info, as after dispose(), they are dropped.
    if (gameInfo_)
        gameInfo_->loadTasks(engine, tasks);
}

void GameScreenController::onTaskAdded(GoalTask& task) {
    if (gameInfo_)
        gameInfo_->onTaskAdded(task);
}

void GameScreenController::onTaskRemoved(GoalTask& task) {
    if (gameInfo_)
        gameInfo_->onTaskRemoved(task);
}

void GameScreenController::onTaskProgress(GoalTask& task, double delay) {
    if (gameInfo_)
        gameInfo_->onTaskProgress(task, delay);
}

void GameScreenController::onTaskTargetChanged(GoalTask& task) {
    if (gameInfo_)
        gameInfo_->onTaskTargetChanged(task);
}

void GameScreenController::onTaskCompletableChanged(GoalTask& task) {
    if (gameInfo_)
        gameInfo_->onTaskCompletableChanged(task);
}

}  // namespace match3
