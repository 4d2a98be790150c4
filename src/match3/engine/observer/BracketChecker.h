#pragma once
// Checks the brackets of a recorded transcript (RecordingListener lines): every opening
// report is closed by its partner, brackets nest, and at the end of every engine call (a
// "#" line) and of the transcript nothing is open, except that the pre-level boost bracket
// may stay open across calls.

#include <string>
#include <vector>

namespace match3 {

class BracketChecker {
public:
    // The problems found, in order, each naming its line (from 1); empty when all is well.
    static std::vector<std::string> Check(const std::vector<std::string>& lines);
};

}  // namespace match3
