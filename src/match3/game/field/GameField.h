#pragma once
// The presenter of one match field: the engine's observer (every report of the engine arrives
// here, each one a boundary: an exception leaving a handler is reported once through onError
// and the engine goes on) and the owner of every visual object of the board, its view, its
// camera, its animation list and its companions (event causes, hinter, play record,
// shoutouts, speech, quest events, interaction).
//
// The frame step (update): catch-up of missed time while a bot plays, the fast-forward ramp,
// belt phase, shoutouts, then the engine step of the frame time rounded to whole engine ticks
// (1/10000 s), the engine hold (engineDelay) and the delayed triggers (clock/FieldClock), the
// presenter's state machine (turn/TurnFlow, which runs the engine while it processes), idle nudges,
// interaction, speech, the animation list, the objects (object/FieldObjectList: preupdate, update,
// the dead removed after the update walk, prerender), the padlocks and liquids, the shoutouts'
// prerender and the view. Objects run in the order they were added; objects added during a pass
// join it from the next step on, objects removed during it are skipped. The state machine's
// processing step holds the engine while a modal shoutout, a camera move, a modal speech bubble or
// a delay holds it; a delay then elapses twice a frame.
//
// Inside an engine call (a report, simulate) the operations that change the engine or the
// board's load (reset, loading an engine, touchEngine, forceFinish, bought moves) are refused
// and logged, as the engine is mid-step.
//
// Streaming (cell/CellStreaming, owner of the mapping of engine pieces to objects): the camera
// loads and unloads the cells of its loaded frame; whoever changes a cell's contents queues the
// cells whose look depends on it, and the queue is worked off at the start of every frame and
// after every engine step; the handlers make and release the pieces' objects through cells().
// The engine's reports go to the handlers of their families
// (GameFieldReports.cpp), the player's tries to the moves' handler (interaction/MoveReports).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Value.h"
#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"
#include "fx/list/FXList.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/game/EventContext.h"
#include "match3/game/field/GameFieldEngine.h"
#include "match3/game/field/callback/GameFieldCallback.h"
#include "match3/game/field/callback/QuestEvents.h"
#include "match3/game/field/camera/CameraWindow.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/effect/ChipEventStack.h"
#include "match3/game/field/interaction/GameFieldInteraction.h"
#include "match3/game/field/screen/Match3PlayConfig.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"

namespace kestrel {
class AudioPlayback;
class ByteArray;
class DisplayTemplate;
class RenderDevice;
}  // namespace kestrel

namespace match3 {

class AbstractBot;
class AquariumManager;
class BoosterMove;
class CellStreaming;
class DecorObjectSet;
class EffectObject;
class EngineCell;
class EngineLoader;
class EngineMove;
class FieldClock;
class FieldIcons;
class FieldObject;
class FieldObjectList;
class FieldPlates;
class FieldReportHandlers;
class FieldSpeechManager;
class GameConstants;
class GameFieldContentView;
class GameFieldObserver;
class GameFieldResources;
class GamePlayRecord;
class GameScreenOverlay;
struct GroundTiles;
class GrowthReports;
class Hinter;
class IPickupController;
class ITaskObserver;
struct LiquidTarget;
class MagicBoxTriggerManager;
class Match3Engine;
class OrderTokenIssuer;
class OrderTokenPool;
class PadlockRenderer;
class PadlockTaskOverlay;
class PickupController;
class PickupReports;
class ShoutoutController;
class TileRenderer;
class TurnFlow;
class WaveSpawner;

class GameField : public IMatch3EngineListener {
public:
    // Starts the playback of a named sound for the game; may answer null.
    using SoundCallback =
        std::function<std::shared_ptr<kestrel::AudioPlayback>(const std::string& name)>;

    // Cells of the window at the active frame's corner that idle nudges pick from, and the
    // most nudges one frame makes.
    static constexpr int32_t NudgeWindow = 9;
    static constexpr int32_t MaxNudgesPerFrame = NudgeWindow * NudgeWindow;

