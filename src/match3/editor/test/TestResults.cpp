/*
 * Orders the records of a play test and turns them into the text of the result table. Sorting
 * compares two records key by key and stops at the first key that differs. The table takes its
 * rows in the order the list has at the time, so sort must come before toCSV for row 1 to be the
 * hardest game. Some columns are ranked separately from the rows, so one line can mix numbers from
 * several games.
 */
#include "match3/editor/test/TestResults.h"

#include <algorithm>
#include <functional>

#include "utils/VectorSort.h"

namespace match3 {

namespace {

// Compares rather than subtracts, so extreme values such as INT32_MIN cannot overflow the result.
int32_t compareDescending(int32_t a, int32_t b) {
    return a > b ? -1 : a < b ? 1 : 0;
}

// The member pointer picks the column: deltaBuy3 values 3, 9, 5 come back as 9, 5, 3, and the
// records stay in place.
std::vector<int32_t> descending(const std::vector<TestRunResult>& records,
                                int32_t TestRunResult::*field) {
    std::vector<int32_t> values;
    values.reserve(records.size());
    for (const TestRunResult& record : records)
        values.push_back(record.*field);
    std::sort(values.begin(), values.end(), std::greater<int32_t>());
    return values;
}

}  // namespace

void TestResults::sort() {
    kestrel::VectorSort::Sort(results, [](const TestRunResult& a, const TestRunResult& b) {
        if (const int32_t c = compareDescending(a.deltaGoal, b.deltaGoal))
            return c;
        // Ascending, unlike the other keys: at equal deltaGoal a game not won, with -10, comes
        // before one won with 2 moves left.
        if (a.movesLeft != b.movesLeft)
            return a.movesLeft < b.movesLeft ? -1 : 1;
        if (const int32_t c = compareDescending(a.deltaBuy3, b.deltaBuy3))
            return c;
        return compareDescending(a.deltaBuy8, b.deltaBuy8);
    });
}

std::string TestResults::toCSV() const {
    const std::vector<int32_t> buy3 = descending(results, &TestRunResult::deltaBuy3);
    const std::vector<int32_t> buy8 = descending(results, &TestRunResult::deltaBuy8);
    const std::vector<int32_t> score = descending(results, &TestRunResult::score);
    const std::vector<int32_t> splash = descending(results, &TestRunResult::scoreSplash);
    std::string out;
    for (size_t k = 0; k < results.size(); ++k) {
        const TestRunResult& r = results[k];
        if (k > 0)
            out += '\n';
        // The array order is the column order. Only the four ranked columns index by k into their
        // own lists; the others belong to record r.
        const int32_t fields[] = {static_cast<int32_t>(k + 1),
                                  r.deltaGoal,
                                  buy3[k],
                                  buy8[k],
                                  score[k],
                                  splash[k],
                                  r.movesLeft,
                                  r.movesBought,
                                  r.lostToReshuffle ? 1 : 0,
                                  r.seed,
                                  r.win ? 1 : 0,
                                  r.reshuffle0,
                                  r.reshuffle5,
                                  r.reshuffle10};
        for (size_t i = 0; i < std::size(fields); ++i) {
            if (i > 0)
                out += '\t';
            out += std::to_string(fields[i]);
        }
        // Appended only when set, so a game played to its end keeps exactly 14 fields.
        if (!r.failure.empty())
            out += "\t" + r.failure;
    }
    return out;
}

}  // namespace match3
