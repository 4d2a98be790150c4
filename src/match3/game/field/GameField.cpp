#include "match3/game/field/GameField.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/field/speech/GuidanceReports.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Device.h"
#include "data/Value.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "match3/game/field/camera/CameraReports.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/DestructionReports.h"
#include "match3/game/field/chip/TurnReports.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/cover/AquariumManager.h"
#include "match3/game/field/cover/CoverReports.h"
#include "match3/game/field/cover/SnakeReports.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/ExplosionReports.h"
#include "match3/game/field/effect/LineArrowReports.h"
#include "match3/game/field/fossil/FossilReports.h"
#include "match3/game/field/growth/GrowthReports.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/idle/FieldNudges.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/liquid/LiquidLayers.h"
#include "match3/game/field/mechanics/MechanicsReports.h"
#include "match3/game/field/nest/NestReports.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/FieldObjectList.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/padlock/PadlockTaskOverlay.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupReports.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/FieldIcons.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/AbstractBot.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/screen/ITaskObserver.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/trigger/MagicBoxTriggerManager.h"
#include "match3/game/field/turn/TurnFlow.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/wave/WaveSpawner.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

GameFieldObserver& NoObserver() {
    static GameFieldObserver none;
    return none;
}

constexpr const char* LogSender = "match3";

}  // namespace

GameField::GameField(GameFieldResources& resources, bool primary, OrderTokenPool& pool,
                     GameFieldCallback callback)
    : hinter_(std::make_unique<Hinter>(*this)),
      record_(std::make_unique<GamePlayRecord>(*this)),
      waveSpawner_(std::make_unique<WaveSpawner>(*this)),
      ordering_(std::make_unique<OrderTokenIssuer>(pool)),
      hinter(*hinter_),
      record(*record_),
      waveSpawner(*waveSpawner_),
      ordering(*ordering_),
      viewContainer(this, ordering, window),
      speech_(std::make_unique<FieldSpeechManager>(*this)),
      shoutouts_(std::make_unique<ShoutoutController>(*this)),
      speech(*speech_),
      gameCallback(std::move(callback)),
      resources(resources),
      constants(resources.gameConstants),
      camera(*this),
      interaction(*this),
      fxList(resources.lua.get()),
      plates_(std::make_unique<FieldPlates>(*this)),
      ground_(std::make_unique<GroundTiles>(*this)),
      aquariumManager_(std::make_unique<AquariumManager>(*this)),
      magicBoxManager_(std::make_unique<MagicBoxTriggerManager>(*this)),
      plates(*plates_),
      aquariumManager(*aquariumManager_),
      magicBoxManager(*magicBoxManager_),
      decorSet_(std::make_unique<DecorObjectSet>(*this)),
      decorSet(*decorSet_),
      padlocks_(std::make_unique<PadlockRenderer>(*this)),
      padlocks(*padlocks_),
      primary_(primary),
      cells_(std::make_unique<CellStreaming>(*this)),
      icons_(std::make_unique<FieldIcons>(resources)),
      objects_(std::make_unique<FieldObjectList>(*this, fxList)),
      content_(kestrel::DisplayObject::Make<GameFieldContentView>()),
      observer_(&NoObserver()),
      nudges_(std::make_unique<FieldNudges>(engine, constants)),
      flow_(std::make_unique<TurnFlow>(*this)),
      clock_(std::make_unique<FieldClock>()),
      handlers_(std::make_unique<FieldReportHandlers>(*this, interactive_)) {
    quests.setCallback(gameCallback);
    interaction.initialize(gameCallback);
    content_->setViewContainer(&viewContainer);
    padlockTasks = kestrel::DisplayObject::Make<PadlockTaskOverlay>(*this);
    content_->appendChild(padlockTasks.get());
    AddGroundViews(*ground_, plates, ordering, viewContainer);
    handlers_->liquids().addViews();
}

std::vector<LiquidTarget> GameField::liquidTargets() {
    return handlers_->liquids().targets();
}

bool GameField::growsFromVolcano() const {
    return handlers_->growth().growsFromVolcano;
}

void GameField::setPickup(IPickupController* pickup) {
    handlers_->pickups().setController(pickup);
}

kestrel::DisplayObject* GameField::get_icon(const std::string& name) {
    return icons_->get(name);
}

GameField::GameField(GameFieldResources& resources, bool primary)
    : GameField(resources, primary, OrderTokenPool::Shared()) {}