    static constexpr int32_t StateNothing = 0;
    static constexpr int32_t StateReadyForMove = 1;
    static constexpr int32_t StateEnded = 2;
    static constexpr int32_t StateProcessing = 3;
    static constexpr int32_t StateWaitForBuyMoves = 4;
    static constexpr int32_t StateWaitBoosters = 6;
    static constexpr int32_t StateWaitBoostersStart = 7;

    // The resources must outlive the field; `pool` is the shared token pool unless a test
    // gives its own. The callback table is the game scripts' (none: every call does nothing).
    GameField(GameFieldResources& resources, bool primary, OrderTokenPool& pool,
              GameFieldCallback callback = {});
    GameField(GameFieldResources& resources, bool primary);
    // Lets go of the view (the camera first), removes every object still on the field (in the
    // order they were added), ends the animations still running, then disposes the bot and the
    // engine it owns.
    ~GameField() override;
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    bool isPrimary() const { return primary_; }

    // Makes the field's view over the device, initialised on the view container and given to
    // the camera, and sizes both to the widget. Once only: a second start is refused.
    void start(kestrel::RenderDevice& device, double width, double height);
    // The widget's new size for the view, the camera and the interaction; refused before start.
    void resize(double width, double height);

    void setSoundCallback(SoundCallback callback) { soundCallback_ = std::move(callback); }
    // Null on a field that is not primary; otherwise the sound callback's playback for the
    // name, or without one the callback table's "play_sound".
    std::shared_ptr<kestrel::AudioPlayback> play_sound(const std::string& name);

    // Adds the object once (a second call does nothing) and calls its onAddedToField. An object
    // that belongs to another field is refused; one whose onAddedToField raises is not added.
    void addObject(FieldObject& object);
    // For an object on this field: onRemovedFromField, then dispose, then forgets it. Nothing
    // for an object not on this field. An object with running effects is refused while the
    // animation list advances (an effect's callback), as its disposal would interrupt them.
    void removeObject(FieldObject& object);
    bool hasObject(const FieldObject& object) const;
    // Called by an anchor on the field whose frame steps may have work (FieldObject).
    void wakeAnchor(FieldObject& anchor);
    size_t objectCount() const;

    // Clears the field for a new game or a reload, in this order: end-of-game and clock flags
    // (the next engine error is reported again, fast-forward off, no catch-up, no checkpoint
    // asked for); the border counts, quest undo, shoutouts, speech, the chip-event stack, the
    // nukes and the overlay; the state (nothing, interaction not ready), the causes and the
    // hinter; the maps of cells and pieces (the streaming forgets them), then every object (in the
    // order they were added); the camera (inactive, nothing loaded); the delayed triggers and the
    // engine hold. Nothing is unloaded cell by cell. Kept: the engine's last step time, the belt
    // phase, the nudge and idle timers, the interactive flag, the bot, the tutorial flag and the
    // play options. Refused inside an engine call.
    void reset();

    // The engine of the next game becomes the field's, this field its observer (before its
    // initialisation, whose turn 0 the field hears): the board of the previous one is reset
    // first, and the previous engine disposed. Refused inside an engine call.
    void setEngine(std::unique_ptr<Match3Engine> engine);
    // Starts presenting the field's engine: the record reset, the bot dropped (not disposed),
    // then reloadFromEngine; an engine mid-turn requests an undo checkpoint for when the
    // field first becomes ready. Refused inside an engine call.
    void loadFromEngine();
    // setEngine, then loadFromEngine.
    void loadFromEngine(std::unique_ptr<Match3Engine> engine);
    // The field's engine; raises "no_engine" without one.
    Match3Engine& requireEngine() const;
    // reset and the hinter once more, then the camera loads the engine's active frame and the
    // state follows the engine's: yield processes, ready for a move waits for one (a
    // checkpoint only if one was asked for since the reset: none), game over or error ends
    // (no end-of-game report, no "finish"). Then, on the player's field, the overlay's hint
    // highlight; the task observer's tasks; the observer's onReloaded. Refused inside an
    // engine call.
    void reloadFromEngine();
    // The record's undo: the board's objects go, the snapshot is loaded in place of the
    // field's own engine, then reloadFromEngine. A load that fails (or an engine the field
    // does not own, "engine_not_owned") raises with the engine as it was, its views rebuilt.
    // Refused inside an engine call ("inside_engine_call").
    void restoreFromSnapshot(kestrel::ByteArray& data, EngineLoader& loader);

