// The order in which a chip's destruction, its once-only proc and the goal scoring it causes
// reach the observer and the goal machinery, written from the rules themselves: destroy
// reports the destruction, then procs; a proc raises the chip's goal event and only then
// reports the proc; a goal task's score change is bracketed by its begin and end reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/support/PieceRig.h"

namespace match3::testing {
namespace {

// Writes every chip goal event into the listener's own transcript where it is raised.
class ChipGoalMarks : public GoalRecorder {
public:
    explicit ChipGoalMarks(RecordingListener& listener)
        : GoalRecorder(listener), listener_(listener) {}
    void onChipGoalEvent(const GoalEventType& type, Chip*) override {
        listener_.mark("goal " + std::string(type.id));
    }

private:
    RecordingListener& listener_;
};

struct OrderRig : PieceRig {
    ChipGoalMarks marks{listener};
    OrderRig() { field.goalWatcher().sink = &marks; }

    NormalChip* plain(int32_t column, int32_t color) {
        NormalChip* chip = NormalChip::Make(field);
        chip->withColor(engine.colors().atIndex(color));
        cell(0, column).putChip(field, chip);
        return chip;
    }
    // The lines that name one of the parts.
    std::vector<std::string> linesWith(const std::vector<std::string>& parts) const {
        std::vector<std::string> out;
        for (const std::string& line : listener.lines()) {
            for (const std::string& part : parts) {
                if (line.find(part) != std::string::npos) {
                    out.push_back(line);
                    break;
                }
            }
        }
        return out;
    }
};

TEST(ObserverOrderTest, DestroyReportsTheDestructionThenTheProcRaisesTheGoalBeforeItsReport) {
    OrderRig rig;
    NormalChip* chip = rig.plain(0, 0);
    rig.clear();
    chip->destroy(rig.field, 100, &ChipDestroyReason::Match);
    std::vector<std::string> seen;
    for (const std::string& line : rig.linesWith({"onChipDestroyed", "goal ", "onChipProcs"}))
        seen.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected{"onChipDestroyed(Chip#1, match)", "goal chip_destroy",
                                            "onChipProcs(Chip#1)"};
    EXPECT_EQ(seen, expected);

    rig.clear();
    chip->destroy(rig.field, 100, &ChipDestroyReason::Match);
    EXPECT_TRUE(rig.linesWith({"onChipDestroyed", "goal ", "onChipProcs"}).empty())
        << "a decaying chip is left alone and counts once";
}

TEST(ObserverOrderTest, TheScoreOfAProcIsBracketedInsideTheGoalEventAndBeforeTheProcReport) {
    OrderRig rig;
    TaskType* redGoal = TaskTypeRegistry::Get("red");
    GoalTask* task = GoalTask::Make(redGoal, 5, 0, false);
    rig.engine.taskList().addTask(task);
    NormalChip* red = rig.plain(0, 0);
    for (int32_t color = 1; redGoal->countGoalsChip(red) == 0; ++color)
        red->withColor(rig.engine.colors().atIndex(color));
    rig.clear();
    red->destroy(rig.field, 100, &ChipDestroyReason::Match);
    std::vector<std::string> names;
    for (const std::string& line :
         rig.linesWith({"goal ", "onTaskScore", "onScoreChanged", "onChipProcs"})) {
        const size_t open = line.find('(');
        names.push_back(line.substr(line.find(' ') + 1, open - line.find(' ') - 1));
    }
    const std::vector<std::string> expected{"goal chip_destroy", "onTaskScoreBegin",
                                            "onScoreChanged", "onTaskScoreEnd", "onChipProcs"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(task->current, 1);
    EXPECT_EQ(rig.engine.score(), 1);
}

}  // namespace
}  // namespace match3::testing