// Lets go of the view (the camera first), removes every object still on the field (in the
// order they were added), ends the animations still running, then disposes the bot and the
// engine it owns.
GameField::~GameField() {
    *self_ = nullptr;
    // No flight outlives the board it started from.
    if (pickupController)
        pickupController->onFieldReset(*this);
    interaction.dispose();
    shoutouts().clearAll();
    if (view) {
        camera.setView(nullptr);
        shoutouts().initialize(nullptr);
        view->dispose();
        view = nullptr;
    }
    content_->setViewContainer(nullptr);
    // The maps go first, as in reset: an object leaving must not find a piece's object that
    // has already gone back to its pool.
    cells_->forgetMappings();
    magicBoxManager.reset();
    objects_->removeAll();
    RemoveGroundViews(*ground_, plates, viewContainer);
    handlers_->liquids().removeViews();
    fxList.interruptAll();
    quests.dispose();
    if (AbstractBot* bot = std::exchange(bot_, nullptr))
        bot->dispose();
    engine.release();
}

void GameField::setObserver(GameFieldObserver* observer) {
    observer_ = observer ? observer : &NoObserver();
}

void GameField::setInteractive(bool interactive) {
    interactive_ = interactive;
    hinter.setInteractive(interactive);
    quests.setInteractive(interactive);
    interaction.setInteractive(interactive);
}

void GameField::tearDown() {
    shoutouts().clearAll();
    speech.clearAll();
    hinter.reset();
    flow_->tearDown();
}

bool GameField::refusedInsideEngine(const char* operation) const {
    if (!insideEngineCall())
        return false;
    kestrel::Log.error(LogSender, "GameField.$(operation) is refused inside an engine call",
                       kestrel::Record{{"operation", std::string(operation)}});
    return true;
}

// Clears the field for a new game or a reload, in this order: end-of-game and clock flags
// (the next engine error is reported again, fast-forward off, no catch-up, no checkpoint
// asked for); the border counts, quest undo, shoutouts, speech, the chip-event stack, the
// nukes and the overlay; the state (nothing, interaction not ready), the causes and the
// hinter; the maps of cells and pieces (the streaming forgets them), then every object (in the
// order they were added); the camera (inactive, nothing loaded); the delayed triggers and the
// engine hold. Nothing is unloaded cell by cell. Kept: the engine's last step time, the belt
// phase, the nudge and idle timers, the interactive flag, the bot, the tutorial flag and the
// play options.
void GameField::reset() {
    if (refusedInsideEngine("reset"))
        return;
    // The flights of the board that goes deliver nothing.
    if (pickupController)
        pickupController->onFieldReset(*this);
    flow_->reset();
    clock_->restart();
    willReportError_ = true;

    plates.borders.reset();
    quests.reset();
    shoutouts().reset();
    speech.reset();
    chipEvents.clear();
    handlers_->explosions().reset();
    if (overlay_)
        overlay_->reset();

    flow_->setState(StateNothing);
    interaction.setReadyForMove(false);
    eventContext.reset();
    hinter.reset();

    // The maps go first, so that no object's removal finds itself or its neighbours mapped.
    padlocks.reset();
    handlers_->liquids().reset();
    cells_->forgetMappings();
    decorSet.reset();
    // The arrow and the dig marker go with every other object.
    handlers_->guidance().hintArrow = nullptr;
    handlers_->mechanics().digMarkerObject = nullptr;
    magicBoxManager.reset();
    objects_->removeAll();
    // After the padlocks, which hold their icons: no icon of the old board stays.
    padlockTasks->reset();
    camera.reset();

    clock_->clearHolds();
}

// The board of the previous engine is reset first and that engine disposed; this field
// becomes the new one's observer before its initialisation, whose turn 0 the field hears.
void GameField::setEngine(std::unique_ptr<Match3Engine> adopted) {
    if (refusedInsideEngine("setEngine"))
        return;
    if (!adopted)
        throw kestrel::KestrelError("no_engine", "GameField.setEngine without an engine");
    // The old board's objects go before the engine whose pieces they show.
    reset();
    if (view)
        view->layoutRender().rebuild(nullptr, nullptr);
    engine.adopt(std::move(adopted));
    engine->setListener(this);
}

void GameField::loadFromEngine(std::unique_ptr<Match3Engine> adopted) {
    if (refusedInsideEngine("loadFromEngine"))
        return;
    setEngine(std::move(adopted));
    loadFromEngine();
}

// The record reset, the bot dropped (not disposed), then reloadFromEngine; an engine mid-turn
// requests an undo checkpoint for when the field first becomes ready.
void GameField::loadFromEngine() {
    if (refusedInsideEngine("loadFromEngine"))
        return;
    Match3Engine& board = requireEngine();
    record.reset();
    bot_ = nullptr;
    reloadFromEngine();
    if (&board.state() == &EngineState::Yield)
        flow_->setCheckpointRequested(true);
}

Match3Engine& GameFieldEngine::require() const {
    if (!engine_)
        throw kestrel::KestrelError("no_engine", "the field has no engine");
    return *engine_;
}

Match3Engine& GameField::requireEngine() const {
    return engine.require();
}