    // A new effect object showing an instance of the template at the sort layer, added to
    // this field. A null template is refused ("empty_effect").
    EffectObject* createEffect(
        const std::shared_ptr<const kestrel::DisplayTemplate>& effectTemplate,
        int32_t layer = SortLayer::Effect);
    // Runs the field-level effect of the id (looked up along the theme chain, called without
    // arguments) in the field's animation list. A missing id, a Lua error (logged, context
    // "match effect") or a result that is not an animation runs nothing.
    void runFX(const std::string& id);

    // One frame of the field; a frame time that is negative or not a finite number is refused
    // before anything runs. The state machine steps only while `playing`.
    void update(double dt, bool playing);
    void update(double dt) { update(dt, true); }
    // The clock (clock/FieldClock): the frame time in engine ticks, the engine hold
    // (addDelay), the delayed triggers, fast-forward and catch-up, the belt phase.
    FieldClock& clock() const { return *clock_; }

    // Life and options.
    void tearDown();
    void setConfig(const Match3PlayConfig& config) { config_ = config; }
    const Match3PlayConfig& config() const { return config_; }
    void setTutorial(bool tutorial) { tutorial_ = tutorial; }
    bool isTutorial() const { return tutorial_; }
    void setInteractive(bool interactive);
    bool isInteractive() const { return interactive_; }
    // The bot that plays this field; null detaches. The field does not own it until
    // destruction, which disposes the bot attached then.
    void setBot(AbstractBot* bot) { bot_ = bot; }
    AbstractBot* bot() const { return bot_; }
    void setObserver(GameFieldObserver* observer);
    GameFieldObserver& observer() const { return *observer_; }
    void setOverlay(GameScreenOverlay* overlay) { overlay_ = overlay; }
    // The screen's highlight layer; null outside a match screen.
    GameScreenOverlay* overlay() const { return overlay_; }
    // The screen's controller of the engine's scores (PickupReports).
    void setPickup(IPickupController* pickup);
    void setTaskObserver(ITaskObserver* observer) { taskObserver_ = observer; }
    // The screen's observer of the tasks; may be null.
    ITaskObserver* taskObserver() const { return taskObserver_; }
    void setMinFieldSize(int32_t rows, int32_t columns) { camera.setMinFieldSize(rows, columns); }

    // States and moves.
    // The turn flow (turn/TurnFlow) owns the state and its machine.
    int32_t state() const;
    bool isEnded() const;
    bool isTurnInProgress() const;
    bool isWaitingForTurn() const;
    bool isReadyToAcceptMove() const;
    bool willBeAcceptingMoves() const;
    bool isProcessingBlocked() const;
    bool willAcceptSwap() const;
    bool isBuyingMoves() const;

    // A touch begins on the field: false while a modal speech blocks the board.
    bool onTouched();
    bool isTornDown() const;
    bool allowTutorialHint() const;

    // Turn flow operations.
    void startProcessing();
    // startProcessing, and the clock restarts from the engine's time. Refused inside an
    // engine call.
    void touchEngine();
    // The engine ends the game at its next step. Refused inside an engine call.
    void forceFinish();
    void skipHint();
    // Runs a special action of the level's script (GameFieldMoves.cpp): only while the field
    // and the engine wait for a move, the script answers the action and every parameter is a
    // number or a text (the triggers take no flags); then processing begins and the action is
    // recorded. False, with nothing recorded, otherwise.
    bool peformSpecialAction(const std::string& action, const kestrel::ValueArray& params = {});
    double playerSleepTime() const;
    // The player acted: the idle time starts again.
    void wakePlayer();
    // Quest event of value 1 (inert on the opponent's field).
    QuestEvent& raise(const std::string& type) { return quests.raise(type, 1); }

