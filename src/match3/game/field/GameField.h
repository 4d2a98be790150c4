#pragma once
// The presenter of one match field: the engine's observer and the owner of every visual object
// of the board, its view, camera, animation list and companions. Every report of the engine is
// a boundary (an exception leaving its handler is reported once through onError and the engine
// goes on) and goes to the handler of its family (report/FieldReportHandlers, through
// GameFieldReports.cpp). The cells of the camera's loaded frame stream in and out through
// cell/CellStreaming, the owner of the mapping of engine pieces to objects; the clock is
// clock/FieldClock, the state machine turn/TurnFlow. The frame step's order is update's (in
// GameField.cpp). Inside an engine call (a report, simulate) the operations that change the
// engine or the board's load (reset, loading an engine, touchEngine, forceFinish, bought moves)
// are refused and logged, as the engine is mid-step.

#include <cstddef>
#include <functional>
#include <memory>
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
class CellStreaming;
class DecorObjectSet;
class EffectObject;
class EngineLoader;
class FieldClock;
class FieldIcons;
class FieldNudges;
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
class ShoutoutController;
class TurnFlow;
class WaveSpawner;

class GameField : public IMatch3EngineListener {
public:
    // Starts the playback of a named sound for the game; may answer null.
    using SoundCallback =
        std::function<std::shared_ptr<kestrel::AudioPlayback>(const std::string& name)>;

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
    ~GameField() override;
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    bool isPrimary() const { return primary_; }
    // Makes the field's view over the device, once only (a second start is refused).
    void start(kestrel::RenderDevice& device, double width, double height);
    // The widget's new size for the view, the camera and the interaction; refused before start.
    void resize(double width, double height);
    void setSoundCallback(SoundCallback callback) { soundCallback_ = std::move(callback); }
    std::shared_ptr<kestrel::AudioPlayback> play_sound(const std::string& name);

    // The field's objects, run in the order they were added (object/FieldObjectList).
    void addObject(FieldObject& object);
    void removeObject(FieldObject& object);
    bool hasObject(const FieldObject& object) const;
    // Called by an anchor on the field whose frame steps may have work (FieldObject).
    void wakeAnchor(FieldObject& anchor);
    size_t objectCount() const;

    // Loading and clearing the board; each is refused inside an engine call. reset clears it
    // for a new game or a reload; setEngine makes the next game's engine the field's (the
    // previous one disposed), loadFromEngine starts presenting it, reloadFromEngine shows its
    // board as it stands, restoreFromSnapshot is the record's undo.
    void reset();
    void setEngine(std::unique_ptr<Match3Engine> engine);
    void loadFromEngine();
    void loadFromEngine(std::unique_ptr<Match3Engine> engine);
    void reloadFromEngine();
    void restoreFromSnapshot(kestrel::ByteArray& data, EngineLoader& loader);
    // The field's engine; raises "no_engine" without one.
    Match3Engine& requireEngine() const;

    // A new effect object showing an instance of the template at the sort layer, added to
    // this field. A null template is refused ("empty_effect").
    EffectObject* createEffect(
        const std::shared_ptr<const kestrel::DisplayTemplate>& effectTemplate,
        int32_t layer = SortLayer::Effect);
    // Runs the field-level effect of the id in the field's animation list.
    void runFX(const std::string& id);

    // One frame of the field; a frame time that is negative or not a finite number is refused
    // before anything runs. The state machine steps only while `playing`.
    void update(double dt, bool playing);
    void update(double dt) { update(dt, true); }
    // The frame time in engine ticks, the engine hold, the delayed triggers, fast-forward and
    // catch-up, the belt phase.
    FieldClock& clock() const { return *clock_; }
    FieldNudges& nudges() const { return *nudges_; }

    // Life, options and the screen's hooks.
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
    // The screen's highlight layer; null outside a match screen.
    void setOverlay(GameScreenOverlay* overlay) { overlay_ = overlay; }
    GameScreenOverlay* overlay() const { return overlay_; }
    // The screen's controller of the engine's scores.
    void setPickup(IPickupController* pickup);
    // The screen's observer of the tasks; may be null.
    void setTaskObserver(ITaskObserver* observer) { taskObserver_ = observer; }
    ITaskObserver* taskObserver() const { return taskObserver_; }
    void setMinFieldSize(int32_t rows, int32_t columns) { camera.setMinFieldSize(rows, columns); }

    // The state and its machine are the turn flow's (turn/TurnFlow).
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
    void startProcessing();
    // startProcessing, and the clock restarts from the engine's time.
    void touchEngine();
    // The engine ends the game at its next step.
    void forceFinish();
    void skipHint();
    double playerSleepTime() const;
    // The player acted: the idle time starts again.
    void wakePlayer();
    // Quest event of value 1 (inert on the opponent's field).
    QuestEvent& raise(const std::string& type) { return quests.raise(type, 1); }