// reset and the hinter once more, then the camera loads the engine's active frame and the
// state follows the engine's: yield processes, ready for a move waits for one (a checkpoint
// only if one was asked for since the reset: none), game over or error ends (no end-of-game
// report, no "finish"). Then, on the player's field, the overlay's hint highlight; the task
// observer's tasks; the observer's onReloaded.
void GameField::reloadFromEngine() {
    if (refusedInsideEngine("reloadFromEngine"))
        return;
    requireEngine();
    reset();
    hinter.reset();
    // The liquid records are built as the camera loads the cells.
    handlers_->liquids().initializeFromEngine();
    camera.resetToActiveField();
    // After the cells load: the decor set's record of loaded cells outlives the reset, so a
    // reload before them would take a trap's cell as loaded and load the trap again with it.
    decorSet.reload(engine->field().decor().list());
    const EngineState& engineState = engine->state();
    if (&engineState == &EngineState::Yield) {
        flow_->setState(StateProcessing);
        interaction.setReadyForMove(true);
    } else if (&engineState == &EngineState::ReadyForMove) {
        flow_->setState(StateReadyForMove);
        interaction.setReadyForMove(true);
        flow_->becomesReadyForMove();
    } else {
        flow_->setState(StateEnded);
        interaction.setReadyForMove(false);
    }
    if (interactive_ && overlay_)
        overlay_->resetHighlight(GameScreenOverlay::PriorityScript, engine->hint().highlightActive,
                                 &engine->hint().highlight);
    if (taskObserver_)
        taskObserver_->loadTasks(*engine, engine->taskList());
    // Without an overlay and a view the speech manager would only drop the sticky bubble.
    if (interactive_ && overlay_ && view)
        speech.reloadFromEngine();
    decorSet.updateTraps();
    observer_->onReloaded(*this);
    handlers_->mechanics().resetDigMarker(engine->field().dig_marker(), false);
    aquariumManager.reloadFromEngine();
    magicBoxManager.reloadFromEngine();
}

// The view is initialised on the view container, given to the camera and sized with it to
// the widget.
void GameField::start(kestrel::RenderDevice& device, double width, double height) {
    if (view)
        throw kestrel::KestrelError("field_started", "GameField.start of a field already started");
    view = kestrel::DisplayObject::Make<GameFieldView>(device, *this);
    view->initialize(viewContainer);
    interaction.attachView(*view);
    camera.setView(view.get());
    shoutouts().initialize(view.get());
    resize(width, height);
}

void GameField::resize(double width, double height) {
    if (!view)
        throw kestrel::KestrelError("field_not_started", "GameField.resize before start");
    view->resize(width, height);
    camera.resize(width, height);
    interaction.resize(width, height);
}

// Null on a field that is not primary; otherwise the sound callback's playback for the name,
// or without one the callback table's "play_sound".
std::shared_ptr<kestrel::AudioPlayback> GameField::play_sound(const std::string& name) {
    if (!primary_)
        return nullptr;
    if (soundCallback_)
        return soundCallback_(name);
    return gameCallback.playSound(name);
}

// A second add does nothing; an object that belongs to another field is refused, one whose
// onAddedToField raises is not added.
void GameField::addObject(FieldObject& object) {
    objects_->add(object);
}

// For an object on this field: onRemovedFromField, then dispose, then forgets it; nothing for
// an object not on this field. An object with running effects is refused while the animation
// list advances (an effect's callback), as its disposal would interrupt them.
void GameField::removeObject(FieldObject& object) {
    objects_->remove(object);
}

bool GameField::hasObject(const FieldObject& object) const {
    return objects_->contains(object);
}

void GameField::wakeAnchor(FieldObject& anchor) {
    objects_->wake(anchor);
}

size_t GameField::objectCount() const {
    return objects_->count();
}