    // The engine's side of the player's actions (GameFieldMoves.cpp); the tries of swaps, uses,
    // boosters and replay commands are the moves' handler's (moves()). Any engine move:
    // refused (false) unless the field and the engine take one now, outside an engine call;
    // then processing begins, a checkpoint is asked for, the clock restarts and the move goes
    // to the engine's move processor. Answers the engine's result; the echo of a refused move
    // leaves the play record as it was. The caller keeps the move.
    bool submitMove(EngineMove& move);
    // The engine submission of a booster the tries have let through.
    bool applyBooster(BoosterMove& booster);
    // The scripts select a booster (empty: none); ignored on a field that is not the player's.
    void clickBooster(const std::string& booster);
    void submitSkipTutorial();

    // The engine's error report (onError, among the reports below), also used by the
    // presenter: only the first after each reset is reported (state dump, bot state, replay,
    // the error, a crash report).
    void reportError(std::string_view what, std::string_view description,
                     const EngineObject* related);
    // True while the field is inside an engine call (simulate, a report).
    bool insideEngineCall() const { return engineCalls_ > 0; }

    // The display node whose own drawing is the view container's frame pass.
    GameFieldContentView& content() const { return *content_; }

    // The picture of a user-interface symbol by full name, made once per field (FieldIcons).
    kestrel::DisplayObject* get_icon(const std::string& name);
    const FieldIcons& icons() const { return *icons_; }

    // The streaming of cells (cell/CellStreaming), owner of the mapping of pieces to objects.
    CellStreaming& cells() const { return *cells_; }
    // The handlers of the engine's reports, by family, each owning its family's state.
    FieldReportHandlers& handlers() const { return *handlers_; }
    ShoutoutController& shoutouts() const { return *shoutouts_; }
    // Whether a volcano feeds the growth under way (growth/GrowthReports), which delays the
    // death effects of the chips it eats.
    bool growsFromVolcano() const;

    // Companions, in construction order. Those held apart (so that the field's users do not
    // include their headers) are owned through the pointers and reached by the references.
    EventContext eventContext;

private:
    std::unique_ptr<Hinter> hinter_;
    std::unique_ptr<GamePlayRecord> record_;
    std::unique_ptr<WaveSpawner> waveSpawner_;
    std::unique_ptr<OrderTokenIssuer> ordering_;

public:
    Hinter& hinter;
    GamePlayRecord& record;
    WaveSpawner& waveSpawner;
    OrderTokenIssuer& ordering;
    // The shown part of the board; the camera sets it.
    CameraWindow window;
    ViewContainer viewContainer;

private:
    std::unique_ptr<FieldSpeechManager> speech_;
    std::unique_ptr<ShoutoutController> shoutouts_;

public:
    FieldSpeechManager& speech;
    GameFieldCallback gameCallback;
    QuestEvents quests;
    GameFieldResources& resources;
    const GameConstants& constants;
    GameFieldCamera camera;
    GameFieldInteraction interaction;
    // The board's view; null before start.
    kestrel::DisplayRef<GameFieldView> view;
    kestrel::FXList fxList;
    // The engine's chip events being triggered (the explosion reports push and pop them).
    ChipEventStack chipEvents;
    // The engine whose board the field shows: owned once adopted (loadFromEngine).
    GameFieldEngine engine;

private:
    std::unique_ptr<FieldPlates> plates_;
    std::unique_ptr<GroundTiles> ground_;
    std::unique_ptr<AquariumManager> aquariumManager_;
    std::unique_ptr<MagicBoxTriggerManager> magicBoxManager_;

public:
    // The border plates of the loaded cells.
    FieldPlates& plates;
    // The autotiling networks of the cell tilesets (tile/GroundRenderers; the plate networks
    // are the plates').
    GroundTiles& ground() const { return *ground_; }
    // The aquariums and whether the level still has an aquarium goal; recomputed at reload.
    AquariumManager& aquariumManager;
    // The magic box shots in flight; stepped every frame after the nudges, reset before the
    // objects go.
    MagicBoxTriggerManager& magicBoxManager;
    // The engine reports, in slot order, that the field still leaves to the default that does
    // nothing (no handler of its own).
    static std::vector<std::string_view> UnansweredReports();
    // The highlight network of one ice feature bit; null for anything else.
    TileRenderer* iceHighlightRenderer(int32_t feature);
    // Nudges the object shown on an engine cell and answers its extra pause in seconds (NaN
    // for none). Set by the mapping of engine pieces to objects; without it nothing is nudged.
    std::function<double(EngineCell& cell)> objectNudger;

private:
    std::unique_ptr<DecorObjectSet> decorSet_;

public:
    // The decor of the board.
    DecorObjectSet& decorSet;
    // The pickup layer of the match screen (padlocks and drills send through it); may be null.
    void setPickupController(PickupController* controller) { pickupController = controller; }
    PickupController* pickupController = nullptr;

private:
    std::unique_ptr<PadlockRenderer> padlocks_;

public:
    // The padlocks' objects, in step with the engine's padlocks and the loaded cells.
    PadlockRenderer& padlocks;
    // The layer of the padlocks' task icons, a child of the content node; made with the field.
    kestrel::DisplayRef<PadlockTaskOverlay> padlockTasks;
    // Where a bubble of the liquid may fly: the points of the opaque liquid layer's renderer
    // (its dry edge cells, else its filled ones; none without liquid).
    std::vector<LiquidTarget> liquidTargets();

