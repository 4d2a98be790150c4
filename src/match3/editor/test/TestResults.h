#pragma once
// The records of one play test, hardest games first, and the result table a designer pastes
// into a spreadsheet.

#include <string>
#include <vector>

#include "match3/editor/test/TestRunResult.h"

namespace match3 {

class TestResults {
public:
    std::vector<TestRunResult> results;

    // By deltaGoal from largest, then movesLeft from smallest, then deltaBuy3 and deltaBuy8
    // from largest, with the project's one sort (not stable: records equal in all four keys
    // keep no defined order, but the same list always sorts the same way).
    void sort();

    // One line per record, tab-separated, lines joined by "\n" without a header or a final
    // newline: line number, deltaGoal, the k-th largest deltaBuy3, deltaBuy8, score and
    // scoreSplash of all records (each column sorted on its own), movesLeft, movesBought,
    // lostToReshuffle, seed, win, reshuffle0, reshuffle5, reshuffle10. A failed game's line
    // carries its failure as a fifteenth field.
    std::string toCSV() const;
};

}  // namespace match3