// The frame step: catch-up of missed time while a bot plays, the fast-forward ramp, belt phase,
// shoutouts, then the engine step of the frame time rounded to whole engine ticks (1/10000 s),
// the engine hold and the delayed triggers (clock/FieldClock), the cells' queue, the presenter's
// state machine (turn/TurnFlow, which runs the engine while it processes), idle nudges,
// interaction, speech, the animation list, the objects (object/FieldObjectList: preupdate,
// update, the dead removed after the update walk, prerender), the padlocks and liquids, the
// shoutouts' prerender and the view. Objects added during a pass join it from the next step on,
// objects removed during it are skipped. The state machine's processing step holds the engine
// while a modal shoutout, a camera move, a modal speech bubble or a delay holds it; a delay then
// elapses twice a frame.
void GameField::update(double dt, bool playing) {
    if (!std::isfinite(dt) || dt < 0)
        throw kestrel::KestrelError("bad_frame_time",
                                    "GameField.update: the frame time must be a finite number "
                                    "of seconds, at least 0");
    if (bot_)
        clock_->catchUp();
    dt = clock_->playedTime(dt);
    shoutouts().update(dt);

    const int32_t ticks = FieldClock::FrameTicks(dt);
    const double step = ticks / FieldClock::TicksPerSecond;
    kestrel::Device::PreventSleep();
    if (kestrel::LuaState* lua = resources.lua.get()) {
        lua->pushBoolean(primary_);
        lua->setGlobal("IsMainField");
    }
    clock_->elapseHold(dt);
    clock_->runDelayedTriggers(dt);
    cells_->validateCells();
    if (playing)
        flow_->update(dt, ticks, step);
    nudges_->nudge(dt);
    magicBoxManager.update(ticks);
    interaction.update(dt);
    speech.update(step);
    fxList.update(step);
    objects_->update(step);
    // With the liquids, after the objects: padlocks sorted to the front stay above what this
    // frame's effects and objects made.
    padlocks.update(step);
    handlers_->liquids().update(step);
    shoutouts().prerender();
    if (view)
        view->update(step);
}

void GameField::simulate(int32_t target) {
    ++engineCalls_;
    try {
        engine->simulate(target);
    } catch (const std::exception& e) {
        --engineCalls_;
        // The engine stopped (its error state); the next frame ends the game.
        reportError("simulate_failed", e.what(), nullptr);
        return;
    }
    --engineCalls_;
}

bool GameField::isTurnInProgress() const {
    return engine && &engine->state() == &EngineState::Yield;
}

bool GameField::isWaitingForTurn() const {
    return engine && &engine->state() == &EngineState::ReadyForMove;
}

bool GameField::isReadyToAcceptMove() const {
    const int32_t state = flow_->state();
    return state == StateReadyForMove ||
           (state == StateProcessing && config_.allowNonBlockingMoves);
}

bool GameField::willBeAcceptingMoves() const {
    return engine && engine->canSpendMove() && !engine->isGoalReached();
}

bool GameField::isProcessingBlocked() const {
    return shoutouts().isBlocking() || camera.isBlocking() || speech.isBlocking() ||
           clock_->isHolding();
}

bool GameField::willAcceptSwap() const {
    return engine && engine->moveProcessor().willAcceptInteract() &&
           (flow_->state() == StateReadyForMove || flow_->state() == StateProcessing) &&
           !isProcessingBlocked();
}

int32_t GameField::state() const {
    return flow_->state();
}

bool GameField::isEnded() const {
    return flow_->state() == StateEnded;
}

bool GameField::isBuyingMoves() const {
    return flow_->isBuyingMoves();
}

bool GameField::isTornDown() const {
    return flow_->isTornDown();
}

bool GameField::allowTutorialHint() const {
    return flow_->allowTutorialHint();
}

double GameField::playerSleepTime() const {
    return flow_->playerSleepTime();
}

void GameField::wakePlayer() {
    flow_->wakePlayer();
}

void GameField::startProcessing() {
    flow_->startProcessing();
}

void GameField::touchEngine() {
    if (refusedInsideEngine("touchEngine") || !engine)
        return;
    startProcessing();
    clock_->lastTimestamp = engine->timestamp();
}

void GameField::forceFinish() {
    if (refusedInsideEngine("forceFinish") || !engine)
        return;
    engine->debugForceFinish();
    touchEngine();
}

void GameField::skipHint() {
    hinter.skipTutorial();
    if (overlay_)
        overlay_->updateHighlight(GameScreenOverlay::PriorityHighest, false, nullptr);
    flow_->denyTutorialHint();
}

// Only the first after each reset is reported: the state dump, the bot's state, the replay,
// the error and a crash report.
void GameField::reportError(std::string_view what, std::string_view description,
                            const EngineObject* related) {
    if (!willReportError_)
        return;
    willReportError_ = false;
    kestrel::Log.warning(LogSender, "Match3 state dump:");
    if (bot_)
        bot_->logState();
    record.logReplay();
    const std::string whatText(what);
    kestrel::Log.warning(LogSender, "Match3 engine error '$(what)'[$(related)]: $(description)",
                         kestrel::Record{{"what", whatText},
                                         {"description", std::string(description)},
                                         {"related", related ? "engine object" : "null"}});
    CrashHandler::reportError("Match3 engine error '" + whatText + "'");
}

void GameField::clickBooster(const std::string& booster) {
    if (!interactive_)
        return;
    interaction.clickBooster(booster);
}

void GameField::submitSkipTutorial() {
    hinter.skipTutorial();
    if (overlay_)
        overlay_->updateHighlight(GameScreenOverlay::PriorityHighest, false, nullptr);
    flow_->denyTutorialHint();
}

bool GameField::onTouched() {
    return speech.onTouched();
}

}  // namespace match3
