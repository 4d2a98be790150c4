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
      flow_(std::make_unique<TurnFlow>(*this)),
      clock_(std::make_unique<FieldClock>()),
      handlers_(std::make_unique<FieldReportHandlers>(*this, interactive_)) {
    quests.setCallback(gameCallback);
    interaction.initialize(gameCallback);
    content_->setViewContainer(&viewContainer);
    padlockTasks = kestrel::DisplayObject::Make<PadlockTaskOverlay>(*this);
    content_->appendChild(padlockTasks.get());
    addGroundViews();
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
    removeGroundViews();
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

std::shared_ptr<kestrel::AudioPlayback> GameField::play_sound(const std::string& name) {
    if (!primary_)
        return nullptr;
    if (soundCallback_)
        return soundCallback_(name);
    return gameCallback.playSound(name);
}

void GameField::addObject(FieldObject& object) {
    objects_->add(object);
}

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
    nudge(dt);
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

void GameField::nudge(double dt) {
    nextNudgeDelay_ -= dt;
    // Bounded: a pause that adds nothing (NaN, negative) or a tunable that is not above 0
    // cannot keep the loop going past one round of the window.
    for (int32_t n = 0; nextNudgeDelay_ <= 0 && n < MaxNudgesPerFrame; ++n) {
        const double pause = nudgeOne();
        if (pause > 0)
            nextNudgeDelay_ += pause;
        if (nextNudgeDelay_ <= 0 && constants.ObjectNudgeDelay > 0)
            nextNudgeDelay_ += constants.ObjectNudgeDelay / MaxNudgesPerFrame;
    }
}

double GameField::nudgeOne() {
    // Nothing to nudge draws no random numbers.
    if (!engine || !objectNudger)
        return std::nan("");
    kestrel::platform::IRandomSource& random = kestrel::platform::Platform::random();
    const auto pick = [&random] {
        return std::min(NudgeWindow - 1, static_cast<int32_t>(random.uniform() * NudgeWindow));
    };
    const int32_t row = pick();
    const int32_t column = pick();
    const FieldFrame& frame = engine->field().activeFrame;
    EngineCell* cell = engine->field().getActiveCell(frame.minRow + row, frame.minColumn + column);
    if (!cell)
        return std::nan("");
    return objectNudger(*cell);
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

}  // namespace match3
