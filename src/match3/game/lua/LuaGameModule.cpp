/*
 * Binds the match-3 screen to Lua: load registers the scripted types on the Lua context once, then
 * returns a table of factory functions. A binding reads its arguments from the Lua stack, raises a
 * Lua error when they do not fit, calls the C++ object and returns the number of results it
 * pushed. Factories that build field widgets, pickup layers and task icons share one
 * GameScreenContext, which screen() builds on first use and dispose() releases. Scripts attach the
 * created widgets to a controller and hand playMatch the level, preset and drivers; the wrapper
 * object then keeps the preset and drivers alive beside the controller.
 */
#include "match3/game/lua/LuaGameModule.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/NicknameTranslatorSource.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/lua/LuaFieldActions.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/lua/LuaMatchObjects.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/game/result/LuaGameResultHandler.h"
#include "match3/game/screen/BoostersPanelProxy.h"
#include "match3/game/screen/LuaGameScreenCallback.h"
#include "match3/game/screen/ReplayTestRunner.h"
#include "match3/game/wheel/FortuneWheel.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "match3/game/widget/GameInfo.h"
#include "match3/game/widget/TaskIcon.h"
#include "match3/game/widget/TaskInfoLayout.h"
#include "match3/game/widget/TaskInfoWidget.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelTask.h"
#include "match3/lua/LuaLevelValues.h"
#include "random/JavaLCG.h"
#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/LuaDisplayTypes.h"
#include "shell/fx/LuaFX.h"
#include "shell/fx/LuaFXTypes.h"

