#pragma once
// The native halves of the match objects the scripts hold that are not display nodes: the
// screen controller with what it must keep alive while a match runs, a goal task of a running
// engine, a goal icon and a match result. Display nodes (field widgets, overlay, pickup
// layer, goal widget, wheel) are pushed through the display layer's handles instead.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "data/Value.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/result/GameResultData.h"
#include "match3/game/screen/GameScreenController.h"
#include "match3/game/screen/IReplaySubmit.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "match3/game/widget/TaskIcon.h"

namespace match3 {

class GameFieldWidget;
class GoalTask;
class Match3Controller;
class Match3EnginePreset;

// The controller and everything it refers to without owning: the attached fields and the
// background (held so a script dropping its handle cannot free them under the match), and the
// preset and drivers of the match being played.
class LuaScreenController final : public kestrel::Object {
public:
    // replays: answers the replay uploader at the time a play ends (the game model's, which
    // the context makes anew with every Lua context, so none is kept); none: nowhere.
    explicit LuaScreenController(kestrel::LuaState* main,
                                 std::function<IReplaySubmit*()> replays = {})
        : uploads{std::move(replays)}, controller(main, &uploads) {}
    // A bot lives in its driver while the field only points at it: a field that outlives
    // this object (still in the scene when the scripts' state closes) lets go of the bots of
    // these drivers first.
    ~LuaScreenController() override;
    std::string className() const override;

    // Declared first so that the controller, which refers to them, goes before them.
    kestrel::DisplayRef<GameFieldWidget> primary;
    kestrel::DisplayRef<GameFieldWidget> secondary;
    kestrel::DisplayObjectRef background;
    std::shared_ptr<const Match3EnginePreset> preset;
    std::shared_ptr<Match3Controller> mineDriver;
    std::shared_ptr<Match3Controller> theirDriver;
    // Hands a finished play to the uploader of the moment, or drops it when there is none.
    struct CurrentReplaySubmit final : IReplaySubmit {
        explicit CurrentReplaySubmit(std::function<IReplaySubmit*()> find)
            : find(std::move(find)) {}
        void submit(int64_t startTime, std::shared_ptr<const GameReplay> replay,
                    Match3Engine& engine) override {
            if (IReplaySubmit* target = find ? find() : nullptr)
                target->submit(startTime, std::move(replay), engine);
        }
        std::function<IReplaySubmit*()> find;
    } uploads;
    GameScreenController controller;
};

// A goal task as a script holds it: the task while its pool has not reused it since.
class LuaGoalTask final : public kestrel::Object {
public:
    explicit LuaGoalTask(GoalTask* task);
    std::string className() const override;
    // Null once the task went back to its pool.
    GoalTask* get() const;

private:
    GoalTask* task_;
    uint32_t generation_;
};

// A goal icon outside a goal widget; dispose releases it once.
class LuaTaskIcon final : public kestrel::Object {
public:
    explicit LuaTaskIcon(std::unique_ptr<TaskIcon> icon) : icon_(std::move(icon)) {}
    ~LuaTaskIcon() override;
    std::string className() const override;
    TaskIcon* get() const { return icon_.get(); }
    void dispose();

private:
    std::unique_ptr<TaskIcon> icon_;
};

// A match result; each kind keeps a copy of its record.
class LuaGameResult : public kestrel::Object {
public:
    virtual const GameResultData& data() const = 0;
};

class LuaGameResultPVE final : public LuaGameResult {
public:
    explicit LuaGameResultPVE(const GameResultPVEData& result) : result(result) {}
    std::string className() const override;
    const GameResultData& data() const override { return result; }
    GameResultPVEData result;
};

class LuaGameResultPVP final : public LuaGameResult {
public:
    explicit LuaGameResultPVP(const GameResultPVPData& result) : result(result) {}
    std::string className() const override;
    const GameResultData& data() const override { return result; }
    GameResultPVPData result;
};

}  // namespace match3
