#pragma once
// The screen controller's handle on the scripts' info panel: the two score bars ("mine" and
// "their"), the goal list ("tasks", a task widget the scripts own) and the panel's functions
// "set_ahead", "set_undo_status" and "set_moves_count", each called with its values alone,
// protected, with no results (a failure is logged by the Lua bridge and goes no further).
//
// A panel without "mine" or "their" gets a bar with no table for that side: its pickups have
// no target, so their score is added at once, to a bar that shows nothing. A panel without
// "tasks" drops the task events.

#include <cstdint>
#include <memory>
#include <string_view>

#include "display/tree/DisplayObject.h"
#include "match3/game/screen/GameScreenParts.h"
#include "match3/game/widget/PlayerScoreBar.h"
#include "match3/game/widget/TaskInfoWidget.h"

namespace kestrel {
class LuaReference;
}

namespace match3 {

class GameInfo final : public IGameInfo {
public:
    static constexpr const char* SideMine = "mine";
    static constexpr const char* SideTheir = "their";
    static constexpr const char* AheadContext = "set ahead on game info";
    static constexpr const char* MovesContext = "set moves count on game info";
    static constexpr const char* UndoContext = "set undo status on game info";

    // A "mine", "their" or "tasks" of the wrong type raises the Lua bridge's type error.
    explicit GameInfo(std::shared_ptr<kestrel::LuaReference> panel);
    ~GameInfo() override;
    GameInfo(const GameInfo&) = delete;
    GameInfo& operator=(const GameInfo&) = delete;

    void setAhead(int32_t ahead) override;
    void setUndoAvailability(UndoState state, int32_t count) override;
    void setMovesCount(int32_t movesLeft) override;
    // The bar of "mine" for the side "mine", the bar of "their" for any other.
    PlayerScoreBar& getScoreBar(std::string_view side);
    IScoreBar& mineBar() override { return *mine_; }
    IScoreBar& theirBar() override { return *their_; }
    TaskInfoWidget* tasks() const { return tasks_.get(); }

    void loadTasks(Match3Engine& engine, GoalTaskList& tasks) override;
    void onTaskAdded(GoalTask& task) override;
    void onTaskRemoved(GoalTask& task) override;
    void onTaskProgress(GoalTask& task, double delay) override;
    void onTaskTargetChanged(GoalTask& task) override;
    void onTaskCompletableChanged(GoalTask& task) override;
    kestrel::DisplayObject* goalIcon(const GoalTask& task) const override;

    // Both bars and the panel reference; the task widget is the scripts'.
    void dispose() override;

private:
    template <class Push>
    void call(const char* key, const char* context, int nargs, Push push);

    std::shared_ptr<kestrel::LuaReference> panel_;
    std::unique_ptr<PlayerScoreBar> mine_;
    std::unique_ptr<PlayerScoreBar> their_;
    kestrel::DisplayRef<TaskInfoWidget> tasks_;
};

}  // namespace match3