namespace match3 {

namespace {

using kestrel::DisplayObject;
using kestrel::LuaDisplayTypes;
using kestrel::LuaState;
using kestrel::Record;
using kestrel::Value;
using kestrel::luamodule::TextArg;
using kestrel::luamodule::ToInt32;

constexpr const char* DisplayObjectTypeName = kestrel::luadisplay::DisplayObjectType;

kestrel::LuaFunctionPtr Fn(kestrel::LuaFunction::Body body) {
    return kestrel::LuaFunction::Make(std::move(body));
}

// A missing trailing argument and an explicit nil are treated alike, so scripts may leave out
// optional arguments at the end or pass nil in the middle.
bool Absent(const LuaState& lua, int idx) {
    return lua.isNil(idx);
}

// Marked noreturn because the callers go straight on to return the pointer they have just found to
// be null; lua.error has to leave the function by itself.
[[noreturn]] void Mismatch(LuaState& lua, int idx, const char* typeName) {
    lua.error(std::string("expected value of type ") + typeName + " but got " +
              lua.getExtendedTypeName(idx));
}

// A display node argument of class T: null when nil or absent; any other value raises the
// binding's type-mismatch error.
template <class T>
T* NodeArg(LuaState& lua, int idx, const char* typeName) {
    // Null is not an error at this level. A binding that requires the argument tests the result
    // itself, so a missing argument and one of the wrong class give different messages.
    if (Absent(lua, idx))
        return nullptr;
    DisplayObject* node = LuaDisplayTypes::ToHandleNode(lua, idx);
    // A value that is no display node and a node of another class both end up as null here, so one
    // check covers the two cases.
    T* typed = node ? dynamic_cast<T*>(node) : nullptr;
    if (!typed)
        Mismatch(lua, idx, typeName);
    return typed;
}

// A host object argument of class T, read the same way.
template <class T>
std::shared_ptr<T> ObjectArg(LuaState& lua, int idx, const char* typeName) {
    if (Absent(lua, idx))
        return nullptr;
    // The cast shares ownership with the userdata, so the object stays alive while the caller
    // holds the result, even if Lua drops its own handle in the meantime.
    auto typed = std::dynamic_pointer_cast<T>(lua.toUserdataObject(idx));
    if (!typed)
        Mismatch(lua, idx, typeName);
    return typed;
}

// A table argument kept by reference (on the main thread).
std::shared_ptr<kestrel::LuaReference> TableArg(LuaState& lua, int idx) {
    // Unlike NodeArg and ObjectArg, nil is refused here, so callers can use the reference without
    // a check for an absent argument.
    if (!lua.isTable(idx))
        lua.error("expected table");
    return lua.toReference(idx);
}

template <class T>
T& NodeSelf(LuaState& lua, const char* shortName) {
    return LuaDisplayTypes::Self<T>(lua, shortName);
}

// The local shared_ptr ends with this function, so the returned reference relies on the userdata
// in stack slot 1 to hold the object. Use it within the current call and do not keep it.
LuaScreenController& ControllerSelf(LuaState& lua) {
    auto self = std::dynamic_pointer_cast<LuaScreenController>(lua.toUserdataObject(1));
    if (!self)
        lua.errorInvalidSelf("GameScreenController");
    return *self;
}

// T decides how strict the check is: getTimePlayed asks for LuaGameResult, while the PVP and PVE
// getters ask for their own result class. A null object and an object of another class both raise
// the invalid-self error. The reference is good for the current call, as with ControllerSelf.
template <class T>
const T& ResultSelf(LuaState& lua, const char* shortName) {
    auto self = std::dynamic_pointer_cast<T>(lua.toUserdataObject(1));
    if (!self)
        lua.errorInvalidSelf(shortName);
    return *self;
}

// A copy of a field widget's level that the Lua view owns: the view stays good for as long
// as the script holds it, whatever the widget plays next.
class OwnedInstanceView final : public kestrel::LevelPart<LevelInstance> {
public:
    // The base is initialised before instance_, so the weak pointer and the raw pointer are taken
    // while the parameter still owns the level instance; the move that empties it comes last. The
    // weak pointer is what owner() later hands to CreateEngineTaskView.
    explicit OwnedInstanceView(std::shared_ptr<LevelInstance> instance)
        : LevelPart(std::weak_ptr<void>(instance), nullptr, instance.get(),
                    kestrel::lualevel::LevelInstanceType),
          instance_(std::move(instance)) {}

private:
    // This is the strong reference that keeps the copy alive, since the base was given a weak
    // pointer and a raw one.
    std::shared_ptr<LevelInstance> instance_;
};

// The goal widget of the scripts, which owns its layout function.
class LuaTaskInfoWidget final : public TaskInfoWidget {
public:
    // The base receives a reference to the layout before the unique_ptr moves into layout_. The
    // move transfers ownership and leaves the layout at the same address, so that reference stays
    // valid.
    LuaTaskInfoWidget(kestrel::ApplicationContext& context,
                      std::unique_ptr<LuaTaskInfoLayout> layout)
        : TaskInfoWidget(context, *layout), layout_(std::move(layout)) {}
    // The widget is disposed first because it refers to the layout, which must stay usable until
    // the widget has finished with it.
    void dispose() override {
        TaskInfoWidget::dispose();
        layout_->dispose();
    }

private:
    std::unique_ptr<LuaTaskInfoLayout> layout_;
};

// Given to LuaGameScreenCallback by setScreenCallback as its way to push a field widget. The
// callback side deals in the IGameFieldWidget interface, so the cast finds the concrete display
// class that the Lua handle is made for.
void PushFieldWidget(LuaState& lua, IGameFieldWidget& widget) {
    LuaDisplayTypes::Push(lua, dynamic_cast<GameFieldWidget*>(&widget));
}

// In these methods slot 1 holds the widget, so the script's own arguments start at slot 2. The
// integer returned must match the number of values pushed, or the script sees missing or stray
// results.
Record FieldWidgetMethods() {
    static constexpr const char* self = "GameFieldWidget";
    return Record{
        {"attachOverlay", Fn([](LuaState& l) {
             GameFieldWidget& widget = NodeSelf<GameFieldWidget>(l, self);
             auto* overlay = NodeArg<GameScreenOverlay>(l, 2, LuaGameModule::GameScreenOverlayType);
             if (!overlay)
                 l.error("expected GameScreenOverlay");
             widget.attachOverlay(overlay);
             return 0;
         })},
        {"resetBackgroundPrerender", Fn([](LuaState& l) {
             NodeSelf<GameFieldWidget>(l, self).resetBackgroundPrerender();
             return 0;
         })},
        {"submitSkipTutorial", Fn([](LuaState& l) {
             NodeSelf<GameFieldWidget>(l, self).submitSkipTutorial();
             return 0;
         })},
        {"getLevelInstance", Fn([](LuaState& l) {
             const LevelInstance& current = NodeSelf<GameFieldWidget>(l, self).getCurrentLevel();
             // A widget that has no level yet answers nil, so scripts must test the result before
             // they use it.
             if (!current.level) {
                 l.pushNil();
                 return 1;
             }
             // The copy goes into a shared_ptr of its own because the view needs an owner to refer
             // to. That same view can be passed as the first argument of CreateEngineTaskView.
             auto copy = std::make_shared<LevelInstance>();
             copy->copyFrom(current);
             l.pushObject(std::make_shared<OwnedInstanceView>(std::move(copy)));
             return 1;
         })},
        {"getTasks", Fn([](LuaState& l) {
             GameFieldWidget& widget = NodeSelf<GameFieldWidget>(l, self);
             // The list is read at the moment of the call. The Lua table is a snapshot: tasks that
             // become active later do not appear in it, and a LuaGoalTask in it can lose its task,
             // which CreateEngineTaskView tests for.
             const std::vector<GoalTask*>& tasks =
                 widget.presenter().requireEngine().taskList().activeTasks;
             l.createTable(static_cast<int>(tasks.size()), 0);
             int64_t n = 0;
             for (GoalTask* task : tasks) {
                 l.pushObject(std::make_shared<LuaGoalTask>(task));
                 // With the new object on top of the stack the table sits at -2. The counter is
                 // raised before it is used, so three tasks land at 1, 2 and 3, as Lua arrays
                 // expect. An empty list gives an empty table, not nil.
                 l.rawSetIndex(-2, ++n);
             }
             return 1;
         })},
        {"getProgress", Fn([](LuaState& l) {
             GoalTaskList& tasks =
                 NodeSelf<GameFieldWidget>(l, self).presenter().requireEngine().taskList();
             // Two results, score first and target second, so a script writes: local score, target
             // = widget:getProgress().
             l.pushNumber(tasks.getTotalScore());
             l.pushNumber(tasks.getTotalTarget());
             return 2;
         })},
        // The scripts that play by themselves (a headless demo) choose a move as a person
        // would from the engine's best-move finder, its ties broken by a generator seeded
        // with the turn, and make it through the field as a person's swipe or tap does.
        {"findMove", Fn([](LuaState& l) {
             GameField& field = NodeSelf<GameFieldWidget>(l, self).presenter();
             Match3Engine& engine = field.requireEngine();
             // The generator is built anew for each call from the turn plus one, so turn 0 passes
             // 1 and turn 7 passes 8. Asking again within the same turn starts from the same
             // random state instead of drawing further numbers.
             kestrel::JavaLCG rng(0, engine.turn() + 1);
             BestMoveFinder finder;
             // The search is started and finished inside this one call. The finder stays in scope
             // until the lambda returns, so the move it answers with is read, and its coordinates
             // pushed as plain numbers, while the finder still exists.
             finder.start(engine.field(), rng, engine.hint().suggestion);
             finder.finish();
             EngineMove* best = finder.hasMove() ? finder.getBestMove() : nullptr;
             // A dynamic_cast of null gives null, so having no move and having a move of some
             // other kind both fall through to the nil at the end.
             if (auto* swap = dynamic_cast<InteractMoveSwap*>(best)) {
                 l.pushString("swap");
                 // Row comes before column, and source before target. A swap from row 2, column 3
                 // to row 2, column 4 returns "swap", 2, 3, 2, 4: the name and four numbers, hence
                 // the count of five.
                 for (int32_t at : {swap->fromRow, swap->fromColumn, swap->toRow, swap->toColumn})
                     l.pushNumber(at);
                 return 5;
             }
             // A use has one cell, so the answer is the name, the row and the column. The script
             // tells the two kinds apart by the first result.
             if (auto* use = dynamic_cast<InteractMoveUse*>(best)) {
                 l.pushString("use");
                 l.pushNumber(use->fromRow);
                 l.pushNumber(use->fromColumn);
                 return 3;
             }
             l.pushNil();
             return 1;
         })},
        {"isReadyForMove", Fn([](LuaState& l) {
             GameField* field = NodeSelf<GameFieldWidget>(l, self).gameField();
             // The tests run from left to right and stop at the first failure, so the field
             // pointer is checked before it is followed. A widget with no field or no engine
             // answers false here, which lets a script poll this before it calls trySwap or
             // tryUse.
             l.pushBoolean(field && field->engine && field->isInteractive() &&
                           field->state() == GameField::StateReadyForMove);
             return 1;
         })},
        {"trySwap", Fn([](LuaState& l) {
             GameField& field = NodeSelf<GameFieldWidget>(l, self).presenter();
             Field& cells = field.requireEngine().field();
             // Arguments 2 and 3 select the first cell, 4 and 5 the second. Lua numbers are
             // doubles, so they are turned into 32-bit integers before the lookup.
             EngineCell* from = cells.getActiveCell(ToInt32(l.toNumber(2)), ToInt32(l.toNumber(3)));
             EngineCell* to = cells.getActiveCell(ToInt32(l.toNumber(4)), ToInt32(l.toNumber(5)));
             if (!from || !to)
                 l.error("trySwap: no active cell there");
             // The boolean is the move handler's answer. A position without an active cell never
             // gets this far: it raises an error, so false does not mean bad coordinates.
             l.pushBoolean(field.handlers().moves().trySwap(*from, *to));
             return 1;
         })},
        {"tryUse", Fn([](LuaState& l) {
             GameField& field = NodeSelf<GameFieldWidget>(l, self).presenter();
             // Works as trySwap does but with a single cell: the lookup must succeed, or an error
             // is raised, before the move handler is asked.
             EngineCell* cell = field.requireEngine().field().getActiveCell(ToInt32(l.toNumber(2)),
                                                                            ToInt32(l.toNumber(3)));
             if (!cell)
                 l.error("tryUse: no active cell there");
             l.pushBoolean(field.handlers().moves().tryUse(*cell));
             return 1;
         })},
        {"skipHint", Fn([](LuaState& l) {
             NodeSelf<GameFieldWidget>(l, self).skipHint();
             return 0;
         })},
        {"setMinFieldSize", Fn([](LuaState& l) {
             NodeSelf<GameFieldWidget>(l, self).setMinFieldSize(ToInt32(l.toNumber(2)),
                                                                ToInt32(l.toNumber(3)));
             return 0;
         })},
        {"pause", Fn([](LuaState& l) {
             NodeSelf<GameFieldWidget>(l, self).setPlaying(false);
             return 0;
         })},
        {"unpause", Fn([](LuaState& l) {
             NodeSelf<GameFieldWidget>(l, self).setPlaying(true);
             return 0;
         })},
        {"destruct", Fn([](LuaState& l) {
             NodeSelf<GameFieldWidget>(l, self).destruct();
             return 0;
         })},
    };
}

Record PickupMethods() {
    return Record{{"initialize", Fn([](LuaState& l) {
                       // The flag follows Lua's truth rules, so leaving it out is the same as
                       // passing false.
                       NodeSelf<PickupController>(l, "PickupController").initialize(l.toBoolean(2));
                       return 0;
                   })}};
}

Record ResultMethods() {
    return Record{{"getTimePlayed", Fn([](LuaState& l) {
                       l.pushNumber(
                           ResultSelf<LuaGameResult>(l, "GameResultData").data().timePlayed);
                       return 1;
                   })}};
}

// Turns a small getter into a Lua function. The wrapper checks self and passes the stored result
// on; the getter must push exactly one value, because the wrapper returns a count of 1. The name
// is captured as a pointer, so it has to outlive the function, as the string literals used here
// do.
template <class R, class Get>
Value ResultGetter(const char* shortName, Get get) {
    return Value(Fn([shortName, get](LuaState& l) {
        get(l, ResultSelf<R>(l, shortName).result);
        return 1;
    }));
}

Record PVPMethods() {
    constexpr const char* self = "GameResultPVPData";
    using R = LuaGameResultPVP;
    return Record{
        {"getWinner",
         ResultGetter<R>(self,
                         [](LuaState& l, const GameResultPVPData& r) { l.pushString(r.winner); })},
        {"isCompleted",
         ResultGetter<R>(
             self, [](LuaState& l, const GameResultPVPData& r) { l.pushBoolean(r.completed); })},
        {"isShortGame",
         ResultGetter<R>(
             self, [](LuaState& l, const GameResultPVPData& r) { l.pushBoolean(r.short_game); })},
        {"getMineScore",
         ResultGetter<R>(
             self, [](LuaState& l, const GameResultPVPData& r) { l.pushNumber(r.mine_score); })},
        {"getTheirScore",
         ResultGetter<R>(
             self, [](LuaState& l, const GameResultPVPData& r) { l.pushNumber(r.their_score); })},
    };
}

// completed and level_finished are separate fields, each passed on as stored; neither is worked
// out from the other here.
Record PVEMethods() {
    constexpr const char* self = "GameResultPVEData";
    using R = LuaGameResultPVE;
    return Record{
        {"isCompleted",
         ResultGetter<R>(
             self, [](LuaState& l, const GameResultPVEData& r) { l.pushBoolean(r.completed); })},
        {"isLevelFinished", ResultGetter<R>(self,
                                            [](LuaState& l, const GameResultPVEData& r) {
                                                l.pushBoolean(r.level_finished);
                                            })},
        {"getScore",
         ResultGetter<R>(self,
                         [](LuaState& l, const GameResultPVEData& r) { l.pushNumber(r.score); })},
        {"getTargetScore",
         ResultGetter<R>(
             self, [](LuaState& l, const GameResultPVEData& r) { l.pushNumber(r.target_score); })},
        {"getTurn",
         ResultGetter<R>(self,
                         [](LuaState& l, const GameResultPVEData& r) { l.pushNumber(r.turn); })},
        {"getTurnsLeft",
         ResultGetter<R>(
             self, [](LuaState& l, const GameResultPVEData& r) { l.pushNumber(r.turnsLeft); })},
    };
}

// A controller method that takes no arguments and answers nothing.
Value ControllerCall(void (GameScreenController::*call)()) {
    // The captured member pointer fixes which method runs, while the controller is looked up again
    // from slot 1 at each call. One registered function therefore serves any number of
    // controllers.
    return Value(Fn([call](LuaState& l) {
        (ControllerSelf(l).controller.*call)();
        return 0;
    }));
}

// The match of "playMatch": arguments 2, 3 and 5 first, in that order, then the others.
int PlayMatch(LuaState& l) {
    // Everything is read and checked before the controller is told anything, so a bad argument
    // raises its error while the current match is still untouched.
    LuaScreenController& self = ControllerSelf(l);
    auto level = ObjectArg<Match3LevelObject>(l, 2, Match3LevelTypeName);
    if (!level)
        l.error("expected LevelInstance as 2nd");
    auto preset = ObjectArg<Match3EnginePresetObject>(l, 3, Match3EnginePresetTypeName);
    if (!preset)
        l.error("expected Match3EnginePreset as 3rd");
    auto mine = ObjectArg<Match3ControllerObject>(l, 5, Match3ControllerTypeName);
    if (!mine)
        l.error("expected Match3Controller as 5rd");
    // Arguments 6 to 10 may be nil. A value of the wrong class still raises an error, since
    // ObjectArg forgives nothing but nil.
    auto theirs = ObjectArg<Match3ControllerObject>(l, 6, Match3ControllerTypeName);
    auto mineEnv = ObjectArg<Match3EnvironmentObject>(l, 7, Match3EnvironmentTypeName);
    auto theirEnv = ObjectArg<Match3EnvironmentObject>(l, 8, Match3EnvironmentTypeName);
    auto mineConfig = ObjectArg<Match3PlayConfigObject>(l, 9, Match3PlayConfigTypeName);
    auto theirConfig = ObjectArg<Match3PlayConfigObject>(l, 10, Match3PlayConfigTypeName);
    // A nil callback is allowed; anything else in slot 11 has to be a function.
    if (!Absent(l, 11) && !l.isFunction(11))
        l.error("expected function as 11th");
    // The Lua objects are wrappers whose value can be empty on its own, so finding the wrapper is
    // not enough. These three are dereferenced below. The opponent's driver is left out of the
    // test because an empty one simply counts as having none.
    if (!level->value || !preset->value || !mine->value)
        l.error("playMatch: the level, the preset and the player's driver must hold values");
    const bool tutorial = l.toBoolean(4);
    const std::string undoKind = TextArg(l, 12);

    GameScreenController::Side mineSide;
    // Side carries a bare pointer to the driver. The local shared_ptr keeps the driver alive
    // through the call, and self.mineDriver takes over that duty afterwards.
    mineSide.controller = mine->value.get();
    // Without an environment the side keeps the one it was constructed with.
    if (mineEnv && mineEnv->value)
        mineSide.environment = *mineEnv->value;
    // Falls back to the default both when the argument is nil and when its wrapper is empty. The
    // sides are settled separately: with nil as the 9th argument and a config as the 10th, the
    // player gets the default and the opponent gets the given one.
    mineSide.config =
        mineConfig && mineConfig->value ? *mineConfig->value : Match3PlayConfig::Default;
    GameScreenController::Side theirSide;
    // A null controller tells playMatch that no opponent driver was supplied.
    theirSide.controller = theirs ? theirs->value.get() : nullptr;
    if (theirEnv && theirEnv->value)
        theirSide.environment = *theirEnv->value;
    theirSide.config =
        theirConfig && theirConfig->value ? *theirConfig->value : Match3PlayConfig::Default;

    // Made from stack slot 11, which may hold nil here, then moved into the controller along with
    // the two sides.
    auto handler = std::make_unique<LuaGameResultHandler>(l, 11);
    self.controller.playMatch(*level->value, *preset->value, tutorial, undoKind,
                              std::move(mineSide), std::move(theirSide), std::move(handler));
    // The drivers and the preset stay alive as long as the match they drive; a refused match
    // leaves the running one's in place.
    self.preset = preset->value;
    // Each assignment lets go of the driver held for the previous match, which is why they come
    // after playMatch has returned and not before. Without an opponent the old one is cleared, so
    // it is not held on to needlessly.
    self.mineDriver = mine->value;
    self.theirDriver = theirs ? theirs->value : nullptr;
    return 0;
}

Record WheelMethods() {
    static constexpr const char* self = "FortuneWheel";
    return Record{
        {"spin", Fn([](LuaState& l) {
             NodeSelf<FortuneWheel>(l, self).spin();
             return 0;
         })},
        {"getFinalSector", Fn([](LuaState& l) {
             l.pushNumber(NodeSelf<FortuneWheel>(l, self).getFinalSector());
             return 1;
         })},
        {"setReward", Fn([](LuaState& l) {
             FortuneWheel& wheel = NodeSelf<FortuneWheel>(l, self);
             // The icon is read from slot 3 before the sector number in slot 2, so a missing node
             // is reported before anything reaches the wheel.
             DisplayObject* icon = NodeArg<DisplayObject>(l, 3, DisplayObjectTypeName);
             if (!icon)
                 l.error("expected DisplayObject");
             wheel.setReward(ToInt32(l.toNumber(2)), *icon);
             return 0;
         })},
        {"isFinished", Fn([](LuaState& l) {
             l.pushBoolean(NodeSelf<FortuneWheel>(l, self).isFinished());
             return 1;
         })},
    };
}

// The wheel's display nodes: three nodes, then the array of pins from index 1 to the first
// nil (the wheel itself refuses any count but seven).
int CreateWheel(LuaState& l) {
    // Used for the error text and indexed like nodes: i = 1 reads argument 2 and would complain
    // about the "2nd".
    static constexpr const char* Positions[] = {"1st", "2nd", "3rd"};
    DisplayObject* nodes[3] = {};
    for (int i = 0; i < 3; ++i) {
        nodes[i] = NodeArg<DisplayObject>(l, i + 1, DisplayObjectTypeName);
        if (!nodes[i])
            l.error(std::string("expected DisplayObject as ") + Positions[i]);
    }
    if (!l.isTable(4))
        l.error("expected table of pins as 4th");
    std::vector<DisplayObject*> pins;
    // Reads one entry past the expected count on purpose. With seven pins the loop looks at index
    // 8, meets nil and stops with seven. With nine it collects eight, a count the wheel refuses; a
    // limit of PinCount would quietly cut the array to seven and accept it. With five it stops at
    // index 6.
    for (int64_t i = 1; i <= FortuneWheel::PinCount + 1; ++i) {
        l.pushNumber(static_cast<double>(i));
        l.getTable(4);
        // getTable has replaced the key with the value, so the top of the stack is the entry just
        // read. Both ways out of the loop body pop it, which keeps the stack level from one round
        // to the next.
        const int at = l.getTop();
        if (l.isNil(at)) {
            l.pop();
            break;
        }
        DisplayObject* pin = LuaDisplayTypes::ToHandleNode(l, at);
        if (!pin)
            l.error("expected DisplayObject as pin " + std::to_string(i));
        l.pop();
        // The bare pointer is good after the pop because the script's table, still in slot 4, goes
        // on referring to the pin.
        pins.push_back(pin);
    }
    auto wheel = DisplayObject::Make<FortuneWheel>(*nodes[0], *nodes[1], *nodes[2], pins);
    LuaDisplayTypes::Push(l, wheel.get());
    return 1;
}

}  // namespace

// The providers are stored and not called here. Constants are asked for when the screen context is
// built, while the translator, clipboard and file dialog are asked for at each use, so a service
// that appears or changes later is picked up. An empty provider is allowed for any of these.
LuaGameModule::LuaGameModule(kestrel::ApplicationContext& context,
                             std::function<IEngineConstantsSource*()> constants, Desktop desktop,
                             std::function<const INicknameTranslator*()> nicknames,
                             std::function<IReplaySubmit*()> replays)
    : context_(context),
      constants_(std::move(constants)),
      desktop_(std::move(desktop)),
      nicknames_(std::move(nicknames)),
      replays_(std::move(replays)) {}

LuaGameModule::~LuaGameModule() {
    // An owner may already have called dispose; the second call finds screen_ empty and does
    // nothing.
    dispose();
}

void LuaGameModule::dispose() {
    // Moving the pointer out empties screen_ before the context's own dispose runs, so a nested
    // call to this method finds nothing left to do. The context is destroyed when the if statement
    // ends. A later call to screen() would build a new one.
    if (std::unique_ptr<GameScreenContext> screen = std::move(screen_))
        screen->dispose();
}

GameScreenContext& LuaGameModule::screen() {
    // Built on demand, so loading the module does not prepare any game resources. The reference
    // returned is good until dispose().
    if (!screen_) {
        auto screen =
            std::make_unique<GameScreenContext>(context_, constants_ ? constants_() : nullptr);
        // A context whose preparation failed is not kept: the next request tries again.
        screen->prepare();
        screen_ = std::move(screen);
    }
    return *screen_;
}

void LuaGameModule::RegisterResultTypes(kestrel::LuaContext& c) {
    // The base type is registered first and serves as the mark for all three. This makes the
    // function harmless to repeat, whether the earlier call came from load or from another caller
    // on the same context.
    if (c.findTypeRecordByName(GameResultDataType))
        return;
    c.registerTypeMetatable(GameResultDataType, ResultMethods());
    // The PVP and PVE types name GameResultData as their base, which is how getTimePlayed is
    // offered on both; the base therefore has to be registered before them.
    c.registerTypeMetatable(GameResultPVPDataType, PVPMethods(), GameResultDataType);
    c.registerTypeMetatable(GameResultPVEDataType, PVEMethods(), GameResultDataType);
}

// The overload follows the kind of result, and with it the getters the script is offered. Those
// getters come from RegisterResultTypes.
void LuaGameModule::PushResult(LuaState& lua, const GameResultPVEData& result) {
    lua.pushObject(std::make_shared<LuaGameResultPVE>(result));
}

void LuaGameModule::PushResult(LuaState& lua, const GameResultPVPData& result) {
    lua.pushObject(std::make_shared<LuaGameResultPVP>(result));
}

int LuaGameModule::load(LuaState& lua) {
    // The FX module is required ahead of the base type lookups, one of which is for an FX type.
    lua.require(kestrel::LuaFX::Name, 0);
    kestrel::LuaContext& c = lua.getContext();
    using kestrel::luadisplay::DisplayObjectType;
    using kestrel::luaui::WidgetType;
    // Every base first, so that a missing one leaves nothing registered.
    for (const char* base : {WidgetType, DisplayObjectType, kestrel::luafx::PropTransform2DType})
        c.getTypeRecord(base);

    // GoalTask is the first metatable registered in this block, so its presence means an earlier
    // load on this context has been here. A repeated load skips the block and just builds a new
    // function table.
    if (!c.findTypeRecordByName(GoalTaskType)) {
        // Display nodes are registered twice under one type name: the C++ class here and the table
        // of methods below. Plain host objects, such as goal tasks, results and the controller,
        // need the metatable alone.
        LuaDisplayTypes::RegisterClass<GameFieldWidget>(GameFieldWidgetType, WidgetType);
        LuaDisplayTypes::RegisterClass<GameScreenOverlay>(GameScreenOverlayType, WidgetType);
        LuaDisplayTypes::RegisterClass<PickupController>(PickupControllerType, WidgetType);
        LuaDisplayTypes::RegisterClass<TaskInfoWidget>(TaskInfoWidgetType, DisplayObjectType);
        LuaDisplayTypes::RegisterClass<FortuneWheel>(FortuneWheelType, DisplayObjectType);

        // A goal task has no methods for scripts. It is a handle they get from getTasks and pass
        // back to CreateEngineTaskView.
        c.registerTypeMetatable(GoalTaskType, Record{});
        c.registerTypeMetatable(GameFieldWidgetType, FieldWidgetMethods(), WidgetType);
        c.registerTypeMetatable(GameScreenOverlayType, Record{}, WidgetType);
        c.registerTypeMetatable(PickupControllerType, PickupMethods(), WidgetType);
        RegisterResultTypes(c);
        LuaFieldActions::Register(lua);
        c.registerTypeMetatable(GameScreenControllerType, controllerMethods());
        c.registerTypeMetatable(
            TaskInfoWidgetType,
            Record{{"initialize", Fn([](LuaState& l) {
                        NodeSelf<TaskInfoWidget>(l, "TaskInfoWidget").initialize(l.toBoolean(2));
                        return 0;
                    })},
                   {"update", Fn([](LuaState& l) {
                        NodeSelf<TaskInfoWidget>(l, "TaskInfoWidget").updateLayout();
                        return 0;
                    })}},
            DisplayObjectType);
        c.registerTypeMetatable(FortuneWheelType, WheelMethods());
        c.registerTypeMetatable(
            TaskIconType,
            Record{{"dispose", Fn([](LuaState& l) {
                        // The icon object is separate from the display node that the Create
                        // functions return beside it, so a script needs this object to dispose of
                        // the icon explicitly.
                        auto self = std::dynamic_pointer_cast<LuaTaskIcon>(l.toUserdataObject(1));
                        if (!self)
                            l.errorInvalidSelf("TaskIcon");
                        self->dispose();
                        return 0;
                    })}});
    }
    lua.pushTable(functions());
    return 1;
}

// Null comes back both when no provider was given and when the provider has nothing to offer. The
// callers then skip their work, so on such a host the script's call leaves a log entry and raises
// no error.
kestrel::platform::IClipboard* LuaGameModule::clipboard() const {
    kestrel::platform::IClipboard* clipboard = desktop_.clipboard ? desktop_.clipboard() : nullptr;
    if (!clipboard)
        kestrel::Log.error(LogSender, "no clipboard on this host");
    return clipboard;
}

// Slot 1 holds a LuaScreenController, which stores the attached widgets, the preset and the
// drivers next to the controller itself. A member function rather than a free one because
// copyReplay needs this module's clipboard.
Record LuaGameModule::controllerMethods() {
    return Record{
        {"attach", Fn([](LuaState& l) {
             LuaScreenController& self = ControllerSelf(l);
             // The widget is checked before the kind, so with both wrong the script hears about
             // the widget first.
             GameFieldWidget* widget = NodeArg<GameFieldWidget>(l, 3, GameFieldWidgetType);
             if (!widget)
                 l.error("expected GameFieldWidget");
             const std::string kind = TextArg(l, 2);
             if (kind == "primary") {
                 self.controller.attachPrimaryField(*widget);
                 // Recorded after the controller has taken the widget, so an attach that throws
                 // leaves the previous record in place.
                 self.primary = widget;
             } else if (kind == "secondary") {
                 self.controller.attachSecondaryField(*widget);
                 self.secondary = widget;
             } else {
                 l.error("widget type must be 'primary' or 'secondary'");
             }
             return 0;
         })},
        {"attachInfo", Fn([](LuaState& l) {
             LuaScreenController& self = ControllerSelf(l);
             // GameInfo is built around a reference to the script's table, and the controller
             // becomes its owner.
             self.controller.attachGameInfo(std::make_unique<GameInfo>(TableArg(l, 2)));
             return 0;
         })},
        {"attachPickup", Fn([](LuaState& l) {
             LuaScreenController& self = ControllerSelf(l);
             // Does by hand what NodeArg does, so that nil, a non-node and a node of another class
             // all give the same message.
             DisplayObject* node = Absent(l, 2) ? nullptr : LuaDisplayTypes::ToHandleNode(l, 2);
             auto* layer = node ? dynamic_cast<PickupController*>(node) : nullptr;
             if (!layer)
                 l.error("expected PickupController");
             self.controller.attachPickupController(layer);
             return 0;
         })},
        {"attachBoosters", Fn([](LuaState& l) {
             LuaScreenController& self = ControllerSelf(l);
             self.controller.attachBoosters(std::make_unique<BoostersPanelProxy>(TableArg(l, 2)));
             return 0;
         })},
        {"attachBackground", Fn([](LuaState& l) {
             LuaScreenController& self = ControllerSelf(l);
             DisplayObject* node = Absent(l, 2) ? nullptr : LuaDisplayTypes::ToHandleNode(l, 2);
             if (!node)
                 l.error("expected DisplayObject");
             self.background = node;
             self.controller.attachBackground(node);
             return 0;
         })},
        {"getUpdaterWidget", Fn([](LuaState& l) {
             LuaDisplayTypes::Push(l, ControllerSelf(l).controller.getUpdater());
             return 1;
         })},
        {"initialize", ControllerCall(&GameScreenController::initialize)},
        {"setScreenCallback", Fn([](LuaState& l) {
             LuaScreenController& self = ControllerSelf(l);
             auto table = TableArg(l, 2);
             self.controller.setScreenCallback(
                 std::make_unique<LuaGameScreenCallback>(l, std::move(table), PushFieldWidget));
             return 0;
         })},
        {"playMatch", Fn(PlayMatch)},
        {"startPlay", ControllerCall(&GameScreenController::startPlay)},
        {"finishNow", ControllerCall(&GameScreenController::finishNow)},
        {"leave", ControllerCall(&GameScreenController::leave)},
        {"isSafeToLeave", Fn([](LuaState& l) {
             l.pushBoolean(ControllerSelf(l).controller.isSafeToLeave());
             return 1;
         })},
        {"encodeMyReplay", Fn([](LuaState& l) {
             l.pushString(ControllerSelf(l).controller.encodeMyReplay());
             return 1;
         })},
        {"undo", ControllerCall(&GameScreenController::undo)},
        {"debugUndo", ControllerCall(&GameScreenController::debugUndo)},
        {"clickBooster", Fn([](LuaState& l) {
             LuaScreenController& self = ControllerSelf(l);
             // No text switches back to swapping, as the empty id does.
             self.controller.clickBooster(Absent(l, 2) ? std::string() : TextArg(l, 2));
             return 0;
         })},
        {"updateInfinite", ControllerCall(&GameScreenController::updateInfinite)},
        {"debugComplete", Fn([](LuaState& l) {
             LuaScreenController& self = ControllerSelf(l);
             // NaN marks a score that was not given, which keeps 0 usable as a real score. Leaving
             // out the third argument passes NaN, and so does the text "abc", while the text
             // "1500" passes 1500.
             const std::string outcome = TextArg(l, 2);
             // Only a number or a numeric text gives a score.
             self.controller.debugComplete(outcome, l.isNumber(3) ? l.toNumber(3) : std::nan(""));
             return 0;
         })},
        {"copyReplay", Fn([this](LuaState& l) {
             // Self is checked before the clipboard is looked up, so a wrong object raises an
             // error even on a host without a clipboard.
             LuaScreenController& self = ControllerSelf(l);
             if (kestrel::platform::IClipboard* target = clipboard())
                 ReplayTestRunner::CopyReplay(self.controller, *target);
             return 0;
         })},
        {"copyNNInput", Fn([](LuaState& l) {
             ControllerSelf(l);
             return 0;
         })},
        {"tearDown", ControllerCall(&GameScreenController::tearDown)},
        {"dispose", ControllerCall(&GameScreenController::dispose)},
    };
}

// Entries that capture this go back to the module when they are called, so the module must outlive
// any script that can still reach the table. The same holds for copyReplay among the controller's
// methods.
Record LuaGameModule::functions() {
    return Record{
        {"CreateGameFieldWidget", Fn([this](LuaState& l) {
             // A missing kind is passed on as nullopt and not as empty text, which leaves
             // IsPrimaryKind to decide what no kind means.
             const bool primary = GameFieldWidget::IsPrimaryKind(
                 Absent(l, 1) ? std::nullopt : std::optional(TextArg(l, 1)));
             // The callback table is required, and it is read before screen() runs, so a bad call
             // does not cause the shared context to be built.
             GameFieldCallback callback(TableArg(l, 2));
             auto widget = DisplayObject::Make<GameFieldWidget>(context_, screen(),
                                                                std::move(callback), primary);
             // The local pointer holds the new widget until the push is done; the factories below
             // follow the same pattern.
             LuaDisplayTypes::Push(l, widget.get());
             return 1;
         })},
        {"CreateGameScreenOverlay", Fn([this](LuaState& l) {
             // The overlay takes no context, so the call is made for its effect alone: the shared
             // context is prepared by the time the overlay exists.
             screen();
             auto overlay = DisplayObject::Make<GameScreenOverlay>();
             LuaDisplayTypes::Push(l, overlay.get());
             return 1;
         })},
        // Not built yet: the controller's refresh of the image-backed field resources for the
        // current image manager (the controller lacks it); the shared context is prepared.
        {"CreateGameController", Fn([this](LuaState& l) {
             // The tint effect's pictures follow the image manager of the moment.
             screen().fieldResources().reinitialize(context_);
             // The controller is given the main Lua thread and not l, because the script may be
             // running in a coroutine that ends, and can be collected, long before the controller
             // does.
             l.pushObject(std::make_shared<LuaScreenController>(&l.getMainThread(), replays_));
             return 1;
         })},
        {"CreateGameScreenPickupLayer", Fn([this](LuaState& l) {
             auto layer = DisplayObject::Make<PickupController>(screen().fieldResources());
             LuaDisplayTypes::Push(l, layer.get());
             return 1;
         })},
        {"CreateTaskWidget", Fn([this](LuaState& l) {
             if (!l.isFunction(1))
                 l.error("expected function");
             // The reference keeps the script's function from being collected. Ownership runs from
             // the widget to the layout and on to the reference, so the function lasts as long as
             // the widget needs it.
             auto layout = std::make_unique<LuaTaskInfoLayout>(l.toReference(1));
             auto widget = DisplayObject::Make<LuaTaskInfoWidget>(context_, std::move(layout));
             LuaDisplayTypes::Push(l, widget.get());
             return 1;
         })},
        {"CreateTaskPreview", Fn([this](LuaState& l) {
             auto level = ObjectArg<Match3LevelObject>(l, 1, Match3LevelTypeName);
             // Three things can be missing: the argument, the value in its wrapper and the level
             // inside that value. They are tested in that order, and each test makes the next one
             // possible.
             if (!level || !level->value || !level->value->level)
                 l.error("expected Match3Level as 1st");
             auto task =
                 ObjectArg<kestrel::LevelValue<LevelTask>>(l, 2, kestrel::lualevel::LevelTaskType);
             if (!task)
                 l.error("expected LevelTask as 2nd");
             auto icon =
                 TaskIcon::MakePreview(screen(), NullTaskInfoLayout::Instance, level->value->level,
                                       level->value->seed, task->value);
             // The root is taken before the icon is moved away on the next line; after that move
             // the local pointer is null.
             DisplayObject* root = icon->root();
             l.pushObject(std::make_shared<LuaTaskIcon>(std::move(icon)));
             // Two results, in this order: the icon object, which offers dispose, and the node to
             // place on the screen.
             LuaDisplayTypes::Push(l, root);
             return 2;
         })},
        {"CreateEngineTaskView", Fn([this](LuaState& l) {
             auto instance = ObjectArg<kestrel::LevelPart<LevelInstance>>(
                 l, 1, kestrel::lualevel::LevelInstanceType);
             // The view may outlast the instance it refers to, so alive() has to be asked before
             // get() is followed.
             if (!instance || !instance->alive() || !instance->get()->level)
                 l.error("expected LevelInstance as 1st");
             auto task = ObjectArg<LuaGoalTask>(l, 2, GoalTaskType);
             if (!task)
                 l.error("expected GoalTask as 2nd");
             // A GoalTask handle can outlast its task. get() then answers null, which is told
             // apart from an argument that was never a GoalTask.
             if (!task->get())
                 l.error("the GoalTask has left its engine");
             // The level lives as long as the instance's owner, which the preview keeps.
             std::shared_ptr<Level> level(instance->owner().lock(), instance->get()->level.get());
             // level points at the Level but shares the count of the instance's owner. For a view
             // from getLevelInstance, the owner is the private copy made there, so holding level
             // keeps that whole copy alive even after the script has dropped the view.
             auto icon = TaskIcon::MakeEnginePreview(screen(), NullTaskInfoLayout::Instance, level,
                                                     instance->get()->seed, *task->get());
             DisplayObject* root = icon->root();
             l.pushObject(std::make_shared<LuaTaskIcon>(std::move(icon)));
             LuaDisplayTypes::Push(l, root);
             return 2;
         })},
        // TranslateNickname(nickname, is_me): the shown name; an absent id counts as empty.
        {"TranslateNickname", Fn([this](LuaState& l) {
             // The translator is asked for anew at each call. Without one the call raises an error
             // and does not hand the raw name back to the script.
             const INicknameTranslator* translator = nicknames_ ? nicknames_() : nullptr;
             if (!translator)
                 l.error("TranslateNickname: there is no profile translator");
             l.pushString(translator->translateNickname(TextArg(l, 1), l.toBoolean(2)));
             return 1;
         })},
        {"CreateWheel", Fn(CreateWheel)},
        {"RunReplayFromClipboard", Fn([this](LuaState& l) {
             if (kestrel::platform::IClipboard* source = clipboard())
                 ReplayTestRunner::RunFromClipboard(l, *source);
             return 0;
         })},
        {"RunReplayFromString", Fn([](LuaState& l) {
             // The text comes from the script itself, so this entry uses no host service and
             // captures nothing from the module.
             ReplayTestRunner::RunFromString(l, TextArg(l, 1));
             return 0;
         })},
        {"RunReplayFromFile", Fn([this](LuaState& l) {
             // With no dialog provider SelectRun receives null, so this entry leaves the missing
             // dialog to SelectRun, whereas the clipboard entry stops before the runner.
             ReplayTestRunner::SelectRun(l, desktop_.fileDialog ? desktop_.fileDialog() : nullptr);
             return 0;
         })},
    };
}

}  // namespace match3