    // The player's tries and the engine submission of moves, boosters, special actions and
    // replay commands are the moves' handler's (handlers().moves()). The scripts select a
    // booster (empty: none), ignored on a field that is not the player's, and skip a tutorial.
    void clickBooster(const std::string& booster);
    void submitSkipTutorial();

    // The engine's error report (onError, among the reports below), also used by the presenter.
    void reportError(std::string_view what, std::string_view description,
                     const EngineObject* related);
    // True while the field is inside an engine call (simulate, a report).
    bool insideEngineCall() const { return engineCalls_ > 0; }

    // The display node whose own drawing is the view container's frame pass.
    GameFieldContentView& content() const { return *content_; }
    // The picture of a user-interface symbol by full name, made once per field (FieldIcons).
    kestrel::DisplayObject* get_icon(const std::string& name);
    const FieldIcons& icons() const { return *icons_; }
    // The streaming of cells (cell/CellStreaming): lookups, loads, tile invalidation.
    CellStreaming& cells() const { return *cells_; }
    // The handlers of the engine's reports, by family, each owning its family's state.
    FieldReportHandlers& handlers() const { return *handlers_; }
    ShoutoutController& shoutouts() const { return *shoutouts_; }
    // What one family reads of another's state: whether a volcano feeds the growth under way
    // (the chips it eats die later), and where a liquid's bubble may fly (the liquid layers).
    bool growsFromVolcano() const;
    std::vector<LiquidTarget> liquidTargets();
    // The engine reports, in slot order, that no handler answers (the default does nothing).
    static std::vector<std::string_view> UnansweredReports();

    // Companions, in construction order; those held apart (sparing the field's users their
    // headers) are owned through the pointers and reached by the references.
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
    // The autotiling networks of the cell tilesets (tile/GroundRenderers).
    GroundTiles& ground() const { return *ground_; }
    // The aquariums and whether the level still has an aquarium goal; recomputed at reload.
    AquariumManager& aquariumManager;
    // The magic box shots in flight; stepped every frame after the nudges, reset before the
    // objects go.
    MagicBoxTriggerManager& magicBoxManager;

private:
    std::unique_ptr<DecorObjectSet> decorSet_;

public:
    DecorObjectSet& decorSet;
    // The pickup layer of the match screen (padlocks and drills send through it); may be null.
    void setPickupController(PickupController* controller) { pickupController = controller; }
    PickupController* pickupController = nullptr;

private:
    std::unique_ptr<PadlockRenderer> padlocks_;

public:
    // The padlocks' objects, in step with the engine's padlocks and the loaded cells.
    PadlockRenderer& padlocks;
    // The layer of the padlocks' task icons, a child of the content node.
    kestrel::DisplayRef<PadlockTaskOverlay> padlockTasks;

    // The engine's reports (generated from the listener's slot table).
#define GAME_FIELD_DECLARE_REPORT(slot, name, role, partner, params, args) \
    void name params override;
    MATCH3_LISTENER_SLOTS(GAME_FIELD_DECLARE_REPORT)
#undef GAME_FIELD_DECLARE_REPORT

private:
    struct Reports;
    // The turn flow and the moves' handler step the engine through the engine-call boundary.
    friend class TurnFlow;
    friend class MoveReports;

    // The frame step's engine call: an exception leaving simulate is reported.
    void simulate(int32_t target);
    // Logs and answers true inside an engine call.
    bool refusedInsideEngine(const char* operation) const;
    // One report of the engine, as a boundary.
    template <class Handler>
    void report(const char* name, Handler&& handler);

    bool primary_;
    SoundCallback soundCallback_;
    std::unique_ptr<CellStreaming> cells_;
    std::unique_ptr<FieldIcons> icons_;
    std::unique_ptr<FieldObjectList> objects_;
    kestrel::DisplayRef<GameFieldContentView> content_;
    Match3PlayConfig config_;
    GameFieldObserver* observer_;
    GameScreenOverlay* overlay_ = nullptr;
    ITaskObserver* taskObserver_ = nullptr;
    AbstractBot* bot_ = nullptr;
    bool interactive_ = false;
    bool tutorial_ = false;
    std::unique_ptr<FieldNudges> nudges_;
    std::unique_ptr<TurnFlow> flow_;
    bool willReportError_ = false;
    int engineCalls_ = 0;
    std::unique_ptr<FieldClock> clock_;
    std::unique_ptr<FieldReportHandlers> handlers_;
    // Lets the dialog functions outlive the field.
    std::shared_ptr<GameField*> self_ = std::make_shared<GameField*>(this);
};

}  // namespace match3