    // The engine's reports (generated from the listener's slot table).
#define GAME_FIELD_DECLARE_REPORT(slot, name, role, partner, params, args) \
    void name params override;
    MATCH3_LISTENER_SLOTS(GAME_FIELD_DECLARE_REPORT)
#undef GAME_FIELD_DECLARE_REPORT

#if defined(GEMVALE_DEVELOPER)
    // The developer try of the moves above: destroys the cell's content (the game counts as
    // cheated); only with the developer flag "developer" set and while the field and the engine
    // wait for a move.
    bool tryDebugDestroy(EngineCell& cell, bool cascade);
#endif

private:
    struct Reports;
    // The turn flow steps the engine through the engine-call boundary below.
    friend class TurnFlow;

    // The ground's renderers (GameFieldGround.cpp): each takes a draw-order token, in the
    // order that decides renderers sharing a sort layer, and joins the view container; they
    // leave it with the presenter.
    void addGroundViews();
    void removeGroundViews();
    void nudge(double dt);
    double nudgeOne();
    // The frame step's engine call: an exception leaving simulate is reported.
    void simulate(int32_t target);
    // Logs and answers true inside an engine call.
    bool refusedInsideEngine(const char* operation) const;
    // One report of the engine, as a boundary.
    template <class Handler>
    void report(const char* name, Handler&& handler);
    // The engine submission shared by moves and boosters (GameFieldMoves.cpp).
    bool submitToEngine(EngineMove& move);

    bool primary_;
    SoundCallback soundCallback_;
    std::unique_ptr<CellStreaming> cells_;
    std::unique_ptr<FieldIcons> icons_;
    // The objects in add order and their frame pass.
    std::unique_ptr<FieldObjectList> objects_;
    kestrel::DisplayRef<GameFieldContentView> content_;

    Match3PlayConfig config_;
    GameFieldObserver* observer_;
    GameScreenOverlay* overlay_ = nullptr;
    ITaskObserver* taskObserver_ = nullptr;
    AbstractBot* bot_ = nullptr;
    bool interactive_ = false;
    bool tutorial_ = false;

    double nextNudgeDelay_ = 0;

    std::unique_ptr<TurnFlow> flow_;
    bool willReportError_ = false;
    int engineCalls_ = 0;
    std::unique_ptr<FieldClock> clock_;

    std::unique_ptr<FieldReportHandlers> handlers_;
    // Lets the dialog functions outlive the field.
    std::shared_ptr<GameField*> self_ = std::make_shared<GameField*>(this);
};

}  // namespace match3
