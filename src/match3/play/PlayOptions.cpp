/*
 * Builds the goal text from allowFinish and scoreGoal; with scoreGoal 5000 and allowFinish off it
 * reads "score 5000 (scoreGoal)".
 */
#include "match3/play/PlayOptions.h"

namespace match3 {

std::string PlayOptions::describeGoal() const {
    std::string text;
    if (allowFinish)
        text = "level tasks complete (allowFinish)";
    if (scoreGoal > 0) {
        if (!text.empty())
            text += " or ";
        text += "score " + std::to_string(scoreGoal) + " (scoreGoal)";
    }
    return text.empty() ? "none" : text;
}

}  // namespace match3
