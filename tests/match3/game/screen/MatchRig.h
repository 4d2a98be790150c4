#pragma once
// A match screen in a test: the field harness's field as the player's, a second field on the
// same resources as the opponent's, widgets that play a level on them, and fakes of the game
// info (each call noted as a line) and of the screen callbacks.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/screen/GameScreenController.h"
#include "match3/game/screen/KeptReplays.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/play/PlayFiles.h"
#include "support/FieldHarness.h"

namespace match3::testsupport {

// Every report goes to the transcript first, then to the field.
class HeardField final : public IMatch3EngineListener {
public:
    HeardField(RecordingListener& transcript, IMatch3EngineListener& field)
        : transcript_(transcript), field_(field) {}
#define MATCH_RIG_HEAR(slot, name, role, partner, params, args) \
    void name params override {                                 \
        transcript_.name args;                                  \
        field_.name args;                                       \
    }
    MATCH3_LISTENER_SLOTS(MATCH_RIG_HEAR)
#undef MATCH_RIG_HEAR

private:
    RecordingListener& transcript_;
    IMatch3EngineListener& field_;
};

class RigWidget final : public IGameFieldWidget {
public:
    RigWidget(GameField& field, const EngineConstants& constants)
        : field_(field), constants_(constants) {}

    GameField& presenter() override { return field_; }
    GameField* livePresenter() noexcept override { return &field_; }
    void playLevel(Level& level, int32_t seed, bool tutorial, const Match3EnginePreset& preset,
                   const Match3Environment& environment, const Match3PlayConfig& config) override {
        field_.setTutorial(tutorial);
        field_.setConfig(config);
        // The previous engine goes before the level it refers to.
        field_.setEngine(std::make_unique<Match3Engine>());
        instance_.level = std::make_unique<Level>();
        instance_.level->copyFrom(level);
        instance_.seed = seed;
        environment_ = environment;
        Match3Engine& engine = *field_.engine;
        engine.setConstants(&constants_);
        // The transcript begins with the level's start.
        hear();
        engine.initializeFromLevel(instance_, preset, &environment_);
        field_.loadFromEngine();
        plays.push_back(config.allowNonBlockingMoves);
    }
    void setPlaying(bool playing) override { playing_ = playing; }
    void updateGame(double dt) override {
        hear();
        if (field_.state() != GameField::StateProcessing)
            field_.camera.update(dt);
        field_.update(dt, playing_);
    }

    bool playing() const { return playing_; }
    // The non-blocking flag of each play.
    std::vector<bool> plays;
    // When set, the engine's reports are written to `transcript` from the next play on, also
    // across the engines a later play or an undo puts in place (each marked "# engine").
    bool hearing = false;
    RecordingListener transcript;

private:
    void hear() {
        if (!hearing || !field_.engine || &field_.engine->listener() == heard_.get())
            return;
        if (heard_)
            transcript.mark("engine");
        heard_ = std::make_unique<HeardField>(transcript, field_);
        field_.engine->setListener(heard_.get());
    }

    GameField& field_;
    const EngineConstants& constants_;
    std::unique_ptr<HeardField> heard_;
    LevelInstance instance_;
    Match3Environment environment_;
    bool playing_ = false;
};

// Every call as a line.
class FakeGameInfo final : public IGameInfo {
public:
    class Bar final : public IScoreBar {
    public:
        Bar(FakeGameInfo& info, std::string name) : info_(info), name_(std::move(name)) {}
        void reset(int32_t score) override { note(" reset " + std::to_string(score)); }
        void startShine(double delay) override { note(" shine " + std::to_string(delay)); }
        void addScoreFromPickup(PickupInstance* pickup, int32_t score) override {
            note(std::string(pickup ? " landed " : " added ") + std::to_string(score));
        }

    private:
        void note(const std::string& line) { info_.lines.push_back(name_ + line); }
        FakeGameInfo& info_;
        std::string name_;
    };

    void setMovesCount(int32_t moves) override {
        lines.push_back("moves " + std::to_string(moves));
    }
    void setUndoAvailability(UndoState state, int32_t count) override {
        lines.push_back("undo " + std::string(UndoStateId(state)) + " " + std::to_string(count));
    }
    void setAhead(int32_t ahead) override { lines.push_back("ahead " + std::to_string(ahead)); }
    IScoreBar& mineBar() override { return mine_; }
    IScoreBar& theirBar() override { return their_; }
    void dispose() override { lines.push_back("disposed"); }
    // Every goal's icon is `icon`.
    kestrel::DisplayObject* goalIcon(const GoalTask&) const override { return icon; }
    kestrel::DisplayObject* icon = nullptr;

    // The lines beginning with the prefix.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }

    std::vector<std::string> lines;

private:
    Bar mine_{*this, "mine"};
    Bar their_{*this, "their"};
};

class FakeScreenCallback final : public IGameScreenCallback {
public:
    explicit FakeScreenCallback(std::vector<std::string>& lines) : lines_(lines) {}
    void showTutorial(std::string_view symbol, std::string_view) override {
        lines_.push_back("tutorial " + std::string(symbol));
    }
    void showSkipTutorial(bool active) override {
        lines_.push_back(std::string("skip ") + (active ? "on" : "off"));
    }
    void showHint(const std::string& id, kestrel::DisplayObject*, kestrel::DisplayObject*,
                  bool) override {
        lines_.push_back("hint " + id);
    }
    void showBuyMoves(std::function<void(int32_t)>, std::function<void()>) override {
        lines_.push_back("buy_moves");
    }
    double shootPrelevelBooster(IGameFieldWidget&, const PrelevelBoost&, double, double) override {
        lines_.push_back("shoot");
        return 2;
    }
    void onPrelevelBoostersStart(std::function<void()>) override {
        lines_.push_back("boosters_start");
    }
    void hidePrelevelBoosters() override { lines_.push_back("boosters_hide"); }

private:
    std::vector<std::string>& lines_;
};

// Who gets what: the result function's events as lines ("ready", "finished single 1200",
// "finished versus player completed", "yielded").
class RecordingResultHandler final : public GameMatchResultHandler {
public:
    explicit RecordingResultHandler(std::vector<std::string>& lines) : lines_(lines) {}
    void dispose() override {}
    void onMatchFinishedPVP(const GameResultPVPData& r) override {
        lines_.push_back("finished versus " + r.winner + (r.completed ? " completed" : ""));
    }
    void onMatchFinishedPVE(const GameResultPVEData& r) override {
        lines_.push_back("finished single " + std::to_string(r.score) +
                         (r.level_finished ? " won" : ""));
    }
    void onMatchYielded() override { lines_.push_back("yielded"); }
    void onReadyToFinish() override { lines_.push_back("ready"); }

private:
    std::vector<std::string>& lines_;
};

class MatchRig {
public:
    static constexpr const char* DemoLevel = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";

    explicit MatchRig(bool versus, kestrel::LuaState* lua = nullptr, KeptReplays* submit = nullptr)
        : controller(lua, submit) {
        if (submit)
            submit->now = [this] { return clock; };
        harness.start();
        constants_ = PlayFiles::ReadConstants(FieldHarness::ConstantsFile);
        mine = std::make_unique<RigWidget>(harness.field(), *constants_);
        if (versus) {
            theirField_ = std::make_unique<GameField>(harness.resources(), false);
            theirField_->start(harness.context().render_device(), 800, 600);
            theirs = std::make_unique<RigWidget>(*theirField_, *constants_);
        }
        auto made = std::make_unique<FakeGameInfo>();
        info = made.get();
        controller.attachGameInfo(std::move(made));
        controller.attachPickupController(
            kestrel::DisplayObject::Make<PickupController>(harness.resources()));
        controller.setScreenCallback(std::make_unique<FakeScreenCallback>(screen));
        controller.attachPrimaryField(*mine);
        if (theirs)
            controller.attachSecondaryField(*theirs);
        controller.setClock([this] { return clock; });
    }
    ~MatchRig() { controller.dispose(); }

    Match3Level level(bool withReference = true) {
        Match3Level m;
        if (withReference)
            m.reference = std::make_shared<LevelReference>("demo", "hash-1");
        m.level = std::shared_ptr<Level>(PlayFiles::ReadLevel(DemoLevel));
        m.seed = 7;
        return m;
    }

    // playMatch with the person on the primary field and, in versus, nobody moving the other
    // (the test moves it), then initialize and startPlay.
    void play(Match3Level m, const std::string& undoKind = "", bool tutorial = false) {
        GameScreenController::Side me;
        me.controller = &interactive;
        GameScreenController::Side other;
        controller.playMatch(std::move(m), EnginePresetRegistry::Default(), tutorial, undoKind,
                             std::move(me), std::move(other),
                             std::make_unique<RecordingResultHandler>(results));
        controller.initialize();
        controller.startPlay();
    }

    // Frames until the condition holds; false when it does not within the bound.
    template <class Condition>
    bool stepUntil(Condition condition, int frames = 200000) {
        for (int i = 0; i < frames; ++i) {
            if (condition())
                return true;
            controller.updateGame(1.0 / 30);
        }
        return condition();
    }
    static bool Idle(GameField& f) {
        return f.state() == GameField::StateReadyForMove || f.isEnded();
    }
    bool bothIdle() { return Idle(mine->presenter()) && (!theirs || Idle(theirs->presenter())); }
    // The engine's best move, as a bot finds it, on the field; false when there is none.
    bool bestMove(GameField& field);

    FieldHarness harness;
    GameScreenController controller;
    InteractiveMatch3Controller interactive;
    std::unique_ptr<RigWidget> mine;
    std::unique_ptr<RigWidget> theirs;
    FakeGameInfo* info = nullptr;
    std::vector<std::string> screen;
    std::vector<std::string> results;
    int64_t clock = 1000;

private:
    std::unique_ptr<EngineConstants> constants_;
    std::unique_ptr<GameField> theirField_;
};

}  // namespace match3::testsupport
